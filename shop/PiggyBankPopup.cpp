/*
 * Presents the piggy bank and starts its purchase. Show resets the layout, fills everything from
 * the shared PiggyBankData through SetData and starts a coroutine that refreshes the remaining
 * time. SetGuageInfo switches between the gauge layout and the full-bank layout and decides
 * whether buying is possible; it runs again after the show animation. OnClickBuy checks the same
 * conditions at the press and hands the product code to AppManager. Spines and effects are created
 * on first need and reused, so their visibility and speed have to be set anew.
 */
#include "shop/PiggyBankPopup.h"

#include <string>

#include "app/AppManager.h"
#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "core/Util.h"
#include "engine/anim/SkeletonAnimation.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "shop/PiggyBankData.h"
#include "shop/RowWidgets.h"
#include "shop/SkuData.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;
using shop_widgets::PartOf;
using shop_widgets::SetText;

namespace {

// Five checks a second keep the clock at most about 0.2 seconds behind a change.
constexpr float kTimeCheckSeconds = 0.2f;
// The x of the gauge's right end, where Build puts "coin3", the maximum's marker.
constexpr float kGaugeHalf = 199.0f;
// The same length as the width of the "fill" sprite in Build.
constexpr float kGaugeLength = 378.0f;

// May be null, so each user tests it before reading.
const PiggyBankData* Piggy() {
    return LocalData::_piggyBankData.get();
}

engine::Ref<engine::GameObject> ObjectAt(engine::GameObject* root, const char* path) {
    return engine::Ref<engine::GameObject>(root->Find(path));
}

void SetObjectActive(const engine::Ref<engine::GameObject>& object, bool active) {
    shop_widgets::SetActive(object, active);
}

template <class T>
void SetPartActive(const engine::Ref<T>& part, bool active) {
    shop_widgets::SetWidgetActive(part.get(), active);
}

// An effect made once under `parent` and shown again later.
void ShowEffect(engine::Ref<engine::GameObject>& slot, EffectType type, engine::GameObject* parent, int order,
                engine::Vector3 at = engine::Vector3::Zero()) {
    // An existing effect is only switched on again; the type, parent, order and position of this
    // call then have no influence.
    if (engine::GameObject* made = slot.get()) {
        made->SetActive(true);
        return;
    }
    // The slot stays empty without a parent, and also when no effect is made, so a later call can
    // still create it.
    if (!parent) return;
    if (EffectControl* effect =
            EffectManager::GetInstance()->PlayEffectLocalPos(type, parent, at, "UI", order, false))
        slot = engine::Ref<engine::GameObject>(effect->gameObject());
}

// Null both for an empty reference and for an object without a skeleton, so the caller needs a
// single test.
engine::anim::SkeletonAnimation* SkeletonOf(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* o = object.get();
    return o ? o->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
}

}  // namespace

