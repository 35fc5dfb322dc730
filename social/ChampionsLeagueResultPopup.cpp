/*
 * Presents the final ranking, the player's place and the first reward of a finished league. Show
 * loads that league's table, then either draws the ranking already held or requests it; both ways
 * lead to SetMessageList, which fills the list and then the reward panel. The reward effects are
 * made hidden and revealed when the show animation completes, with _showComplete covering a reply
 * that comes later than that. After the hide animation OnCompleteHideAction passes all rewards to
 * the reward box, or brings the lobby's UI back when there is none.
 */
#include "social/ChampionsLeagueResultPopup.h"

#include <algorithm>
#include <string>

#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "core/Util.h"
#include "engine/scene/Trace.h"
#include "engine/ui/Panel.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectType.h"
#include "fx/SoundManager.h"
#include "net/NetworkConnector.h"
#include "popups/RewardBoxEventPopup.h"
#include "popups/ViewParts.h"
#include "shop/RewardData.h"
#include "social/ChampionsLeagueData.h"
#include "social/ChampionsLeagueRankData.h"
#include "social/LeagueParts.h"
#include "social/UIChampionsItem.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"
#include "worldmap/LobbyScene.h"

namespace eui = engine::ui;
using view_parts::Find;
using view_parts::SetActive;
using view_parts::SetText;

namespace {

constexpr int kListWidth = 540;
constexpr int kListHeight = 440;
constexpr float kListY = -125.0f;

// Matches part of the name and minds the case: "img_jam_2" counts as currency, "ruby" does not.
// The answer picks which icon and labels SetRewardPanel uses.
bool IsCurrency(const std::string& icon) {
    return icon.find("RUBY") != std::string::npos || icon.find("img_jam") != std::string::npos;
}

// A missing key reads as an empty string, so the caller can treat an absent duration and an empty
// one alike.
std::string Entry(const std::map<std::string, std::string>& map, const char* key) {
    const auto it = map.find(key);
    return it == map.end() ? std::string() : it->second;
}

}  // namespace

ChampionsLeagueResultPopup::ChampionsLeagueResultPopup()
    : LeagueRankListPopup(MessengerEvent::RefreshChampionsResultList, kListY, UiMaxList) {}

void ChampionsLeagueResultPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::ChampionsLeagueResultPopup;
    AutoSettingList({"btnOk"});
    engine::GameObject* view = gameObject();
    btnOk = Find<eui::Button>(view, "btnOk");
    m_reward_bg = Find<engine::GameObject>(view, "Reward/bg");
    m_rank = Find<engine::GameObject>(view, "Reward/rank");
    m_rank_effect = Find<engine::GameObject>(view, "Reward/rank/texture_rank_effect");
    m_rank_top = Find<eui::Label>(view, "Reward/rank/label_rank/lblTop");
    m_rank_shadow = Find<eui::Label>(view, "Reward/rank/label_rank/lblShadow");
    m_reward_item = Find<engine::GameObject>(view, "Reward/reward_item");
    m_coin_top = Find<eui::Label>(view, "Reward/reward_item/label_coincount/lblTop");
    m_coin_shadow = Find<eui::Label>(view, "Reward/reward_item/label_coincount/lblShadow");
    m_etc_top = Find<eui::Label>(view, "Reward/reward_item/label_etccount/lblTop");
    m_etc_shadow = Find<eui::Label>(view, "Reward/reward_item/label_etccount/lblShadow");
    m_reward_effect = Find<engine::GameObject>(view, "Reward/reward_item/texture_reward_effect");
    m_sprite_icon = Find<eui::Sprite>(view, "Reward/reward_item/sprite_icon");
    m_sprite_coin_icon = Find<eui::Sprite>(view, "Reward/reward_item/sprite_coin_icon");
    // Read here, while the sprite still has the size Build gave it (80 by 80); SetRewardPanel may
    // later resize the coin to its picture.
    if (const eui::Sprite* coin = m_sprite_coin_icon.get()) _coinSize = {coin->width(), coin->height()};
    m_label_x = Find<engine::GameObject>(view, "Reward/reward_item/label_x");
    m_reward_title = Find<TweLabel>(view, "Reward/Title");
    lblTitle = Find<TweLabel>(view, "Title");
    lblOk = Find<TweLabel>(view, "btnOk/lblOk");
    m_fireWorkPos = Find<engine::GameObject>(view, "FireWorkPos");
}

void ChampionsLeagueResultPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    // Must be reset before SetMessageList can run below, or effects made during the show animation
    // would be visible too early.
    _showComplete = false;
    if (TweLabel* title = m_reward_title.get()) title->SetLocalizedString(6119);
    if (TweLabel* title = lblTitle.get()) title->SetLocalizedString(6111);
    if (TweLabel* ok = lblOk.get()) ok->SetLocalizedString(6113);
    // Undone in OnCompleteHideAction when no reward is waiting.
    if (LobbyScene* lobby = LobbyScene::Find()) lobby->HideUI();
    SetActive(scrollView, false);
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
    SoundManager::PlayEffectSound(EffectSound::sound_ui_chamsleague_end);
    const int order = GetHighSortingOrder() + 1;
    league_parts::PlayKeptEffect(_effectFirework, EffectType::fx_champs_firework, m_fireWorkPos.get(),
                                 engine::Vector3::Zero(), order);
    league_parts::PlayKeptEffect(_effectTrophy, EffectType::fx_champ_tropy_01, gameObject(), kTrophyPos,
                                 order);
    ChampionsLeagueData* league = LocalData::championsData.get();
    // The rows show the table of the league that ended.
    if (league) league->SetChampionLoadData();
    // Decided after the table is loaded, since SetMessageList may build the rows at once. A
    // flagged result means the ranking is taken from LocalData; otherwise it is requested and
    // drawn when the refresh message arrives.
    const bool rankingHere = league && league->IsRewardPopupOpen();
    engine::Trace::Event("champions.result", {{"ranking", rankingHere ? "held" : "requested"}});
    if (rankingHere)
        SetMessageList();
    else
        NetworkConnector::GetInstance()->GetChanpionsLeagueRanking(nullptr);
}

void ChampionsLeagueResultPopup::OnCompleteShowAction() {
    LeagueRankListPopup::OnCompleteShowAction();
    // Set before the effects are shown. Effects that exist already are revealed by the next line;
    // those made by a later reply see the flag and stay visible from the start.
    _showComplete = true;
    ShowRewardEffects(true);
}

void ChampionsLeagueResultPopup::Hide() {
    LeagueRankListPopup::Hide();
    _showComplete = false;
    ShowRewardEffects(false);
    // A popup hidden while its list is still loading would otherwise leave the loading progress on
    // screen, as OnListReady might not come any more.
    if (_loading) {
        _loading = false;
        UIManager::GetInstance()->HideLoadingProgress();
    }
}

void ChampionsLeagueResultPopup::OnCompleteHideAction() {
    // The queue's close action (a result queued by the rank popup empties the reward) runs in
    // the base step, before this one.
    UIPnlView::OnCompleteHideAction();
    ChampionsLeagueData* league = LocalData::championsData.get();
    const auto reward = LocalData::GetChampionsLeagueReward();
    // Without a reward the lobby's UI returns here and the method ends; the reward box and the
    // clearing below belong to the other path.
    if (!reward) {
        if (LobbyScene* lobby = LobbyScene::Find()) lobby->ShowUI();
        engine::Trace::Event("champions.resultClosed", {{"reward", false}});
        if (league && !league->isTitleReward) league->SetRewardPopupUpdateCheck();
        return;
    }
    std::vector<RewardData> rewards;
    // Copied into a list of its own before champions_reward is reset at the end. Every reward goes
    // to the box, while the popup itself showed just the first.
    for (const auto& [code, amount] : LocalData::champions_reward->rewards)
        rewards.push_back({code, Util::StringToInt(amount)});
    engine::Trace::Event("champions.resultClosed", {{"reward", true}, {"lines", rewards.size()}});
    UIManager* views = UIManager::GetInstance();
    if (auto* box = views->GetpnlView<RewardBoxEventPopup>(UI_VIEW::RewardBoxEventPopup)) {
        // The box gets its contents and its look before ShowPanel, so that it has them when it
        // opens.
        box->SetRewardData(rewards);
        box->SetGiftBoxNum(kRewardBoxLook, true);
        box->championsReward = true;
        views->ShowPanel(UI_VIEW::RewardBoxEventPopup);
    }
    // Lowers the flag that Show reads to choose between the held and a requested ranking, and that
    // the rank popup reads to decide whether a result is due.
    if (league) league->IsRewardPopupOpen(false);
    LocalData::champions_reward.reset();
}

void ChampionsLeagueResultPopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    Messenger::Broadcast(MessengerEvent::RefreshNewChampionsLeague);
    UIManager::GetInstance()->HidePanel(viewType);
}

// ---- List and reward ----

void ChampionsLeagueResultPopup::SetMessageList() {
    const ChampionsLeagueRankData* ranking = LocalData::_championsInfo.get();
    m_rankList = ranking ? ranking->GetChampionsList() : nullptr;
    const int rows = RankCount();
    engine::Trace::Event("champions.draw", {{"view", "result"}, {"rows", rows}});
    // Rows are started only on an active popup with at least one row; the place and the reward
    // below are filled in either way.
    if (gameObject()->activeInHierarchy() && rows > 0) StartRankList();
    const int place = ranking ? ranking->GetMyRank() : 0;
    const std::string text = LocalizedString::GetString("6116", {std::to_string(place)});
    SetText(m_rank_top, text);
    SetText(m_rank_shadow, text);
    SetRewardPanel();
}

// Works in two steps: everything that depends on the reward is switched off first, then the parts
// that fit the current reward are switched on. A redraw with another reward, or with none, thus
// keeps nothing from the last one.
void ChampionsLeagueResultPopup::SetRewardPanel() {
    SetActive(m_sprite_icon, false);
    SetActive(m_sprite_coin_icon, false);
    SetActive(m_label_x, false);
    for (const auto& label : {m_coin_top, m_coin_shadow, m_etc_top, m_etc_shadow})
        SetActive(label, false);
    SetActive(m_reward_item, false);
    SetActive(m_rank_effect, false);
    const ChampionsLeagueRankData* ranking = LocalData::_championsInfo.get();
    const int place = ranking ? ranking->GetMyRank() : 0;
    // Done before the early return below, so the edge light on the background is made for a player
    // without a reward too.
    MakeRewardEffects();
    const auto reward = LocalData::GetChampionsLeagueReward();
    if (!reward) {
        // With no reward beside it the place moves from x 0 to x 79, and the reward item and the
        // place's spotlight object stay off.
        if (engine::GameObject* rank = m_rank.get()) rank->SetLocalPosition(kRankAlone);
        return;
    }
    // The suffix 0 picks the first reward; the panel has room for one.
    const std::string icon = Entry(*reward, "reward_icon_0");
    const std::string amount = Entry(*reward, "reward_amount_0");
    const std::string duration = Entry(*reward, "reward_time_0");
    if (IsCurrency(icon)) {
        SetActive(m_sprite_coin_icon, true);
        SetActive(m_coin_top, true);
        SetActive(m_coin_shadow, true);
        SetText(m_coin_top, amount);
        SetText(m_coin_shadow, amount);
        // The first three places have a coin picture of their own: place 2 gives
        // "img_league_coin_2". Any other place leaves the sprite name as it is, which on a first
        // draw is the template's "img_league_coin".
        if (place >= 1 && place <= 3)
            if (eui::Sprite* coin = m_sprite_coin_icon.get())
                coin->SetSpriteName("img_league_coin_" + std::to_string(place));
    } else {
        SetActive(m_sprite_icon, true);
        if (eui::Sprite* sprite = m_sprite_icon.get()) sprite->SetSpriteName(icon);
        SetActive(m_etc_top, true);
        SetActive(m_etc_shadow, true);
        // A timed reward shows its duration in place of its amount, and the "x" goes with the
        // amount alone. Amount "5" without a duration reads "x" and "5"; amount "1" with duration
        // "30m" reads "30m" and no "x".
        const std::string text = duration.empty() ? amount : duration;
        SetText(m_etc_top, text);
        SetText(m_etc_shadow, text);
        SetActive(m_label_x, duration.empty());
    }
    // The coin takes the size of its picture; one the data does not hold has the template's.
    if (eui::Sprite* coin = m_sprite_coin_icon.get(); coin && !coin->MakePixelPerfect())
        coin->SetDimensions(_coinSize.width, _coinSize.height);
    SetActive(m_reward_item, true);
    if (engine::GameObject* rank = m_rank.get()) rank->SetLocalPosition(kRankWithReward);
    SetActive(m_rank_effect, true);
}

