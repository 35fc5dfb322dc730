#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine::anim {
class SkeletonAnimation;
}
namespace engine::ui {
class Label;
class Sprite;
class TweenPosition;
}  // namespace engine::ui

// The HUD's low-moves tooltip: a speech bubble (text "4") with the tooltip character
// ("popup_sidetooltip") that slides in when ShowLimitText is called. Nothing in the game calls
// it yet; the layout keeps it ready.
//
// Children (BuildTemplate), under "Pos" (the slide): "lblTooltip", "spBackground", "charPos".
class IngameWarningLimitNode : public engine::Component {
public:
    static constexpr const char* kObjectName = "IngameWarningLimitNode";
    static constexpr const char* kAnimationIdle = "idle_1";
    static constexpr const char* kTextId = "4";
    // The character starts its idle this long after the slide begins.
    static constexpr float kSpineStartDelay = 0.5f;

    static IngameWarningLimitNode* BuildTemplate(engine::GameObject* parent);

    void AutoSetting();
    // Stage set-up: the bubble text, and the character loaded once under "charPos".
    void SetLimitNode();
    // Slides the bubble in; the character's idle starts kSpineStartDelay later.
    void ShowLimitText();
    void OnSpineStart();
    void OnFinished() {}

    const engine::anim::SkeletonAnimation* character() const { return _spineChar.get(); }
    std::string text() const;

private:
    engine::Ref<engine::ui::Label> _lblText;
    engine::Ref<engine::ui::Sprite> _spBackground;
    engine::Ref<engine::ui::TweenPosition> _tweenPosition;
    engine::Ref<engine::GameObject> _charPos;
    engine::Ref<engine::anim::SkeletonAnimation> _spineChar;
};