// Collects the parts by the paths Build creates, including its spelling "guage" and
// "lblDescrition"; a renamed object would no longer be found.
void PiggyBankPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::PiggyBankPopup;
    engine::GameObject* root = gameObject();
    popupFrame = PartOf<PopupFrame>(root, "frame");
    btnBuy = PartOf<eui::Button>(root, "btnBuy");
    btnPanel = PartOf<eui::Panel>(root, "btnBuy/Panel");
    spriteType = PartOf<eui::Sprite>(root, "btnBuy/Panel/Sprite");
    lblbtnBuyEnable = PartOf<eui::Label>(root, "btnBuy/Panel/enable");
    lblbtnBuynDisable = PartOf<eui::Label>(root, "btnBuy/Panel/disable");
    btnClose = PartOf<eui::Button>(root, "btnClose");
    lblCausion = PartOf<eui::Label>(root, "Sprite/LabelDesc");
    lblTitle = PartOf<eui::Label>(root, "Title");
    trMain = ObjectAt(root, "main");
    spinePos = ObjectAt(root, "main/spinePos");
    coinInfoPanel = PartOf<eui::Panel>(root, "main/coinInfo");
    btnHelp = PartOf<eui::Button>(root, "main/coinInfo/help");
    trCoin = ObjectAt(root, "main/coinInfo/coin");
    lblCoin = PartOf<eui::Label>(root, "main/coinInfo/coin/lblCoin");
    infoReward = ObjectAt(root, "main/coinInfo/coin/reward");
    lblInfoReward = PartOf<eui::Label>(root, "main/coinInfo/coin/reward/lblCount");
    // "main/Time" carries a panel and a label on one object, hence the same path twice.
    timePanel = PartOf<eui::Panel>(root, "main/Time");
    lblLeftTime = PartOf<eui::Label>(root, "main/Time");
    lblDesc = PartOf<eui::Label>(root, "main/Time/lblDescrition");
    timerPos = ObjectAt(root, "main/Time/timerPos");
    trGuage = ObjectAt(root, "main/guage");
    coinSlider = PartOf<eui::ProgressBar>(root, "main/guage/sliderStar");
    trCoin2 = ObjectAt(root, "main/guage/coin2");
    lblCoin2 = PartOf<eui::Label>(root, "main/guage/coin2/count");
    spriteCoin2 = PartOf<eui::Sprite>(root, "main/guage/coin2/mark");
    lblCoin3 = PartOf<eui::Label>(root, "main/guage/coin3/count");
    spriteCoin3 = ObjectAt(root, "main/guage/coin3/reward");
    lblRewardCount = PartOf<eui::Label>(root, "main/guage/coin3/reward/lblCount");
    if (PopupFrame* frame = popupFrame.get()) frame->AutoSetting(PopupFrame::SizeType::Big, rootPanel.get());
    BindButton(this, "btnBuy", &PiggyBankPopup::OnClickBuy);
    BindButton(this, "btnClose", &PiggyBankPopup::OnClickClose);
    BindButton(this, "main/coinInfo/help", &PiggyBankPopup::OnClickHelp);
}

// ---- Show and hide ----

void PiggyBankPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
    if (eui::Panel* panel = coinInfoPanel.get()) panel->sortingOrder = 6;
    if (eui::Panel* panel = timePanel.get()) panel->sortingOrder = 5;
    // These three undo the full-bank layout of SetGuageInfo. Its gauge branch restores only the
    // coin's position, so without them a bank emptied since the last opening would keep the scaled
    // coin and the shifted button and main part. They must come before SetData, which may apply
    // the full layout again.
    if (engine::GameObject* coin = trCoin.get()) coin->SetLocalScale(engine::Vector3::One());
    if (engine::GameObject* main = trMain.get()) main->SetLocalPosition(engine::Vector3::Zero());
    if (eui::Button* buy = btnBuy.get()) buy->gameObject()->SetLocalPosition(btnBuyOrigin);
    SetData();
    // OnTimeCheck never ends by itself; without the stop each opening could add another loop.
    if (_onTimeCheck) StopCoroutine(_onTimeCheck);
    _onTimeCheck = StartCoroutine(OnTimeCheck());
}

void PiggyBankPopup::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    if (PopupFrame* frame = popupFrame.get()) frame->SetUpsidePerEffect();
    // The show turns every button on at its end; the bank's fill decides the buy button.
    SetGuageInfo();
}

void PiggyBankPopup::Hide() {
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    UIPnlView::Hide();
}

void PiggyBankPopup::OnCompleteHideAction() {
    UIPnlView::OnCompleteHideAction();
    // The background effects go off only after the hide has ended, so they do not vanish from a
    // popup still in view. The next Show turns on those that suit the fill at that time. effectBtn
    // is absent because SetGuageInfo controls it.
    for (const auto& effect : {effectBuyBg, effectMaxBg, effectMaxBg1})
        SetObjectActive(effect, false);
}

