#include "social/UIChampionsItem.h"

#include <string>

#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Texture.h"
#include "popups/ViewParts.h"
#include "social/ChampionsLeagueData.h"
#include "social/PhotoDownLoader.h"
#include "ui/PopupManager.h"
#include "ui/PopupViewTemplates.h"

namespace eui = engine::ui;

using view_parts::Find;
using view_parts::SetActive;
using view_parts::SetText;

namespace {

void SetIcon(const engine::Ref<eui::Sprite>& sprite, const std::string& name, float scale) {
    if (eui::Sprite* live = sprite.get()) {
        live->SetSpriteName(name);
        const int size = static_cast<int>(static_cast<float>(UIChampionsItem::kIconPixels) * scale);
        live->SetDimensions(size, size);
    }
}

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
    m_reward_money = Find<engine::GameObject>(row, "Reward/Money");
    m_sprite_money = Find<eui::Sprite>(row, "Reward/Money/sprite_item");
    m_label_money = Find<eui::Label>(row, "Reward/Money/Item_Count");
    m_reward_etc = Find<engine::GameObject>(row, "Reward/Etc");
    m_sprite_etc = Find<eui::Sprite>(row, "Reward/Etc/sprite_item");
    m_label_etc = Find<eui::Label>(row, "Reward/Etc/Item_Count");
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
    const bool mine = player && !player->userId().empty() && m_rankInfo.user_id == player->userId();
    if (mine) {
        Outline(profile.nickName, 169, 60, 0);
        Outline(m_label_leagueRank, 134, 60, 0);
    } else {
        Outline(profile.nickName, 108, 61, 25);
        Outline(m_label_leagueRank, 79, 45, 14);
    }
    profile.Fill(m_rankInfo.user_id, m_rankInfo.playform, m_rankInfo.nickname, kNameWidth,
                 [self = engine::Ref<UIChampionsItem>(this)](bool drawn) {
                     if (UIChampionsItem* item = self.get()) item->PhotoDownCallback(drawn);
                 });
}

void UIChampionsItem::SetRanking() {
    profile.ShowPlace(m_ranking, "league_medal_");
}

void UIChampionsItem::SetReward() {
    SetActive(m_reward_money, true);
    SetActive(m_reward_etc, true);
    SetActive(m_label_etc, false);
    const ChampionsLeagueData* league = LocalData::championsData.get();
    const std::string icon = league ? league->GetRewardIconName(m_ranking) : std::string();
    if (icon.empty()) {
        SetActive(m_reward_money, false);
        SetActive(m_reward_etc, false);
        return;
    }
    const std::string amount = league->GetRewardCount(m_ranking);
    const PopupManager::AddInfo reward =
        PopupManager::GetRewardAddInfo(league->GetOriginalRewardIconName(m_ranking), 0, "");
    if (m_ranking >= 1 && m_ranking <= 3) {
        SetActive(m_reward_etc, false);
        SetIcon(m_sprite_money, icon, 0.82f);
        SetText(m_label_money, amount);
        return;
    }
    SetActive(m_reward_money, false);
    SetActive(m_label_etc, true);
    SetIcon(m_sprite_etc, icon, 0.7f);
    const auto time = reward.find("reward_time_0");
    SetText(m_label_etc, time != reward.end() ? time->second : "x" + amount);
}

void UIChampionsItem::PhotoDownCallback(bool isDownloadSuccess) {
    profile.PhotoResult(isDownloadSuccess);
}

engine::GameObject* UIChampionsItem::BuildTemplate(engine::GameObject* parent) {
    using engine::GameObject;
    using engine::Vector3;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    GameObject* row = GameObject::Create("UIChampionsItem", parent);
    auto* box = row->AddComponent<eui::BoxCollider>();
    box->autoFromWidget = false;
    box->size = engine::Vector2(520.0f, 100.0f);
    AddSprite(row, "imgFrame", Vector3::Zero(), 520, 100, 2);
    AddSprite(row, "imgFrameMe", Vector3::Zero(), 520, 100, 2)->gameObject()->SetActive(false);
    GameObject* rank = GameObject::Create("Rank", row);
    rank->SetLocalPosition(Vector3(-215.0f, 0.0f, 0.0f));
    AddSprite(rank, "Sprite_Rank", Vector3::Zero(), 56, 56, 3);
    AddLabel(rank, "Label_Rank", Vector3::Zero(), 60, 40, 28);
    GameObject* photo = GameObject::Create("photo", row);
    photo->SetLocalPosition(Vector3(-140.0f, 0.0f, 0.0f));
    GameObject* loader = GameObject::Create("photoDownLoader", photo);
    auto* texture = loader->AddComponent<eui::Texture>();
    texture->SetDimensions(80, 80);
    texture->depth = 3;
    loader->AddComponent<PhotoDownLoader>();
    AddSprite(photo, "imgDefault", Vector3::Zero(), 80, 80, 3);
    AddLabel(row, "Label_NickName", Vector3(-30.0f, 0.0f, 0.0f), 120, 30, 22);
    GameObject* league = GameObject::Create("League", row);
    league->SetLocalPosition(Vector3(80.0f, 0.0f, 0.0f));
    AddSprite(league, "imgBg", Vector3::Zero(), 80, 40, 3);
    AddLabel(league, "Label_LeagueRank", Vector3::Zero(), 80, 30, 22);
    GameObject* reward = GameObject::Create("Reward", row);
    reward->SetLocalPosition(Vector3(200.0f, 0.0f, 0.0f));
    GameObject* money = GameObject::Create("Money", reward);
    AddSprite(money, "sprite_item", Vector3(0.0f, 10.0f, 0.0f), 82, 82, 4);
    AddLabel(money, "Item_Count", Vector3(0.0f, -32.0f, 0.0f), 100, 26, 20);
    GameObject* etc = GameObject::Create("Etc", reward);
    AddSprite(etc, "sprite_item", Vector3(0.0f, 8.0f, 0.0f), 70, 70, 4);
    AddLabel(etc, "Item_Count", Vector3(0.0f, -30.0f, 0.0f), 100, 26, 20);
    return row;
}