void ChampionsLeagueResultPopup::MakeRewardEffects() {
    EffectManager* effects = EffectManager::GetInstance();
    const std::string layer(eui::Panel::kUiLayer);
    // One above the root panel's sorting order, or 1 while there is no root panel.
    const int order = (rootPanel ? rootPanel->sortingOrder : 0) + 1;
    // `held` is a reference to the field, so the effect made here is remembered there and the next
    // call for that field does nothing. This lets SetRewardPanel run repeatedly without stacking
    // effects.
    const auto make = [&](engine::Ref<EffectControl>& held, EffectType type,
                          const engine::Ref<engine::GameObject>& at) {
        if (held || !at) return;
        if (EffectControl* made =
                effects->PlayEffectLocalPos(type, at.get(), engine::Vector3::Zero(), layer, order, true)) {
            held = engine::Ref<EffectControl>(made);
            // Hidden until the popup has finished showing.
            if (!_showComplete) made->gameObject()->SetActive(false);
        }
    };
    make(_effectEdge, EffectType::fx_league_result_edge_light_001, m_reward_bg);
    // The two spotlights share a type but need a field each, because the test for an existing
    // effect looks at the field.
    make(_effectRankSpot, EffectType::fx_league_result_spotlight_001, m_rank_effect);
    make(_effectRewardSpot, EffectType::fx_league_result_spotlight_001, m_reward_effect);
}

// Harmless before the effects are made: RewardEffects is then empty and nothing is switched.
void ChampionsLeagueResultPopup::ShowRewardEffects(bool shown) {
    for (EffectControl* effect : RewardEffects())
        effect->gameObject()->SetActive(shown);
}

// Returns from none to three effects, leaving out those that were not made or are gone, so callers
// need no null test.
std::vector<EffectControl*> ChampionsLeagueResultPopup::RewardEffects() const {
    std::vector<EffectControl*> made;
    for (const auto& held : {_effectEdge, _effectRankSpot, _effectRewardSpot})
        if (EffectControl* effect = held.get()) made.push_back(effect);
    return made;
}

void ChampionsLeagueResultPopup::OnListLoading() {
    // The flag pairs each ShowLoadingProgress with one hide: repeated loading calls show it once,
    // and OnListReady or Hide, whichever comes first, takes it down.
    if (_loading) return;
    _loading = true;
    UIManager::GetInstance()->ShowLoadingProgress();
}

void ChampionsLeagueResultPopup::OnListReady() {
    // Without a progress of its own this popup must not hide one that something else may have
    // shown.
    if (!_loading) return;
    _loading = false;
    UIManager::GetInstance()->HideLoadingProgress();
}

// ---- Template ----