// SetTimerSpineAni must come before SetLeftTimeCheck: the first sets the timer running, the second
// freezes it when no time is left. In reverse order an ended event would show a moving timer.
void PiggyBankPopup::SetData() {
    SetGuageInfo();
    SetLabelInfo();
    SetSpineAnimation();
    SetTimerSpineAni();
    SetLeftTimeCheck();
}

// ---- Gauge, labels, animations ----

void PiggyBankPopup::SetGuageInfo() {
    // Without data the parts keep their current look.
    const PiggyBankData* piggy = Piggy();
    if (!piggy) return;
    const int cur = piggy->currentPiggyCoin();
    const int buy = piggy->buyStackCoin();
    const int max = piggy->maxStackCoin();
    SetObjectActive(infoReward, cur == max);
    // Below the threshold the marker shows the amount needed, for example "x150"; from the
    // threshold on the mark takes its place.
    SetText(lblCoin2, "x" + std::to_string(buy));
    SetPartActive(lblCoin2, cur < buy);
    SetPartActive(spriteCoin2, cur >= buy);
    SetText(lblCoin3, "x" + std::to_string(max));
    if (const auto* reward = piggy->GetAddReward()) {
        SetObjectActive(spriteCoin3, true);
        // The map has this key only for items with a duration, so it is looked up and a missing
        // one gives an empty text.
        const auto time = reward->find("reward_time_0");
        const std::string text = time == reward->end() ? std::string() : time->second;
        SetText(lblRewardCount, text);
        SetText(lblInfoReward, text);
    } else {
        SetObjectActive(spriteCoin3, false);
    }
    // The gauge is for a bank that is not full; the other branch also takes a maximum of 0, where
    // any count from 0 up is treated as full.
    if (cur < max) {
        SetObjectActive(trGuage, true);
        if (eui::ProgressBar* bar = coinSlider.get())
            bar->SetValue(max > 0 ? static_cast<float>(cur) / static_cast<float>(max) : 0.0f);
        if (engine::GameObject* marker = trCoin2.get()) {
            engine::Vector3 at = marker->localPosition();
            const float share = max > 0 ? static_cast<float>(buy) / static_cast<float>(max) : 0.0f;
            // Puts the threshold marker at its share of the gauge, measured back from the right
            // end. With a threshold of 150 and a maximum of 300 the share is 0.5 and x = 199 -
            // (378 - 189) = 10; with both equal x is 199, the place of "coin3".
            at.x = kGaugeHalf - (kGaugeLength - share * kGaugeLength);
            marker->SetLocalPosition(at);
        }
        if (engine::GameObject* coin = trCoin.get()) coin->SetLocalPosition(engine::Vector3::Zero());
    } else {
        // The full layout drops the gauge and rearranges the coin, the buy button and the main
        // part. The values are absolute, so running this twice in one opening, as Show and
        // OnCompleteShowAction do, shifts nothing further.
        if (engine::GameObject* coin = trCoin.get()) {
            coin->SetLocalScale(coinScale);
            coin->SetLocalPosition({0.0f, 16.0f, 0.0f});
        }
        if (eui::Button* button = btnBuy.get()) button->gameObject()->SetLocalPosition(btnBuyOffset);
        if (engine::GameObject* main = trMain.get()) main->SetLocalPosition(mainOffset);
        SetObjectActive(trGuage, false);
    }
    // Only an open bank is sold (no event, or one bought already: nothing to buy).
    const bool canBuy = piggy->IsOpenPiggyEvent() && cur >= buy;
    if (eui::Button* button = btnBuy.get()) button->SetIsEnabled(canBuy);
    SetPartActive(lblbtnBuyEnable, canBuy);
    SetPartActive(lblbtnBuynDisable, !canBuy);
    if (!canBuy) {
        // An effect kept from an earlier state must be switched off, or a disabled button would
        // still glow.
        SetObjectActive(effectBtn, false);
        if (eui::Sprite* face = spriteType.get()) face->SetSpriteName("img_won_disable");
        return;
    }
    if (eui::Sprite* face = spriteType.get()) face->SetSpriteName("img_won");
    // The effect goes one above the popup's highest order and the button's panel two above the
    // effect, so the price stays readable: 10 gives 11 for the effect and 13 for the panel.
    const int order = GetHighSortingOrder() + 1;
    // Read before ShowEffect, which fills the slot; afterwards a new effect could not be told from
    // a reused one.
    const bool made = static_cast<bool>(effectBtn);
    ShowEffect(effectBtn, EffectType::fx_PiggBank_phuchase_button, btnBuy ? btnBuy->gameObject() : nullptr,
               order);
    // A reused effect keeps the order it was created with, so the panel's order is left as it was
    // as well.
    if (!made)
        if (eui::Panel* panel = btnPanel.get()) panel->sortingOrder = order + 2;
}

