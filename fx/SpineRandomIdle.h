#pragma once

#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Component.h"

// Keeps a piece's idle varied: its skeletal animation switches among idle variants, to a
// neighbouring variant at the first completed loop 3 to 5 seconds (real time) after the last
// change. The owner subscribes OnEndedIdle to the skeletal animation's completion event and
// calls SetIdle whenever the piece returns to idle.
class SpineRandomIdle : public engine::Component {
public:
    static constexpr float _randomMin = 3.0f;
    static constexpr float _randomMax = 5.0f;

    void Awake() override;

    // The base idle name and its variants; finds the skeletal animation again.
    void Init(std::string idle, std::vector<std::string> arrIdle);
    // Plays the next variant on track 0, looped, and schedules the next change.
    void SetIdle();
    // Completion handler: after the change time, an idle that completes gives way to the next
    // variant; any completion then schedules the next change.
    void OnEndedIdle(engine::anim::TrackEntry& trackEntry);
    // Whether the animation playing on the track is an idle.
    bool IsIdle(const engine::anim::AnimationState& state, int trackIndex) const;
    // The next variant: a random one of the first three at the first call, afterwards one step
    // up or down (wrapping). The base idle name when there are no variants.
    std::string GetIdle();

    engine::anim::SkeletonAnimation* skeletonAnimation() const { return _skeletonAnimation.get(); }
    int idleIndex() const { return _idleIndex; }
    float timeChangeIdle() const { return _timeChangeIdle; }

private:
    void FindSkeleton();
    bool IsIdleName(const std::string& name) const;

    engine::Ref<engine::anim::SkeletonAnimation> _skeletonAnimation;
    std::string _animationName_idle;
    std::vector<std::string> _arrIdleName;
    float _timeChangeIdle = 0.0f;
    int _idleIndex = -1;
};
