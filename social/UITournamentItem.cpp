#include "social/UITournamentItem.h"

#include <string>

#include "core/LocalData.h"
#include "core/Util.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Texture.h"
#include "popups/ViewParts.h"
#include "social/PhotoDownLoader.h"
#include "social/TournamentData.h"
#include "social/UICommonRankItem.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizedString.h"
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
        const int size = static_cast<int>(static_cast<float>(UITournamentItem::kIconPixels) * scale);
        live->SetDimensions(size, size);
    }
}

}  // namespace

void UITournamentItem::AutoSetting() {
    engine::GameObject* row = gameObject();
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
    m_reward_money = Find<engine::GameObject>(row, "Reward/Money");
    m_sprite_item = Find<eui::Sprite>(row, "Reward/Money/sprite_item");
    m_label_count = Find<eui::Label>(row, "Reward/Money/Item_Count");
    m_reward_etc = Find<engine::GameObject>(row, "Reward/Etc");
    m_strite_etcItem = Find<eui::Sprite>(row, "Reward/Etc/sprite_item");
    m_label_etcCount = Find<eui::Label>(row, "Reward/Etc/Item_Count");
    m_frame_bg = profile.frame;
    m_frame_bg_me = profile.frameMe;
    m_frame_count_bg = profile.countBg;
}

void UITournamentItem::SetRankData(const P_TournamentInfo& data, int rank) {
    m_tournamentInfo = data;
    m_ranking = rank;
    SetPhoto();
    SetRanking();
    SetLabel();
    SetReward();
}

void UITournamentItem::SetPhoto() {
    profile.Fill(m_tournamentInfo.user_id, m_tournamentInfo.playform, m_tournamentInfo.nickname, kNameWidth,
                 [self = engine::Ref<UITournamentItem>(this)](bool drawn) {
                     if (UITournamentItem* item = self.get()) item->PhotoDownCallback(drawn);
                 });
}

void UITournamentItem::SetRanking() {
    profile.ShowPlace(m_ranking, "league_medal_");
}

void UITournamentItem::SetLabel() {
    const LanguageManager* languages = LanguageManager::PeekInstance();
    const bool japanese = languages && languages->language() == Language::JAP;
    const std::vector<std::string> args = {
        std::to_string(UICommonRankItem::MapPosition(m_tournamentInfo.head_stage)),
        LocalizedString::GetString("6619")};
    SetText(m_label_stageCount, Util::FormatText(japanese ? "{0} {1}" : "{0}   {1}", args).value_or(args[0]));
    SetText(m_label_starCount, std::to_string(m_tournamentInfo.star));
}

void UITournamentItem::SetReward() {
    SetActive(m_reward_money, true);
    SetActive(m_reward_etc, true);
    SetActive(m_label_etcCount, false);
    const TournamentData* league = LocalData::tournamentData.get();
    if (m_tournamentInfo.star == 0 || !league) {
        SetActive(m_reward_money, false);
        SetActive(m_reward_etc, false);
        return;
    }
    const std::string amount = league->GetRewardCount(m_ranking);
    const std::string icon = league->GetRewardIconName(m_ranking);
    const PopupManager::AddInfo reward =
        PopupManager::GetRewardAddInfo(league->GetOriginalRewardIconName(m_ranking), 0, "");
    if (icon.empty()) {
        SetActive(m_reward_money, false);
        SetActive(m_reward_etc, false);
        return;
    }
    if (m_ranking >= 1 && m_ranking <= 3) {
        SetActive(m_reward_etc, false);
        SetIcon(m_sprite_item, icon, 0.82f);
        SetText(m_label_count, amount);
        return;
    }
    SetActive(m_reward_money, false);
    SetActive(m_label_etcCount, true);
    SetIcon(m_strite_etcItem, icon, 0.6f);
    const auto time = reward.find("reward_time_0");
    SetText(m_label_etcCount, time != reward.end() ? time->second : "x" + amount);
}

void UITournamentItem::PhotoDownCallback(bool isDownloadSuccess) {
    profile.PhotoResult(isDownloadSuccess);
}

engine::GameObject* UITournamentItem::BuildTemplate(engine::GameObject* parent) {
    using engine::GameObject;
    using engine::Vector3;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    GameObject* row = GameObject::Create("UITournamentItem", parent);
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
    GameObject* labels = GameObject::Create("Label", row);
    AddLabel(labels, "Label_NickName", Vector3(-10.0f, 20.0f, 0.0f), 160, 30, 22);
    AddLabel(labels, "Label_StageCount", Vector3(-10.0f, -18.0f, 0.0f), 160, 26, 18);
    AddSprite(row, "imgStarBg", Vector3(100.0f, 0.0f, 0.0f), 70, 36, 3);
    AddLabel(labels, "Label_StarCount", Vector3(100.0f, 0.0f, 0.0f), 70, 30, 22);
    GameObject* reward = GameObject::Create("Reward", row);
    reward->SetLocalPosition(Vector3(200.0f, 0.0f, 0.0f));
    GameObject* money = GameObject::Create("Money", reward);
    AddSprite(money, "sprite_item", Vector3(0.0f, 10.0f, 0.0f), 82, 82, 4);
    AddLabel(money, "Item_Count", Vector3(0.0f, -32.0f, 0.0f), 100, 26, 20);
    GameObject* etc = GameObject::Create("Etc", reward);
    AddSprite(etc, "sprite_item", Vector3(0.0f, 8.0f, 0.0f), 60, 60, 4);
    AddLabel(etc, "Item_Count", Vector3(0.0f, -30.0f, 0.0f), 100, 26, 20);
    return row;
}
