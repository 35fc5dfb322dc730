/*
 * Runs one rewarded-video session from button press to reward popup, driven by messages rather
 * than return values. OnClickADShow asks the server to start, StartADEvent plays the video once
 * granted, ADRewardCallback reports a rewarded video, and EndADEvent hides the panel when the
 * server accepts it. The reward popup opens only after the hide animation, in
 * OnCompleteHideAction, from LocalData::ad_reward. Two flags steer this: isShowAD marks which
 * notifications belong to this popup, and isCloseButtonClick tells the hide step to show no
 * reward. Build creates the object tree whose names AutoSetting later looks up.
 */
#include "shop/LobbyADPopup.h"

#include <utility>

#include "app/MessengerEvent.h"
#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "engine/anim/SkeletonAnimation.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "net/NetworkConnector.h"
#include "shop/ADData.h"
#include "shop/ADManager.h"
#include "shop/RowWidgets.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/PopupTypes.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIManager.h"
#include "worldmap/LobbyScene.h"

namespace eui = engine::ui;
using shop_widgets::PartOf;
using shop_widgets::SetText;

namespace {

void OpenRefusedPopup() {
    PopupManager::OpenCommonPopup("", "6508", {{"MOVE_TO", "HEAD"}}, "Close", nullptr);
}

}  // namespace

// Finds the parts by path, so each path here must match a name given in Build. BindButton uses the
// same paths to attach the click handlers.
void LobbyADPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::LobbyADpopup;
    engine::GameObject* root = gameObject();
    lblTitle = PartOf<eui::Label>(root, "title");
    trAdShowInfo1 = engine::Ref<engine::GameObject>(root->Find("adShowInfo_1"));
    trAdShowInfo2 = engine::Ref<engine::GameObject>(root->Find("adShowInfo_2"));
    lblReward1 = PartOf<eui::Label>(root, "adShowInfo_1/Reward");
    lblReward2 = PartOf<eui::Label>(root, "adShowInfo_2/Reward");
    btnShow1 = PartOf<eui::Button>(root, "adShowInfo_1/btnADShow");
    btnShow2 = PartOf<eui::Button>(root, "adShowInfo_2/btnADShow");
    lblBtnShow1 = PartOf<eui::Label>(root, "adShowInfo_1/btnADShow/panel");
    // The two rows differ: the first button's text is a child named "panel", while the second
    // button carries its label on its own object, with "count" below it.
    lblBtnShow2 = PartOf<eui::Label>(root, "adShowInfo_2/btnADShow");
    lblCount = PartOf<eui::Label>(root, "adShowInfo_2/btnADShow/count");
    btnClose = PartOf<eui::Button>(root, "btnClose");
    lblDesc = PartOf<eui::Label>(root, "lblDesc");
    popupFrame = PartOf<PopupFrame>(root, "frame");
    tempPanel = PartOf<eui::Panel>(root, "tempPanel");
    if (PopupFrame* frame = popupFrame.get())
        frame->AutoSetting(PopupFrame::SizeType::Medium, rootPanel.get());
    BindButton(this, "adShowInfo_1/btnADShow", &LobbyADPopup::OnClickADShow);
    BindButton(this, "btnClose", &LobbyADPopup::OnClickClose);
    // The back key closes like the close button: the reward popup is not shown.
    UIManager::SetBackKeyRule(UI_VIEW::LobbyADpopup, [](UIManager&, UIPnlView* top) {
        // The cast guards against another view being on top. The flag is the same one OnClickClose
        // sets, so both ways out end alike in OnCompleteHideAction.
        if (auto* popup = dynamic_cast<LobbyADPopup*>(top)) popup->isCloseButtonClick = true;
        return false;
    });
}

void LobbyADPopup::OnEnable() {
    UIPnlView::OnEnable();
    // The name is kept with the listener id because RemoveListener needs both.
    _listeners.emplace_back(
        MessengerEvent::StartShowAD,
        Messenger::AddListener(MessengerEvent::StartShowAD, this, &LobbyADPopup::StartADEvent));
    _listeners.emplace_back(MessengerEvent::EndShowAD, Messenger::AddListener(MessengerEvent::EndShowAD, this,
                                                                              &LobbyADPopup::EndADEvent));
}

void LobbyADPopup::OnDisable() {
    for (const auto& [name, id] : _listeners)
        Messenger::RemoveListener(name, id);
    // Without this, the next disable would try to remove the old ids again and the list would grow
    // with each enable.
    _listeners.clear();
    UIPnlView::OnDisable();
}

// ---- Show and hide ----

void LobbyADPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
    ADManager::RewardADLoad();
    // Cleared on each show: a flag left over from an earlier close would suppress the reward popup
    // after a video watched this time.
    isCloseButtonClick = false;
    SetSpine();
    SetData();
    // The button effect is created once and kept in _effectBtnAd, so showing the popup again does
    // not stack a second one. It sorts one step above the root panel: panel order 20 gives 21, and
    // no panel gives 1.
    if (!_effectBtnAd && btnShow1) {
        const int order = rootPanel ? rootPanel->sortingOrder + 1 : 1;
        const std::string layer = rootPanel ? rootPanel->sortingLayerName : std::string();
        if (EffectControl* effect = EffectManager::GetInstance()->PlayEffectLocalPos(
                EffectType::fx_free_coin_button, btnShow1->gameObject(), engine::Vector3::Zero(), layer,
                order, false))
            _effectBtnAd = engine::Ref<engine::GameObject>(effect->gameObject());
    }
}

void LobbyADPopup::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    if (PopupFrame* frame = popupFrame.get()) {
        frame->UpdateEffectRendererQueue();
        frame->SetUpsidePerEffect();
    }
}

void LobbyADPopup::SetSpine() {
    engine::GameObject* at = gameObject()->Find("spinePos");
    if (!at) return;
    // The model is loaded only while none is held, but the idle loop and the sorting order are set
    // again on each call.
    if (!_spine) _spine = engine::Ref<engine::GameObject>(shop_widgets::LoadSpine(kSpineName, at));
    engine::GameObject* spine = _spine.get();
    if (!spine) return;
    if (auto* skeleton = spine->GetComponent<engine::anim::SkeletonAnimation>())
        skeleton->state().SetAnimation(0, "idle", true);
    RenderQueueModifier::SetSortingOrder(spine, tempPanel ? tempPanel->sortingOrder : 0);
}

void LobbyADPopup::SetData() {
    // Each reward of the list in turn: with several, the last one stays.
    const ADData* ads = LocalData::adData.get();
    // Amounts 5 and 10 would leave "x10". Without ad data or an entry for this placement the label
    // keeps the text it had.
    if (const auto* rewards = ads ? ads->GetAdRewardData(ADTypeName(ADType::LOBBY_AD_REWARD1)) : nullptr)
        for (const RewardData& reward : *rewards)
            SetText(lblReward1, "x" + std::to_string(reward.amount));
    SetText(lblDesc, LocalizedString::GetString("6501"));
    SetText(lblTitle, LocalizedString::GetString("6509"));
    SetText(lblBtnShow1, LocalizedString::GetString("6502"));
    SetText(lblBtnShow2, LocalizedString::GetString("6502"));
}

void LobbyADPopup::Hide() {
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    UIPnlView::Hide();
}

void LobbyADPopup::OnCompleteHideAction() {
    UIPnlView::OnCompleteHideAction();
    // Ends here when the popup was closed without a reward to show, or when no paid reward is
    // stored.
    if (isCloseButtonClick || !LocalData::ad_reward) return;
    LobbyScene* lobby = LobbyScene::Find();
    if (lobby) lobby->HideUI();
    // This refers into ad_reward, so the popup keys and the coin count must be worked out before
    // the reset below.
    const auto& paid = LocalData::ad_reward->rewards;
    const PopupManager::AddInfo keys =
        PopupManager::GetRewardAddInfoFromServerItems({paid.begin(), paid.end()});
    // Only the first reward's amount feeds the coin animation; without that key the count is 0.
    const auto amount = keys.find("reward_amount_0");
    const int coins = amount == keys.end() ? 0 : Util::StringToInt(amount->second);
    // Cleared before the popup opens, so a later hide does not show the same reward again.
    LocalData::ad_reward.reset();
    PopupManager::GetInstance()->OpenPopup(
        std::string(PopupType::CLIENT_REV_ITEM), LocalizedString::GetString("6504"), "",
        std::string(PopupButtonType::NONE), &keys, [coins](const std::string&) {
            // The lobby is looked up again because the scene may have changed by the time this
            // runs. The count is captured by value, as this method has returned by then.
            if (LobbyScene* scene = LobbyScene::Find()) scene->SetCoinSpine(coins);
        });
}

// ---- The session ----

void LobbyADPopup::OnClickADShow() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // A press is ignored while a session runs, so a double tap sends one request, and also while
    // no video is loaded.
    if (isShowAD || !ADManager::IsRewardADLoad()) return;
    // Set before the request goes out, because StartADEvent drops any answer that arrives while
    // this is false.
    isShowAD = true;
    NetworkConnector::GetInstance()->StartAD(ADType::LOBBY_AD_REWARD1, ADMaxCount::LOBBY_COUNT,
                                             ADUse::LOBBY_AD_USE, nullptr);
}

