/*
 * Runs the help popup as a sequence driven by its Spine animation. Show hides the lines and blocks
 * closing, then SetSpineAnimation starts the clip, whose events go to HandleEvent and whose end
 * goes to OnCompleteAni. The flag isButton is the gate between them: only OnCompleteAni opens it,
 * and OnClickClose does nothing until then. When the hide has finished, OnCompleteHideAction opens
 * the piggy-bank popup. Spine and light effects are made once and reused at later openings, so
 * Show must reset what the last run left visible.
 */
#include "shop/PiggyBankHelpPopup.h"

#include <string>

#include "content/ResourceLoaderManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "shop/RowWidgets.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;
using shop_widgets::PartOf;
using shop_widgets::SetText;

namespace {

// Half of the 1200-unit height for which Build places the title bar: 600 - 63 gives its y of 537.
constexpr float kDesignHalfHeight = 600.0f;
const engine::Vector3 kLightAt{14.0f, -318.0f, 0.0f};

}  // namespace

// The paths here must match the object names that Build creates, with the lines found under
// "Label".
void PiggyBankHelpPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::PiggyBankHelpPopup;
    engine::GameObject* root = gameObject();
    lblTitle = PartOf<eui::Label>(root, "Title");
    lblStage = PartOf<eui::Label>(root, "Label/lblStage");
    lblCoin = PartOf<eui::Label>(root, "Label/lblCoin");
    lblBank = PartOf<eui::Label>(root, "Label/lblBank");
    lblDesc = PartOf<eui::Label>(root, "Label/lblDesc");
    lblContinue = PartOf<eui::Label>(root, "Label/lblContinue");
    bg = engine::Ref<engine::GameObject>(root->Find("bg"));
    btnClose = PartOf<eui::Button>(root, "btnClose");
    BindButton(this, "btnClose", &PiggyBankHelpPopup::OnClickClose);
}

// The order matters: the lines are hidden before SetSpineAnimation, because without a spine that
// call shows them again and allows closing at once.
void PiggyBankHelpPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    updateAnchor();
    // A popup opened a second time still holds true from the last run if it was not closed by a
    // tap, so the gate is shut again here.
    isButton = false;
    // lblDesc and the title are left out: no event reveals them, so they stay readable from the
    // start.
    for (const auto& label : {lblStage, lblCoin, lblBank, lblContinue})
        shop_widgets::SetWidgetActive(label.get(), false);
    shop_widgets::SetActive(effectObj, false);
    shop_widgets::SetActive(effectObjFront, false);
    SetText(lblTitle, LocalizedString::GetString("6706"));
    SetText(lblStage, LocalizedString::GetString("6708"));
    SetText(lblCoin, LocalizedString::GetString("6709"));
    SetText(lblBank, LocalizedString::GetString("6710"));
    SetText(lblDesc, LocalizedString::GetString("6707"));
    SetText(lblContinue, LocalizedString::GetString("6711"));
    SetSpineAnimation();
}

// Moves the title bar up on tall views. It works once per popup object, since isAnchor is set
// before any of the early returns.
void PiggyBankHelpPopup::updateAnchor() {
    if (isAnchor) return;
    isAnchor = true;
    UIManager* views = UIManager::PeekInstance();
    // Without a UIManager the half height counts as 0, which takes the return below and keeps the
    // positions from Build.
    const float half = views ? static_cast<float>(views->GetFullHeight()) / 2.0f : 0.0f;
    if (half <= kDesignHalfHeight) return;
    // The 63-unit gap to the top edge grows with the height. A full height of 1400 gives half 700
    // and y = 700 - 700 / 600 * 63 = 626.5; at exactly 600 the formula yields 537, so there is no
    // jump at the limit.
    const float y = half - half / kDesignHalfHeight * 63.0f;
    if (engine::GameObject* back = bg.get()) {
        engine::Vector3 at = back->localPosition();
        at.y = y;
        back->SetLocalPosition(at);
    }
    // The title gets the same y as its background, as in Build, so the two stay together.
    if (eui::Label* title = lblTitle.get()) {
        engine::Vector3 at = title->gameObject()->localPosition();
        at.y = y;
        title->gameObject()->SetLocalPosition(at);
    }
}

