/*
 * Builds and runs a text bubble that slides in from the left with an animated character beside it.
 * BuildTemplate makes the object tree, and AutoSetting finds its parts again by path, so the child
 * names in the two must match. SetLimitNode then fills in the text and loads the character, and
 * ShowLimitText starts the slide and, after a delay, the character's idle animation. AutoSetting
 * has to come first, because the other steps skip any part whose reference is not set.
 */
#include "ingame_ui/IngameWarningLimitNode.h"

#include "board/IngameObjectFileName.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenPosition.h"
#include "fx/FxPool.h"
#include "ui/LocalizedString.h"

using engine::GameObject;

IngameWarningLimitNode* IngameWarningLimitNode::BuildTemplate(GameObject* parent) {
    GameObject* root = GameObject::Create(kObjectName, parent);
    GameObject* pos = GameObject::Create("Pos", root);
    auto* slide = pos->AddComponent<engine::ui::TweenPosition>();
    slide->from = {-420.0f, 0.0f, 0.0f};
    slide->to = {0.0f, 0.0f, 0.0f};
    slide->duration = 0.3f;
    // Kept from playing until ShowLimitText enables it.
    slide->SetEnabled(false);
    // Unseen until it slides in.
    pos->SetLocalPosition(slide->from);
    pos->SetActive(false);
    auto* background = GameObject::Create("spBackground", pos)->AddComponent<engine::ui::Sprite>();
    background->atlas = "ingame_ui";
    background->spriteName = "tooltip_bg";
    background->SetDimensions(300, 70);
    auto* label = GameObject::Create("lblTooltip", pos)->AddComponent<engine::ui::Label>();
    label->SetDimensions(270, 56);
    label->SetFontSize(22);
    label->SetColor(engine::Color::Black());
    GameObject::Create("charPos", pos)->SetLocalPosition({-180.0f, 0.0f, 0.0f});
    // Added last, so the whole tree exists by the time the component is attached.
    return root->AddComponent<IngameWarningLimitNode>();
}

void IngameWarningLimitNode::AutoSetting() {
    GameObject* root = gameObject();
    if (GameObject* label = root->Find("Pos/lblTooltip")) _lblText = label->GetComponent<engine::ui::Label>();
    if (GameObject* background = root->Find("Pos/spBackground"))
        _spBackground = background->GetComponent<engine::ui::Sprite>();
    if (GameObject* pos = root->Find("Pos")) _tweenPosition = pos->GetComponent<engine::ui::TweenPosition>();
    _charPos = root->Find("Pos/charPos");
}

void IngameWarningLimitNode::SetLimitNode() {
    if (engine::ui::Label* label = _lblText.get()) {
        // The text is set before its printed size is read for the width. A text 200 wide gives a
        // bubble of 240, which leaves 20 on each side if the label is centred.
        label->SetText(LocalizedString::GetString(kTextId));
        // The bubble fits the text.
        if (engine::ui::Sprite* background = _spBackground.get())
            background->SetWidth(static_cast<int>(label->printedSize().x) + 40);
    }
    GameObject* anchor = _charPos.get();
    // A second call refreshes the text but does not load a second character.
    if (!anchor || anchor->childCount() > 0) return;
    GameObject* object = FxPool::LoadSpineObject(IngameObjectFileName::cIngamePopupChar, anchor);
    auto* spine = object ? object->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
    if (!spine) return;
    _spineChar = spine;
    if (auto* renderer = object->GetComponent<engine::anim::MeshRenderer>()) {
        const engine::ui::Panel* panel = engine::ui::Panel::Find(anchor);
        // Draws the character one step above the panel that holds it, or at order 1 when there is
        // no panel.
        renderer->sortingOrder = (panel ? panel->sortingOrder : 0) + 1;
    }
}

void IngameWarningLimitNode::ShowLimitText() {
    engine::ui::TweenPosition* slide = _tweenPosition.get();
    if (slide) {
        // Showing the node again would otherwise add a second handler and call OnFinished twice.
        slide->ClearOnFinished();
        // The handle is checked when the slide ends, so a node destroyed in the meantime is not
        // called.
        slide->AddOnFinished([handle = engine::Ref<IngameWarningLimitNode>(this)] {
            if (IngameWarningLimitNode* node = handle.get()) node->OnFinished();
        });
        // The template leaves this object inactive, so it is switched on before the slide is
        // rewound and played.
        slide->gameObject()->SetActive(true);
        slide->SetEnabled(true);
        slide->ResetToBeginning();
        slide->PlayForward();
    }
    // Scheduled even when there is no slide; without a loaded character OnSpineStart does nothing.
    Invoke(kSpineStartDelay, [this] { OnSpineStart(); });
}

void IngameWarningLimitNode::OnSpineStart() {
    if (engine::anim::SkeletonAnimation* spine = _spineChar.get())
        spine->state().SetAnimation(0, kAnimationIdle, true);
}

std::string IngameWarningLimitNode::text() const {
    const engine::ui::Label* label = _lblText.get();
    return label ? label->text() : std::string();
}
