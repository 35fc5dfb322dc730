/*
 * Shows a notice with an animated skeleton, a text and one button that closes it. AutoSetting
 * finds the parts, and Show writes the texts, creates the skeleton if there is none yet and starts
 * the effect if none is running. Skeleton and effect stay referenced between shows, so Show has to
 * cope with objects left from the previous time.
 */
#include "popups/StartItemOpenAlarmPopup.h"

#include "content/ResourceLoaderManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "fx/EffectManager.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

void StartItemOpenAlarmPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::StartItemOpenAlarmPopup;
    spinePos = engine::Ref<engine::GameObject>(gameObject()->Find("Pos/SpinePos"));
    const auto label = [this](const char* path) {
        engine::GameObject* o = gameObject()->Find(path);
        return engine::Ref<eui::Label>(o ? o->GetComponent<eui::Label>() : nullptr);
    };
    lblText = label("Pos/TextPopup/lblText");
    lblButton = label("Pos/TextPopup/btnClick/lblButton");
    if (engine::GameObject* button = gameObject()->Find("Pos/TextPopup/btnClick"))
        btnClick = engine::Ref<eui::Button>(button->GetComponent<eui::Button>());
    if (eui::Button* ok = btnClick.get())
        ok->AddOnClick([self = engine::Ref<StartItemOpenAlarmPopup>(this)] {
            if (StartItemOpenAlarmPopup* view = self.get()) view->OnClickOK();
        });
}

void StartItemOpenAlarmPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    if (eui::Label* text = lblText.get()) text->SetText(LocalizedString::GetString("1321"));
    if (eui::Label* button = lblButton.get()) button->SetText(LocalizedString::GetString("1322"));
    // A failed load leaves _spine empty, so the next Show tries again; a successful one is reused
    // from then on.
    if (!_spine && spinePos)
        if (engine::GameObject* made =
                ResourceLoaderManager::GetInstance()->LoadSpineObject("popup_sidetooltip", spinePos.get())) {
            // The idle animation loops on track 0 and is started only here, when the skeleton is
            // made.
            if (auto* skeleton = made->GetComponent<engine::anim::SkeletonAnimation>())
                skeleton->state().SetAnimation(0, "idle_1", true);
            _spine = engine::Ref<engine::GameObject>(made);
        }
    // The order is taken anew at each show, one above the highest in use, and is applied to a
    // reused skeleton as well, since the panel may now stand at another depth.
    const int order = GetHighSortingOrder() + 1;
    if (engine::GameObject* spine = _spine.get()) RenderQueueModifier::SetSortingOrder(spine, order);
    // The effect plays again only once the previous one has ended (an ended effect is gone or
    // back in its pool, switched off).
    const EffectControl* live = _effect.get();
    if (!live || !live->gameObject()->activeInHierarchy()) {
        _effect = engine::Ref<EffectControl>(EffectManager::GetInstance()->PlayEffectLocalPos(
            EffectType::fx_start_item_selection, gameObject(), engine::Vector3(0.0f, 0.0f, -1.0f),
            rootPanel ? rootPanel->sortingLayerName : std::string(), rootPanel ? rootPanel->sortingOrder : 0,
            true));
        // Only a newly started effect receives the order; one that is still running keeps the
        // order it was given.
        if (EffectControl* effect = _effect.get())
            RenderQueueModifier::SetSortingOrder(effect->gameObject(), order);
    }
}

void StartItemOpenAlarmPopup::OnClickOK() {
    UIManager::GetInstance()->HidePanel(UI_VIEW::StartItemOpenAlarmPopup);
}

engine::GameObject* StartItemOpenAlarmPopup::Build(engine::GameObject* parent) {
    using popup_template::AddLabel;
    // No show or hide tweens are added to this tree. StartPopup accordingly opens the view with
    // both animations switched off.
    engine::GameObject* root = popup_template::MakeRoot("StartItemOpenAlarmPopup", parent);
    root->AddComponent<StartItemOpenAlarmPopup>();
    engine::GameObject* pos = engine::GameObject::Create("Pos", root);
    engine::GameObject* spine = engine::GameObject::Create("SpinePos", pos);
    spine->SetLocalPosition(engine::Vector3(-180.0f, 60.0f, 0.0f));
    engine::GameObject* text = engine::GameObject::Create("TextPopup", pos);
    popup_template::AddSprite(text, "imgTextBg", engine::Vector3::Zero(), 520, 260, 1);
    AddLabel(text, "lblText", engine::Vector3(40.0f, 40.0f, 0.0f), 420, 120, 26);
    // The last argument names the label made inside the button, which AutoSetting then finds at
    // "btnClick/lblButton".
    popup_template::AddButton(text, "btnClick", engine::Vector3(40.0f, -80.0f, 0.0f), 220, 80, "lblButton");
    return root;
}
