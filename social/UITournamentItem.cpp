/*
 * Fills one ranking row from a tournament entry. AutoSetting binds the row's objects by name and
 * has to run first, because the fill steps write through the references it sets. SetRankData then
 * keeps the entry and the place and refreshes picture, place, labels and reward from those kept
 * values. Picture, place and reward are drawn by the shared profile and reward helpers, and
 * BuildTemplate creates object names that the binding looks up.
 */
#include "social/UITournamentItem.h"

#include <string>

#include "core/LocalData.h"
#include "core/Util.h"
#include "popups/ViewParts.h"
#include "social/TournamentData.h"
#include "social/UICommonRankItem.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"

namespace eui = engine::ui;

using view_parts::Find;
using view_parts::SetActive;
using view_parts::SetText;

void UITournamentItem::AutoSetting() {
    engine::GameObject* row = gameObject();
    // Bind has to come before the copies below: the m_ fields taken from profile repeat what it
    // found and would be empty if copied earlier. The same holds for reward.Bind further down.
    profile.Bind(row, "Label/Label_NickName", "imgStarBg");
    m_rank = Find<engine::GameObject>(row, "Rank");
    m_rank_sprite = profile.rankSprite;
    m_rank_label = profile.rankLabel;
    m_transPhoto = Find<engine::GameObject>(row, "photo");
    m_photoDownLoader = profile.photoDownLoader;
    m_imgDefaultPhoto = profile.imgDefaultPhoto;
    m_label = Find<engine::GameObject>(row, "Label");
    m_label_nickName = profile.nickName;
    m_label_stageCount = Find<eui::Label>(row, "Label/Label_StageCount");
    m_label_starCount = Find<eui::Label>(row, "Label/Label_StarCount");
    reward.Bind(row);
    m_reward_money = reward.money;
    m_sprite_item = reward.moneyIcon;
    m_label_count = reward.moneyCount;
    m_reward_etc = reward.etc;
    m_strite_etcItem = reward.etcIcon;
    m_label_etcCount = reward.etcCount;
    m_frame_bg = profile.frame;
    m_frame_bg_me = profile.frameMe;
    m_frame_count_bg = profile.countBg;
}

void UITournamentItem::SetRankData(const P_TournamentInfo& data, int rank) {
    // Entry and place are stored first because the four steps take no arguments and read these
    // members.
    m_tournamentInfo = data;
    m_ranking = rank;
    SetPhoto();
    SetRanking();
    SetLabel();
    SetReward();
}

void UITournamentItem::SetPhoto() {
    profile.FillFor(this, m_tournamentInfo.user_id, m_tournamentInfo.playform, m_tournamentInfo.nickname,
                    kNameWidth);
}

void UITournamentItem::SetRanking() {
    profile.ShowPlace(m_ranking, "league_medal_");
}

void UITournamentItem::SetLabel() {
    const LanguageManager* languages = LanguageManager::PeekInstance();
    // Without a language manager the text counts as not Japanese and gets the wide spacing.
    const bool japanese = languages && languages->language() == Language::JAP;
    const std::vector<std::string> args = {
        std::to_string(UICommonRankItem::MapPosition(m_tournamentInfo.head_stage)),
        LocalizedString::GetString("6619")};
    // Japanese puts one space between position and word, other languages three. If formatting
    // fails, the label shows the bare position.
    SetText(m_label_stageCount, Util::FormatText(japanese ? "{0} {1}" : "{0}   {1}", args).value_or(args[0]));
    SetText(m_label_starCount, std::to_string(m_tournamentInfo.star));
}

void UITournamentItem::SetReward() {
    // A row without stars wins nothing, whatever its place.
    const TournamentData* league = m_tournamentInfo.star == 0 ? nullptr : LocalData::tournamentData.get();
    reward.ShowOf(league, m_ranking, kEtcIconScale);
}

void UITournamentItem::PhotoDownCallback(bool isDownloadSuccess) {
    profile.PhotoResult(isDownloadSuccess);
}

engine::GameObject* UITournamentItem::BuildTemplate(engine::GameObject* parent) {
    using engine::GameObject;
    using engine::Vector3;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    GameObject* row = RankRowProfile::BuildRow(parent, "UITournamentItem", -140.0f);
    GameObject* labels = GameObject::Create("Label", row);
    AddLabel(labels, "Label_NickName", Vector3(-10.0f, 20.0f, 0.0f), 160, 30, 22);
    AddLabel(labels, "Label_StageCount", Vector3(-10.0f, -18.0f, 0.0f), 160, 26, 18);
    // The star background hangs on the row itself, not under "Label", because AutoSetting passes
    // the path "imgStarBg" to Bind.
    AddSprite(row, "imgStarBg", Vector3(100.0f, 0.0f, 0.0f), 70, 36, 3);
    AddLabel(labels, "Label_StarCount", Vector3(100.0f, 0.0f, 0.0f), 70, 30, 22);
    RankRowReward::Build(row, 60);
    return row;
}