void PiggyBankPopup::SetLabelInfo() {
    const PiggyBankData* piggy = Piggy();
    if (!piggy) return;
    SetText(lblDesc, piggy->popupDesc());
    SetText(lblTitle, LocalizedString::GetString("6701"));
    SetText(lblCausion, LocalizedString::GetString("6705"));
    SetText(lblCoin, std::to_string(piggy->currentPiggyCoin()));
    // May be null when no product is known under this code, so the pointer is tested before its
    // price is read.
    const SkuData* sku = LocalData::GetSkuData(piggy->pcode());
    // Without the store's price (the store has not listed the product) the button still says
    // what it does.
    const std::string price =
        sku && !sku->symbolPrice.empty() ? sku->symbolPrice : LocalizedString::GetString("7034");
    // Both labels get the same text because SetGuageInfo shows just one of them, depending on
    // whether buying is possible.
    SetText(lblbtnBuyEnable, price);
    SetText(lblbtnBuynDisable, price);
}

void PiggyBankPopup::SetSpineAnimation() {
    const PiggyBankData* piggy = Piggy();
    engine::GameObject* anchor = spinePos.get();
    if (!piggy || !anchor) return;
    // Loaded once; a failed load leaves the reference empty and is tried again at the next call.
    if (!piggySpine)
        piggySpine = engine::Ref<engine::GameObject>(shop_widgets::LoadSpine("UI_coinbank", anchor));
    engine::GameObject* spine = piggySpine.get();
    if (!spine) return;
    RenderQueueModifier::SetSortingOrder(spine, 3);
    spine->SetLocalPosition(engine::Vector3::Zero());
    const std::string name = piggy->popupAniName();
    if (auto* skeleton = spine->GetComponent<engine::anim::SkeletonAnimation>()) {
        // Clears what the previous animation left on the reused skeleton before the one for the
        // current fill starts.
        skeleton->skeleton().SetToSetupPose();
        // Only "03", the full bank, loops; the other two play once.
        skeleton->state().SetAnimation(0, name, name == "03");
    }
    // The spine has order 3, so an effect with 4 or 6 lies in front of it and the one with 2
    // behind. "01", below the buy threshold, has no effect.
    if (name == "02") {
        ShowEffect(effectBuyBg, EffectType::fx_lobby_Piggy_BuyNoti_01, anchor, 6);
    } else if (name == "03") {
        ShowEffect(effectMaxBg, EffectType::fx_lobby_Piggy_BuyNoti_02, anchor, 4);
        ShowEffect(effectMaxBg1, EffectType::fx_lobby_Piggy_BuyNoti_02_01, anchor, 2);
    }
}

void PiggyBankPopup::SetTimerSpineAni() {
    engine::GameObject* anchor = timerPos.get();
    if (!anchor) return;
    // Kept across openings like the bank's spine, which is why its speed has to be set again
    // below.
    if (!timerSpine) timerSpine = engine::Ref<engine::GameObject>(shop_widgets::LoadSpine("Timer", anchor));
    engine::GameObject* spine = timerSpine.get();
    if (!spine) return;
    RenderQueueModifier::SetSortingOrder(spine, 6);
    spine->SetLocalScale({0.8f, 0.8f, 0.0f});
    spine->SetLocalPosition(engine::Vector3::Zero());
    if (auto* skeleton = spine->GetComponent<engine::anim::SkeletonAnimation>()) {
        skeleton->skeleton().SetToSetupPose();
        skeleton->state().SetAnimation(0, "idle", true);
        // Also sets a timer going again that SetLeftTimeCheck had stopped with a speed of 0 in an
        // earlier opening.
        skeleton->state().timeScale = 0.7f;
    }
}

