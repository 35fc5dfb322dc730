/*
 * Shows one localized line in a bubble beside a character whose animation follows the requested
 * mood, and hides the view on a tap. AutoSetting binds the tree that Build makes and turns the
 * root into a single large button. OpenLocalizedID records the request and passes it to
 * DisplayTextPanel, which fills the label and loads the character the first time it is needed.
 */
#include "ingame_ui/IngameTextPopup.h"

#include "board/IngameObjectFileName.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "fx/FxPool.h"
#include "ingame_ui/IngameTutorialPopup.h"
#include "ui/LocalizedString.h"
#include "ui/UIManager.h"
#include "ui/UI_VIEW.h"

// The child names are the paths AutoSetting looks up. CharPos hangs from the root and not from
// Pos, so moving the bubble leaves the character in place.
engine::GameObject* IngameTextPopup::Build(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create(kTemplateName, parent);
    root->AddComponent<engine::ui::Panel>();
    engine::GameObject* pos = engine::GameObject::Create("Pos", root);
    pos->SetLocalPosition({60.0f, -200.0f, 0.0f});
    auto* background = engine::GameObject::Create("background", pos)->AddComponent<engine::ui::Sprite>();
    background->spriteName = "tutorial_text_bg";
    background->SetDimensions(520, 160);
    auto* label = engine::GameObject::Create("lblText", pos)->AddComponent<engine::ui::Label>();
    label->SetDimensions(460, 120);
    label->SetFontSize(24);
    label->SetColor(engine::Color::Black());
    label->depth = 1;
    engine::GameObject::Create("CharPos", root)->SetLocalPosition({-250.0f, -200.0f, 0.0f});
    root->AddComponent<IngameTextPopup>();
    return root;
}

// Can run again on the same object: the widget, collider and button are added only where they are
// absent, and the click list is emptied first so that one tap does not run several handlers.
void IngameTextPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::IngameTextPopup;
    engine::GameObject* root = gameObject();
    _spPopupBackground = root->Find("Pos/background");
    if (engine::GameObject* label = root->Find("Pos/lblText"))
        _lblText = label->GetComponent<engine::ui::Label>();
    _posChar = root->Find("CharPos");
    // The whole view takes the tap that closes it.
    if (!root->GetComponent<engine::ui::Widget>())
        root->AddComponent<engine::ui::Widget>()->SetDimensions(720, 1280);
    if (!root->GetComponent<engine::ui::BoxCollider>()) root->AddComponent<engine::ui::BoxCollider>();
    engine::ui::Button* button = root->GetComponent<engine::ui::Button>();
    if (!button) button = root->AddComponent<engine::ui::Button>();
    button->onClick.clear();
    // The handler holds a Ref and tests it at the tap, so it does nothing once the popup is gone.
    button->AddOnClick([handle = engine::Ref<IngameTextPopup>(this)] {
        if (IngameTextPopup* popup = handle.get()) popup->OnClick();
    });
}

// Switches the label off so that DisplayTextPanel switches it on afresh, even when a text is
// already up. The id and mood read back by textId and emotion are stored here only; a direct call
// of DisplayTextPanel leaves them as they were.
void IngameTextPopup::OpenLocalizedID(const std::string& textId, TutoEmotion tutoEmotion) {
    if (engine::ui::Label* label = _lblText.get()) label->gameObject()->SetActive(false);
    _text = textId;
    _tutoEmotion = tutoEmotion;
    DisplayTextPanel(textId, tutoEmotion);
}

void IngameTextPopup::DisplayTextPanel(const std::string& textId, TutoEmotion tutoEmotion) {
    if (engine::ui::Label* label = _lblText.get()) {
        label->gameObject()->SetActive(true);
        // An empty id keeps the text the label already has.
        if (!textId.empty()) label->SetText(LocalizedString::GetString(textId));
    }
    // The bubble has the three idle moods only.
    const char* animation = tutoEmotion == TutoEmotion::TutoEmotion_StartOneStage
                                ? nullptr
                                : IngameTutorialPopup::EmotionAnimation(tutoEmotion);
    // The character is loaded once and kept. If loading fails the reference stays null, the text
    // still shows, and the next call tries again.
    if (!_spineCat && _posChar) {
        engine::GameObject* object =
            FxPool::LoadSpineObject(IngameObjectFileName::cIngamePopupChar, _posChar.get());
        _spineCat = object ? object->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
        if (auto* renderer = object ? object->GetComponent<engine::anim::MeshRenderer>() : nullptr)
            renderer->sortingLayerName = std::string(engine::ui::Panel::kUiLayer);
    }
    engine::anim::SkeletonAnimation* cat = _spineCat.get();
    if (!cat) return;
    // Set on every call and not just at loading, because the root panel's order may differ from
    // one show to the next. Without a root panel the order is 1.
    if (auto* renderer = cat->gameObject()->GetComponent<engine::anim::MeshRenderer>())
        renderer->sortingOrder = (rootPanel ? rootPanel->sortingOrder : 0) + 1;
    if (animation) {
        cat->state().SetAnimation(0, animation, true);
        cat->gameObject()->SetActive(true);
    } else {
        // A mood without an animation hides the character but keeps it loaded for the next call.
        cat->gameObject()->SetActive(false);
    }
}

void IngameTextPopup::OnClick() {
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::IngameTextPopup);
}