void PiggyBankHelpPopup::SetSpineAnimation() {
    engine::GameObject* anchor = gameObject()->Find("spinePos");
    if (!anchor) return;
    // The handlers are added only when the spine is loaded. Adding them at each Show would run
    // HandleEvent and OnCompleteAni several times per animation.
    if (!_spine) {
        _spine = engine::Ref<engine::GameObject>(shop_widgets::LoadSpine(kSpineName, anchor));
        if (auto* skeleton = _spine ? _spine->GetComponent<engine::anim::SkeletonAnimation>() : nullptr) {
            // The handlers live in the skeleton's state, so they hold a reference and test it at
            // each call instead of capturing this.
            const engine::Ref<PiggyBankHelpPopup> self(this);
            skeleton->state().EventFired.Add(
                [self](engine::anim::TrackEntry&, const engine::anim::AnimationEventData& e) {
                    if (PiggyBankHelpPopup* help = self.get()) help->HandleEvent(e.name);
                });
            skeleton->state().Complete.Add([self](engine::anim::TrackEntry&) {
                if (PiggyBankHelpPopup* help = self.get()) help->OnCompleteAni();
            });
        }
    }
    engine::GameObject* spine = _spine.get();
    if (!spine) {
        // Without the animation its events never come: every line shows and a tap closes.
        for (const auto& label : {lblStage, lblCoin, lblBank})
            shop_widgets::SetWidgetActive(label.get(), true);
        OnCompleteAni();
        return;
    }
    RenderQueueModifier::SetSortingOrder(spine, 5);
    spine->SetLocalPosition({-18.0f, 0.0f, 0.0f});
    if (auto* skeleton = spine->GetComponent<engine::anim::SkeletonAnimation>()) {
        // A reused skeleton still stands in the last frame of its previous run; the setup pose
        // clears that before "start" plays again, once and without looping.
        skeleton->skeleton().SetToSetupPose();
        skeleton->state().SetAnimation(0, "start", false);
    }
}

// Reveals one line per event; names other than these three are ignored.
void PiggyBankHelpPopup::HandleEvent(const std::string& name) {
    if (name == "event01") {
        shop_widgets::SetWidgetActive(lblStage.get(), true);
    } else if (name == "event02") {
        shop_widgets::SetWidgetActive(lblCoin.get(), true);
    } else if (name == "event03") {
        shop_widgets::SetWidgetActive(lblBank.get(), true);
        EffectManager* effects = EffectManager::GetInstance();
        // Each light is created at the first "event03" and kept. If creation fails the reference
        // stays empty and the next run tries again.
        if (!effectObj)
            if (EffectControl* light = effects->PlayEffectLocalPos(EffectType::fx_Inform_Piggy_light_01,
                                                                   gameObject(), kLightAt, "UI", 0, false))
                effectObj = engine::Ref<engine::GameObject>(light->gameObject());
        // Order 6 puts this light in front of the spine, which has 5, while the first one with 0
        // lies behind it.
        if (!effectObjFront)
            if (EffectControl* front = effects->PlayEffectLocalPos(EffectType::fx_Inform_Piggy_light_02,
                                                                   gameObject(), kLightAt, "UI", 6, false))
                effectObjFront = engine::Ref<engine::GameObject>(front->gameObject());
        // Needed for reused lights, which Show switched off.
        shop_widgets::SetActive(effectObj, true);
        shop_widgets::SetActive(effectObjFront, true);
    }
}

void PiggyBankHelpPopup::OnCompleteAni() {
    shop_widgets::SetWidgetActive(lblContinue.get(), true);
    isButton = true;
}

void PiggyBankHelpPopup::OnClickClose() {
    if (!isButton) return;
    // Shut at once, so a second tap during the hide does not call HidePanel again.
    isButton = false;
    UIManager::GetInstance()->HidePanel(UI_VIEW::PiggyBankHelpPopup);
}

// Waits for the end of the hide before opening the other popup, so the two do not overlap.
void PiggyBankHelpPopup::OnCompleteHideAction() {
    UIPnlView::OnCompleteHideAction();
    UIManager::GetInstance()->ShowPanel(UI_VIEW::PiggyBankPopup);
}

engine::GameObject* PiggyBankHelpPopup::Build(engine::GameObject* parent) {
    using engine::Vector3;
    using popup_template::AddLabel;
    engine::GameObject* root = popup_template::MakeRoot(kTemplateName, parent);
    root->AddComponent<PiggyBankHelpPopup>();
    // The close button lies over the whole popup: a tap anywhere closes it once allowed.
    popup_template::AddButton(root, "btnClose", Vector3::Zero(), 720, 1280, nullptr);
    // The background and the title share y 537, the value updateAnchor reproduces at its height
    // limit.
    popup_template::AddSprite(root, "bg", Vector3(0.0f, 537.0f, 0.0f), 640, 120, 1);
    AddLabel(root, "Title", Vector3(0.0f, 537.0f, 0.0f), 460, 60, 36);
    engine::GameObject::Create("spinePos", root)->SetLocalPosition(Vector3(0.0f, 100.0f, 0.0f));
    engine::GameObject* lines = engine::GameObject::Create("Label", root);
    AddLabel(lines, "lblDesc", Vector3(0.0f, 380.0f, 0.0f), 560, 60, 24);
    AddLabel(lines, "lblStage", Vector3(-180.0f, -200.0f, 0.0f), 200, 60, 22);
    AddLabel(lines, "lblCoin", Vector3(0.0f, -200.0f, 0.0f), 200, 60, 22);
    AddLabel(lines, "lblBank", Vector3(180.0f, -200.0f, 0.0f), 200, 60, 22);
    AddLabel(lines, "lblContinue", Vector3(0.0f, -450.0f, 0.0f), 400, 40, 22);
    popup_template::AddShowHideTweens(root);
    return root;
}