// Checks at once and then after each wait. It has no exit of its own; Show stops it through
// _onTimeCheck before starting a new one.
engine::Routine PiggyBankPopup::OnTimeCheck() {
    while (true) {
        SetLeftTimeCheck();
        co_await engine::WaitSeconds(kTimeCheckSeconds);
    }
}

void PiggyBankPopup::SetLeftTimeCheck() {
    const PiggyBankData* piggy = Piggy();
    if (!piggy) return;
    const int64_t left = piggy->leftTime();
    // leftTime never goes below 0, so equality is enough to detect the end.
    if (left == 0) {
        if (engine::anim::SkeletonAnimation* timer = SkeletonOf(timerSpine)) timer->state().timeScale = 0.0f;
        return;
    }
    // Days are rounded down: 172799 seconds give 1 and show "1" with the day text, while 86399
    // give 0 and show the clock.
    const int64_t days = left / 86400;
    SetText(lblLeftTime, days == 0
                             ? Util::GetTimeString(left)
                             : std::to_string(days) + LocalizedString::GetString(std::to_string(dayOuntId)));
}

// ---- Buttons ----

void PiggyBankPopup::OnClickBuy() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    const PiggyBankData* piggy = Piggy();
    // Tested again at the press because the period can run out while the popup is open, and the
    // time check does not touch the button.
    if (piggy && piggy->IsOpenPiggyEvent() && piggy->currentPiggyCoin() >= piggy->buyStackCoin())
        AppManager::GetInstance()->Purchase(piggy->pcode());
}

// Starts hiding this popup and opens the help without waiting for the hide to end. The help opens
// this popup again after its own hide.
void PiggyBankPopup::OnClickHelp() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    OnClickClose();
    UIManager::GetInstance()->ShowPanel(UI_VIEW::PiggyBankHelpPopup);
}

void PiggyBankPopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->HidePanel(UI_VIEW::PiggyBankPopup);
}

// ---- Template ----