engine::GameObject* ChampionsLeagueResultPopup::Build(engine::GameObject* parent) {
    using engine::GameObject;
    using engine::Vector3;
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    using popup_template::AddTweLabel;
    GameObject* root = popup_template::MakeRoot("ChampionsLeagueResultPopup", parent);
    root->AddComponent<ChampionsLeagueResultPopup>();
    popup_template::AddFrame(root, 620, 1100)->AddComponent<PopupFrame>();
    AddTweLabel(root, "Title", Vector3(0.0f, 490.0f, 0.0f), 400, 60, 36);
    GameObject::Create("FireWorkPos", root)->SetLocalPosition(Vector3(0.0f, 420.0f, 0.0f));
    GameObject* reward = GameObject::Create("Reward", root);
    reward->SetLocalPosition(Vector3(0.0f, 250.0f, 0.0f));
    AddSprite(reward, "bg", Vector3::Zero(), 540, 200, 1);
    AddTweLabel(reward, "Title", Vector3(0.0f, 70.0f, 0.0f), 400, 40, 26);
    GameObject* rank = GameObject::Create("rank", reward);
    // The position for a popup without a reward; SetRewardPanel sets the final one on each draw.
    rank->SetLocalPosition(kRankAlone);
    AddSprite(rank, "texture_rank_effect", Vector3(-120.0f, -20.0f, 0.0f), 120, 120, 2);
    GameObject* rankLabels = GameObject::Create("label_rank", rank);
    rankLabels->SetLocalPosition(Vector3(-120.0f, -20.0f, 0.0f));
    // The shadow carries the same text as lblTop, two units to the right and two down.
    // SetMessageList must set both labels or they drift apart.
    AddLabel(rankLabels, "lblShadow", Vector3(2.0f, -2.0f, 0.0f), 220, 50, 34);
    AddLabel(rankLabels, "lblTop", Vector3::Zero(), 220, 50, 34);
    GameObject* item = GameObject::Create("reward_item", reward);
    item->SetLocalPosition(Vector3(130.0f, -20.0f, 0.0f));
    AddSprite(item, "texture_reward_effect", Vector3::Zero(), 120, 120, 2);
    AddSprite(item, "sprite_coin_icon", Vector3(-40.0f, 0.0f, 0.0f), 80, 80, 3)->spriteName =
        "img_league_coin";
    // Shares its place with the coin icon, as SetRewardPanel shows one of the two at a time.
    AddSprite(item, "sprite_icon", Vector3(-40.0f, 0.0f, 0.0f), 80, 80, 3);
    AddLabel(item, "label_x", Vector3(10.0f, 0.0f, 0.0f), 30, 40, 28)->SetText("x");
    // The two groups overlap for the same reason: currency uses the first, everything else the
    // second. AutoSetting finds the labels by these names.
    for (const char* name : {"label_coincount", "label_etccount"}) {
        GameObject* labels = GameObject::Create(name, item);
        labels->SetLocalPosition(Vector3(60.0f, 0.0f, 0.0f));
        AddLabel(labels, "lblShadow", Vector3(2.0f, -2.0f, 0.0f), 120, 40, 30);
        AddLabel(labels, "lblTop", Vector3::Zero(), 120, 40, 30);
    }
    UIWrapContentEx* list =
        popup_template::AddScrollList(root, "wrapContent", kListY, kListWidth, kListHeight, kRowHeight);
    list->gameObject()->parent()->SetActive(false);
    UIChampionsItem::BuildTemplate(root)->SetName("itemTemplate");
    AddButton(root, "btnClose", Vector3(270.0f, 500.0f, 0.0f), 64, 64, nullptr);
    AddButton(root, "btnOk", Vector3(0.0f, -440.0f, 0.0f), 240, 80, nullptr);
    // Looks up the button by name, so it has to follow the line that adds it.
    AddTweLabel(root->Find("btnOk"), "lblOk", Vector3::Zero(), 200, 50, 30);
    popup_template::AddShowHideTweens(root);
    return root;
}
