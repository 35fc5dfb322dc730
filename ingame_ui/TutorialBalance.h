#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine::ui {
class Label;
class Sprite;
}  // namespace engine::ui

// The balance scale of a tutorial demo board: two ropes, the left basket and two count labels.
// It starts fully transparent; while the board's timeline drives _leftSize, _rightSize and _alpha
// (all >= 0; -1 means not driven) the ropes take those heights and everything that alpha.
//
// Children: "leftRope" (with "Sprite", the basket, and its "Label"), "rightRope" (with
// "Sprite/Label").
class TutorialBalance : public engine::Component {
public:
    static constexpr const char* kObjectName = "TutorialBalance";

    // Makes the scale's tree under parent.
    static TutorialBalance* Build(engine::GameObject* parent);

    void Awake() override;
    void Update() override;
    void SetLeftCount(const std::string& text);
    void SetRightCount(const std::string& text);
    void SetAlpha(float alpha) { _alpha = alpha; }

    engine::ui::Sprite* leftRope() const { return _spLeftRope.get(); }
    engine::ui::Sprite* rightRope() const { return _spRightRope.get(); }
    engine::ui::Label* leftCount() const { return _lblLeftCount.get(); }
    engine::ui::Label* rightCount() const { return _lblRightCount.get(); }

    float _leftSize = -1.0f;
    float _rightSize = -1.0f;
    float _alpha = -1.0f;

private:
    void Tint(float alpha);

    engine::Ref<engine::ui::Sprite> _spLeftRope;
    engine::Ref<engine::ui::Sprite> _spRightRope;
    engine::Ref<engine::ui::Sprite> _spLeftBasket;
    engine::Ref<engine::ui::Label> _lblLeftCount;
    engine::Ref<engine::ui::Label> _lblRightCount;
};