engine::GameObject* PiggyBankPopup::Build(engine::GameObject* parent) {
    using engine::Vector3;
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    // The names and nesting below form the paths that AutoSetting looks up, so both have to change
    // together.
    engine::GameObject* root = popup_template::MakeRoot(kTemplateName, parent);
    root->AddComponent<PiggyBankPopup>();
    popup_template::AddFrame(root, 640, 900)->AddComponent<PopupFrame>();
    AddLabel(root, "Title", Vector3(0.0f, 400.0f, 0.0f), 460, 60, 36);
    AddButton(root, "btnClose", Vector3(280.0f, 410.0f, 0.0f), 64, 64, nullptr);
    engine::GameObject* caution =
        AddSprite(root, "Sprite", Vector3(0.0f, -410.0f, 0.0f), 560, 40, 2)->gameObject();
    AddLabel(caution, "LabelDesc", Vector3::Zero(), 540, 36, 18);
    engine::GameObject* buy =
        AddButton(root, "btnBuy", Vector3(0.0f, -334.0f, 0.0f), 300, 96, nullptr)->gameObject();
    // The button's face and labels get a panel of their own, whose order SetGuageInfo can raise
    // above the button's effect.
    engine::GameObject* buyPanel = engine::GameObject::Create("Panel", buy);
    buyPanel->AddComponent<eui::Panel>()->depth = 3;
    AddSprite(buyPanel, "Sprite", Vector3::Zero(), 300, 96, 1)->spriteName = "img_won";
    AddLabel(buyPanel, "enable", Vector3::Zero(), 260, 50, 30);
    // Hidden at first so the two price labels do not lie over each other; SetGuageInfo then picks
    // one.
    AddLabel(buyPanel, "disable", Vector3::Zero(), 260, 50, 30)->gameObject()->SetActive(false);
    engine::GameObject* main = engine::GameObject::Create("main", root);
    engine::GameObject::Create("spinePos", main)->SetLocalPosition(Vector3(0.0f, 170.0f, 0.0f));
    engine::GameObject* info = engine::GameObject::Create("coinInfo", main);
    info->AddComponent<eui::Panel>()->depth = 4;
    info->SetLocalPosition(Vector3(0.0f, 20.0f, 0.0f));
    AddButton(info, "help", Vector3(200.0f, 0.0f, 0.0f), 64, 64, nullptr);
    engine::GameObject* coin = engine::GameObject::Create("coin", info);
    AddLabel(coin, "lblCoin", Vector3::Zero(), 160, 60, 40);
    engine::GameObject* reward =
        AddSprite(coin, "reward", Vector3(110.0f, 0.0f, 0.0f), 60, 60, 2)->gameObject();
    AddLabel(reward, "lblCount", Vector3(0.0f, -30.0f, 0.0f), 80, 28, 18);
    // Stays hidden until SetGuageInfo finds the count equal to the maximum.
    reward->SetActive(false);
    // The label's own object also gets a panel, since AutoSetting reads both from "main/Time".
    engine::GameObject* time = AddLabel(main, "Time", Vector3(0.0f, -80.0f, 0.0f), 200, 40, 26)->gameObject();
    time->AddComponent<eui::Panel>()->depth = 4;
    AddLabel(time, "lblDescrition", Vector3(0.0f, -50.0f, 0.0f), 520, 60, 22);
    engine::GameObject::Create("timerPos", time)->SetLocalPosition(Vector3(-130.0f, 0.0f, 0.0f));
    engine::GameObject* gauge = engine::GameObject::Create("guage", main);
    gauge->SetLocalPosition(Vector3(0.0f, -200.0f, 0.0f));
    engine::GameObject* slider = AddSprite(gauge, "sliderStar", Vector3::Zero(), 400, 30, 2)->gameObject();
    eui::Sprite* fill = AddSprite(slider, "fill", Vector3(-189.0f, 0.0f, 0.0f), 378, 24, 3);
    fill->spriteName = "piggy_gauge";
    // The bar drives the "fill" sprite as its foreground, so SetValue in SetGuageInfo changes what
    // the gauge shows.
    slider->AddComponent<eui::ProgressBar>()->foreground = engine::Ref<eui::Widget>(fill);
    engine::GameObject* coin2 = engine::GameObject::Create("coin2", gauge);
    // Only the y of 30 lasts: SetGuageInfo replaces the x with the threshold's place and keeps the
    // rest.
    coin2->SetLocalPosition(Vector3(0.0f, 30.0f, 0.0f));
    AddLabel(coin2, "count", Vector3::Zero(), 80, 28, 20);
    AddSprite(coin2, "mark", Vector3::Zero(), 40, 40, 4)->gameObject()->SetActive(false);
    engine::GameObject* coin3 = engine::GameObject::Create("coin3", gauge);
    // The x equals kGaugeHalf, so a threshold equal to the maximum puts "coin2" exactly here.
    coin3->SetLocalPosition(Vector3(199.0f, 30.0f, 0.0f));
    AddLabel(coin3, "count", Vector3::Zero(), 80, 28, 20);
    engine::GameObject* extra =
        AddSprite(coin3, "reward", Vector3(0.0f, 40.0f, 0.0f), 50, 50, 4)->gameObject();
    AddLabel(extra, "lblCount", Vector3(0.0f, -26.0f, 0.0f), 80, 26, 18);
    // Shown by SetGuageInfo only when the event has an extra reward.
    extra->SetActive(false);
    popup_template::AddShowHideTweens(root);
    return root;
}
