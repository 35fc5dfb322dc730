/*
 * Draws a two-sided scale whose ropes, basket and counts are posed from outside. Build makes the
 * child tree and Awake finds the same children again by path, so the names in the two must stay in
 * step. After that, Update copies the public size and alpha fields onto the widgets each frame,
 * while the count texts are set directly.
 */
#include "ingame_ui/TutorialBalance.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

using engine::GameObject;

TutorialBalance* TutorialBalance::Build(GameObject* parent) {
    GameObject* root = GameObject::Create(kObjectName, parent);
    for (const char* side : {"leftRope", "rightRope"}) {
        GameObject* rope = GameObject::Create(side, root);
        rope->SetLocalPosition({side[0] == 'l' ? -80.0f : 80.0f, 120.0f, 0.0f});
        auto* line = rope->AddComponent<engine::ui::Sprite>();
        line->spriteName = "balance_rope";
        line->pivot = engine::ui::Pivot::Top;
        line->SetDimensions(6, 80);
        GameObject* basket = GameObject::Create("Sprite", rope);
        basket->SetLocalPosition({0.0f, -90.0f, 0.0f});
        auto* plate = basket->AddComponent<engine::ui::Sprite>();
        plate->spriteName = "balance_basket";
        plate->SetDimensions(90, 40);
        plate->depth = 1;
        auto* count = GameObject::Create("Label", basket)->AddComponent<engine::ui::Label>();
        count->SetDimensions(60, 30);
        count->depth = 2;
    }
    // Added last, so that the children exist by the time Awake looks them up.
    return root->AddComponent<TutorialBalance>();
}

void TutorialBalance::Awake() {
    GameObject* root = gameObject();
    if (GameObject* label = root->Find("leftRope/Sprite/Label"))
        _lblLeftCount = label->GetComponent<engine::ui::Label>();
    if (GameObject* label = root->Find("rightRope/Sprite/Label"))
        _lblRightCount = label->GetComponent<engine::ui::Label>();
    if (GameObject* rope = root->Find("leftRope")) _spLeftRope = rope->GetComponent<engine::ui::Sprite>();
    if (GameObject* rope = root->Find("rightRope")) _spRightRope = rope->GetComponent<engine::ui::Sprite>();
    if (GameObject* basket = root->Find("leftRope/Sprite"))
        _spLeftBasket = basket->GetComponent<engine::ui::Sprite>();
    Tint(0.0f);
}

void TutorialBalance::Update() {
    // The three values apply together: one that is still negative leaves both heights and the tint
    // as they were.
    if (_leftSize < 0.0f || _rightSize < 0.0f || _alpha < 0.0f || !_spLeftRope || !_spRightRope) return;
    // The cast drops the fraction, so 79.9 gives a height of 79.
    _spLeftRope->SetHeight(static_cast<int>(_leftSize));
    _spRightRope->SetHeight(static_cast<int>(_rightSize));
    Tint(_alpha);
}

void TutorialBalance::SetLeftCount(const std::string& text) {
    if (engine::ui::Label* label = _lblLeftCount.get()) label->SetText(text);
}

void TutorialBalance::SetRightCount(const std::string& text) {
    if (engine::ui::Label* label = _lblRightCount.get()) label->SetText(text);
}

// Sets the whole colour, not just the alpha, so any other tint on these widgets turns white. Parts
// that Awake did not find are skipped.
void TutorialBalance::Tint(float alpha) {
    const engine::Color color{1.0f, 1.0f, 1.0f, alpha};
    for (engine::ui::Widget* widget : {static_cast<engine::ui::Widget*>(_spLeftRope.get()),
                                       static_cast<engine::ui::Widget*>(_spRightRope.get()),
                                       static_cast<engine::ui::Widget*>(_spLeftBasket.get()),
                                       static_cast<engine::ui::Widget*>(_lblLeftCount.get()),
                                       static_cast<engine::ui::Widget*>(_lblRightCount.get())})
        if (widget) widget->SetColor(color);
}
