/*
 * Fills one row of a champions league ranking and builds the object tree that the row reads.
 * AutoSetting has to run first, since it binds the profile and reward helpers and looks up the
 * row's parts by name. SetRankData then stores the player's data and place, and the private
 * setters draw from those stored values, leaving the picture, medal and reward to the two helpers.
 */
#include "social/UIChampionsItem.h"

#include <string>

#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "popups/ViewParts.h"
#include "social/ChampionsLeagueData.h"
#include "ui/PopupViewTemplates.h"

namespace eui = engine::ui;

using view_parts::Find;
using view_parts::SetActive;
using view_parts::SetText;

namespace {

// Takes colour parts from 0 to 255 and scales them to the 0 to 1 range, so 169 becomes about 0.66;
// an empty reference is skipped.
void Outline(const engine::Ref<eui::Label>& label, float r, float g, float b) {
    if (eui::Label* live = label.get()) {
        live->outline = true;
        live->outlineColor = {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
    }
}

}  // namespace

void UIChampionsItem::AutoSetting() {
    engine::GameObject* row = gameObject();
    profile.Bind(row, "Label_NickName", "League/imgBg");
    m_rank = Find<engine::GameObject>(row, "Rank");
    m_league = Find<engine::GameObject>(row, "League");
    m_label_leagueRank = Find<eui::Label>(row, "League/Label_LeagueRank");
    m_reward = Find<engine::GameObject>(row, "Reward");
    reward.Bind(row);
    m_reward_money = reward.money;
    m_sprite_money = reward.moneyIcon;
    m_label_money = reward.moneyCount;
    m_reward_etc = reward.etc;
    m_sprite_etc = reward.etcIcon;
    m_label_etc = reward.etcCount;
}

void UIChampionsItem::SetRankData(const P_LeagueInfo& data, int rank) {
    m_rankInfo = data;
    m_ranking = rank;
    SetPhoto();
    SetRanking();
    SetText(m_label_leagueRank, std::to_string(m_rankInfo.head_stage));
    SetReward();
}

void UIChampionsItem::SetPhoto() {
    const PlayerData* player = LocalData::playerData.get();
    // An empty player id doesn't count as a match, or a row without a user_id would be coloured as
    // the player's own.
    const bool mine = player && !player->userId().empty() && m_rankInfo.user_id == player->userId();
    // Both branches set both outlines, so a row filled again for another player loses the earlier
    // colours.
    if (mine) {
        Outline(profile.nickName, 169, 60, 0);
        Outline(m_label_leagueRank, 134, 60, 0);
    } else {
        Outline(profile.nickName, 108, 61, 25);
        Outline(m_label_leagueRank, 79, 45, 14);
    }
    profile.FillFor(this, m_rankInfo.user_id, m_rankInfo.playform, m_rankInfo.nickname, kNameWidth);
}

void UIChampionsItem::SetRanking() {
    profile.ShowPlace(m_ranking, "league_medal_");
}

void UIChampionsItem::SetReward() {
    reward.ShowOf(LocalData::championsData.get(), m_ranking, kEtcIconScale);
}

void UIChampionsItem::PhotoDownCallback(bool isDownloadSuccess) {
    profile.PhotoResult(isDownloadSuccess);
}

engine::GameObject* UIChampionsItem::BuildTemplate(engine::GameObject* parent) {
    using engine::GameObject;
    using engine::Vector3;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    GameObject* row = RankRowProfile::BuildRow(parent, "UIChampionsItem", -140.0f);
    AddLabel(row, "Label_NickName", Vector3(-30.0f, 0.0f, 0.0f), 120, 30, 22);
    // AutoSetting looks up League/imgBg and League/Label_LeagueRank, so these names and their
    // nesting must change together with the paths there.
    GameObject* league = GameObject::Create("League", row);
    league->SetLocalPosition(Vector3(80.0f, 0.0f, 0.0f));
    AddSprite(league, "imgBg", Vector3::Zero(), 80, 40, 3);
    AddLabel(league, "Label_LeagueRank", Vector3::Zero(), 80, 30, 22);
    RankRowReward::Build(row, 70);
    return row;
}
