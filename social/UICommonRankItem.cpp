/*
 * Draws one ranking row in two forms: the normal form shows a position on the map, the best form a
 * count taken from league_order. AutoSetting binds the shared profile helper and copies its parts
 * into the row's own fields, so it must run before SetRankData. SetRankData stores the row data,
 * the place and the form, and the three private setters then read them back; picture, name and
 * medal go through the helper.
 */
#include "social/UICommonRankItem.h"

#include <string>

#include "popups/ViewParts.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"

namespace eui = engine::ui;

using view_parts::Find;
using view_parts::SetActive;
using view_parts::SetText;

int UICommonRankItem::MapPosition(int headStage) {
    // The hundreds of a head stage are the chapter and the last two digits the stage: 203 gives 3
    // + 2 x 15 - 15 = 18, and 101 gives 1.
    return headStage % 100 + (headStage / 100) * 15 - 15;
}

void UICommonRankItem::AutoSetting() {
    engine::GameObject* row = gameObject();
    profile.Bind(row, "Label_NickName", "League/imgStarBg");
    m_rank = Find<engine::GameObject>(row, "Rank");
    // Bind must have run by here, because this field and the others taken from profile only repeat
    // what it found.
    m_rank_sprite = profile.rankSprite;
    m_rank_label = profile.rankLabel;
    m_transPhoto = Find<engine::GameObject>(row, "photo");
    m_photoDownLoader = profile.photoDownLoader;
    m_imgDefaultPhoto = profile.imgDefaultPhoto;
    m_league = Find<engine::GameObject>(row, "League");
    m_labelLeagueRank = Find<eui::Label>(row, "League/Label_LeagueRank");
    m_frame_count_bg = profile.countBg;
    m_headStage = Find<engine::GameObject>(row, "HeadStage");
    m_labelHeadStage = Find<eui::Label>(row, "HeadStage/Label_HeadStage");
    m_lblStage = Find<eui::Label>(row, "HeadStage/lblStage");
    m_frame_bg = profile.frame;
    m_frame_bg_me = profile.frameMe;
    m_label_nickName = profile.nickName;
    m_league_best = Find<engine::GameObject>(row, "LeagueBest");
    m_label_best_count = Find<eui::Label>(row, "LeagueBest/LabelCount");
    m_best_label = Find<eui::Label>(row, "LeagueBest/Label");
}

void UICommonRankItem::SetRankData(const P_RankInfo& data, int rank, bool isBestRank) {
    m_rankInfo = data;
    m_ranking = rank;
    m_best_ranking = isBestRank;
    SetPhoto();
    SetRanking();
    SetLabel();
}

void UICommonRankItem::SetPhoto() {
    profile.FillFor(this, m_rankInfo.user_id, m_rankInfo.playform, m_rankInfo.nickname, kNameWidth);
}

void UICommonRankItem::SetRanking() {
    profile.ShowPlace(m_ranking, m_best_ranking ? "img_crown_0" : "league_medal_");
}

void UICommonRankItem::SetLabel() {
    SetText(m_lblStage, LocalizedString::GetString("1323"));
    // Both blocks are set on every call, so a row that last showed the best form returns to the
    // normal one.
    SetActive(m_headStage, true);
    SetActive(m_league_best, false);
    if (m_best_ranking) {
        SetActive(m_headStage, false);
        SetActive(m_league_best, true);
        SetText(m_label_best_count, m_rankInfo.league_order);
        SetText(m_best_label, LocalizedString::GetString("5708"));
    } else {
        SetText(m_labelHeadStage, std::to_string(MapPosition(m_rankInfo.head_stage)));
    }
    // A league_stage of 0 hides the badge; its label then keeps the old number, unseen.
    SetActive(m_league, m_rankInfo.league_stage != 0);
    if (m_rankInfo.league_stage != 0) SetText(m_labelLeagueRank, std::to_string(m_rankInfo.league_stage));
}

void UICommonRankItem::PhotoDownCallback(bool isDownloadSuccess) {
    profile.PhotoResult(isDownloadSuccess);
}

engine::GameObject* UICommonRankItem::BuildTemplate(engine::GameObject* parent) {
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    engine::GameObject* row = RankRowProfile::BuildRow(parent, "itemTemplate", -130.0f);
    AddLabel(row, "Label_NickName", engine::Vector3(10.0f, 18.0f, 0.0f), 180, 30, 22)->alignment =
        eui::Label::Alignment::Left;
    engine::GameObject* league = engine::GameObject::Create("League", row);
    league->SetLocalPosition(engine::Vector3(-90.0f, -30.0f, 0.0f));
    AddSprite(league, "imgStarBg", engine::Vector3::Zero(), 44, 30, 4);
    AddLabel(league, "Label_LeagueRank", engine::Vector3::Zero(), 44, 26, 18);
    engine::GameObject* head = engine::GameObject::Create("HeadStage", row);
    head->SetLocalPosition(engine::Vector3(170.0f, 0.0f, 0.0f));
    AddLabel(head, "lblStage", engine::Vector3(0.0f, 18.0f, 0.0f), 120, 26, 18);
    AddLabel(head, "Label_HeadStage", engine::Vector3(0.0f, -14.0f, 0.0f), 120, 34, 26);
    // LeagueBest sits at the same spot as HeadStage, with labels at the same offsets, so only one
    // of them may be active; it starts hidden and SetLabel makes the choice.
    engine::GameObject* best = engine::GameObject::Create("LeagueBest", row);
    best->SetLocalPosition(engine::Vector3(170.0f, 0.0f, 0.0f));
    AddLabel(best, "Label", engine::Vector3(0.0f, 18.0f, 0.0f), 120, 26, 18);
    AddLabel(best, "LabelCount", engine::Vector3(0.0f, -14.0f, 0.0f), 120, 34, 26);
    best->SetActive(false);
    row->SetActive(false);
    return row;
}