// The notifications name no placement: the popup answers them only while its own session runs.
void LobbyADPopup::StartADEvent(bool granted) {
    if (!isShowAD) return;
    if (!granted) {
        isShowAD = false;
        // Must be set before the panel is hidden, so that OnCompleteHideAction does not go on to
        // the reward popup.
        isCloseButtonClick = true;
        UIManager::GetInstance()->HidePanel(UI_VIEW::LobbyADpopup);
        OpenRefusedPopup();
        return;
    }
    // The video can outlast the popup, so the callback holds a Ref and does nothing when it no
    // longer yields an object.
    const engine::Ref<LobbyADPopup> self(this);
    ADManager::RewardADShow([self](bool rewarded, const std::string& network) {
        if (LobbyADPopup* popup = self.get()) popup->ADRewardCallback(rewarded, network);
    });
}

// Comes back when the video ends, rewarded or not, and asks for the next load in both cases.
// Without a reward the session ends here: no EndAD is sent, the popup stays open and the button
// works again. With one, isShowAD stays true until EndADEvent.
void LobbyADPopup::ADRewardCallback(bool rewarded, const std::string& adNetworkName) {
    ADManager::DelayRewardLoad();
    if (!rewarded) {
        isShowAD = false;
        return;
    }
    // Runs before EndAD is sent, so it works on the player data as it stands before the server's
    // answer.
    if (PlayerData* player = LocalData::playerData.get()) player->PreRubySave();
    NetworkConnector::GetInstance()->EndAD(ADType::LOBBY_AD_REWARD1, adNetworkName, nullptr);
}

// When the server does not accept, the popup stays open and a new session can be started. When it
// accepts, isCloseButtonClick is left alone, so the hide leads on to the reward popup.
void LobbyADPopup::EndADEvent(bool accepted) {
    if (!isShowAD) return;
    isShowAD = false;
    if (accepted) UIManager::GetInstance()->HidePanel(UI_VIEW::LobbyADpopup);
}

void LobbyADPopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // Set ahead of HidePanel, since the hide step reads it.
    isCloseButtonClick = true;
    UIManager::GetInstance()->HidePanel(UI_VIEW::LobbyADpopup);
}

// ---- Template ----

engine::GameObject* LobbyADPopup::Build(engine::GameObject* parent) {
    using engine::Vector3;
    using popup_template::AddButton;
    using popup_template::AddLabel;
    engine::GameObject* root = popup_template::MakeRoot(kTemplateName, parent);
    root->AddComponent<LobbyADPopup>();
    popup_template::AddFrame(root, 600, 700)->AddComponent<PopupFrame>();
    engine::GameObject* temp = engine::GameObject::Create("tempPanel", root);
    temp->AddComponent<eui::Panel>()->depth = 2;
    engine::GameObject* spine = engine::GameObject::Create("spinePos", root);
    spine->SetLocalPosition(Vector3(0.0f, 130.0f, 0.0f));
    AddLabel(root, "title", Vector3(0.0f, 300.0f, 0.0f), 460, 60, 36);
    AddLabel(root, "lblDesc", Vector3(0.0f, -20.0f, 0.0f), 500, 80, 24);
    AddButton(root, "btnClose", Vector3(270.0f, 310.0f, 0.0f), 64, 64, nullptr);
    // Builds one row and returns its button object, not the row, so the labels added by the
    // callers hang under the button.
    const auto block = [root](const char* name, float y) {
        engine::GameObject* info = engine::GameObject::Create(name, root);
        info->SetLocalPosition(Vector3(0.0f, y, 0.0f));
        AddLabel(info, "Reward", Vector3(-150.0f, 0.0f, 0.0f), 140, 50, 30);
        return AddButton(info, "btnADShow", Vector3(80.0f, 0.0f, 0.0f), 260, 90, nullptr)->gameObject();
    };
    AddLabel(block("adShowInfo_1", -140.0f), "panel", Vector3::Zero(), 220, 50, 28);
    engine::GameObject* second = block("adShowInfo_2", -250.0f);
    second->AddComponent<eui::Label>();
    AddLabel(second, "count", Vector3(0.0f, -30.0f, 0.0f), 120, 30, 20);
    // The parent of the second button is its row, so this hides the reward label and the button
    // together.
    second->parent()->SetActive(false);
    popup_template::AddShowHideTweens(root);
    return root;
}
