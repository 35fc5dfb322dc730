/*
 * Builds a small text bubble in code and runs it as a view: a body that pops in, a line of
 * localized text and a tap that closes it. Build makes the tree, AutoSetting finds its parts again
 * by name and wires the tap, and OnEnable restarts the pop through the references kept there.
 * Renaming a child in Build therefore means changing the lookup too.
 */
#include "ingame_ui/IngameNotSlidTouchPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenScale.h"
#include "ui/LocalizedString.h"
#include "ui/UIManager.h"
#include "ui/UI_VIEW.h"

engine::GameObject* IngameNotSlidTouchPopup::Build(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create(kTemplateName, parent);
    root->AddComponent<engine::ui::Panel>();
    engine::GameObject* pos = engine::GameObject::Create("Pos", root);
    pos->SetLocalPosition({0.0f, -380.0f, 0.0f});
    // The body grows from 60% to full size, so its 420 by 90 sprite starts at 252 by 54. The tween
    // is left switched off here because OnEnable rewinds and starts it.
    auto* pop = pos->AddComponent<engine::ui::TweenScale>();
    pop->from = {0.6f, 0.6f, 1.0f};
    pop->to = engine::Vector3::One();
    pop->duration = 0.2f;
    pop->SetEnabled(false);
    auto* body = pos->AddComponent<engine::ui::Sprite>();
    body->atlas = "ingame_ui";
    body->spriteName = "tooltip_bg";
    body->SetDimensions(420, 90);
    pos->AddComponent<engine::ui::BoxCollider>();
    pos->AddComponent<engine::ui::Button>();
    auto* label = engine::GameObject::Create("lblText", pos)->AddComponent<engine::ui::Label>();
    label->SetDimensions(380, 70);
    label->SetFontSize(26);
    label->SetColor(engine::Color::Black());
    label->depth = 1;
    // Added after the children, so they are in place whenever AutoSetting looks them up.
    root->AddComponent<IngameNotSlidTouchPopup>();
    return root;
}

UIPnlView::VIEW_OPTIONS IngameNotSlidTouchPopup::ShowOptions() {
    VIEW_OPTIONS options;
    options.isShowAnimation = false;
    options.isHideAnimation = false;
    options.isLoading = false;
    options.isBackDimmedArea = false;
    options.isPopupStyle = false;
    return options;
}

void IngameNotSlidTouchPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::IngameNotSlidTouchPopup;
    engine::GameObject* pos = gameObject()->Find("Pos");
    // Without the body both references stay empty, which OnEnable tolerates by checking each one.
    if (!pos) return;
    _tweenScale = pos->GetComponent<engine::ui::TweenScale>();
    if (engine::GameObject* label = pos->Find("lblText")) _lblDesc = label->GetComponent<engine::ui::Label>();
    if (auto* button = pos->GetComponent<engine::ui::Button>()) {
        // Clearing first keeps a repeated AutoSetting from stacking handlers that would run
        // OnClick twice for one tap.
        button->onClick.clear();
        button->AddOnClick([handle = engine::Ref<IngameNotSlidTouchPopup>(this)] {
            if (IngameNotSlidTouchPopup* popup = handle.get()) popup->OnClick();
        });
    }
}

void IngameNotSlidTouchPopup::OnEnable() {
    if (engine::ui::TweenScale* pop = _tweenScale.get()) {
        pop->ResetToBeginning();
        pop->PlayForward();
    }
    if (engine::ui::Label* label = _lblDesc.get()) label->SetText(LocalizedString::GetString(kTextId));
}

void IngameNotSlidTouchPopup::OnClick() {
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::IngameNotSlidTouchPopup);
}
