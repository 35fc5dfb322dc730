#pragma once

#include <limits>
#include <optional>
#include <string>

#include "core/SideTooltipInfo.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine::anim {
class Animator;
class MeshRenderer;
class SkeletonAnimation;
}  // namespace engine::anim
namespace engine::ui {
class BoxCollider;
class Button;
class Label;
class Sprite;
}  // namespace engine::ui

// The HUD's side tooltip: a hint bubble with the tooltip character that some stages show during
// play. Its stage record (text, visible time, waiting interval, count) comes from the tuning
// table "side_tooltip". Only seconds of play in Started with no popup over the in-game scene
// count towards the wait; the bubble shows at most the record's count of times over the node's
// life (the count never resets), and a tap on it closes it on the next frame.
//
// Children (BuildTemplate): "Pos" (the visible part) with "CharPos" (the character's holder) and
// "BG" holding "spBackground" (the bubble, its button and tap area) and "lblTooltip".
class IngameSideTooltipNode : public engine::Component {
public:
    static constexpr const char* kObjectName = "IngameSideTooltipNode";
    static constexpr const char* kAnimationIdle = "idle_1";
    // The animator's slide states and triggers.
    static constexpr const char* kTriggerStart = "Start";
    static constexpr const char* kTriggerEnd = "End";

    static IngameSideTooltipNode* BuildTemplate(engine::GameObject* parent);

    // Binds the children; the bubble's button closes it early.
    void AutoSetting();
    // Stage set-up with the stage's record, or none (the node hides for the stage).
    void SetTooltip(std::optional<SideTooltipInfo> info);
    void Update() override;
    void ShowTooltip();
    void EndTooltip();
    void ResetTime(const SideTooltipInfo& info);
    // Loads the character under "Pos/CharPos" once.
    void LoadSpine();
    // While the bubble is up, it closes on the next frame.
    void OnClickSkip();
    // The slide-out's completion: the bubble is down and the next wait starts.
    void OnFinished();

    bool IsShowing() const { return _bShow; }
    int showCount() const { return _nSideTooltipCount; }
    bool IsBubbleVisible() const;
    std::string text() const;
    const engine::anim::SkeletonAnimation* character() const { return _spineChar.get(); }

private:
    int _nSideTooltipMaxCount = 0;
    int _nSideTooltipCount = 0;
    float _vIsibleTime = 0.0f;
    float _checkTime = std::numeric_limits<float>::max();
    bool _bShow = false;
    engine::Ref<engine::ui::Label> _lblText;
    engine::Ref<engine::anim::Animator> _animator;
    engine::Ref<engine::GameObject> _posChar;
    engine::Ref<engine::GameObject> _pos;
    engine::Ref<engine::ui::Sprite> _spTexture;
    engine::Ref<engine::ui::Button> _btnSkip;
    engine::Ref<engine::ui::BoxCollider> _box;
    std::optional<SideTooltipInfo> _tipInfo;
    engine::Ref<engine::anim::SkeletonAnimation> _spineChar;
    engine::Ref<engine::anim::MeshRenderer> _renderer;
    std::string _animation_idle = kAnimationIdle;
};
