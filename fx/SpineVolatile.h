#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"

// A one-shot skeletal animation. Create takes the skeletal object of the given pool key
// (FxPool) under this component's object and plays an animation, looped; the show ends when
// an animation completes (any, or the one named in AddEndAnimationCollback) or, with
// SetDuration above 0, after that many seconds of game time. At the end the callback runs, the
// skeletal object goes back to its pool, the shadow (if any) is released and this component's
// own object is destroyed. An end that comes while the stage is paused waits for the pause to
// be over.
class SpineVolatile : public engine::Component {
public:
    using Callback = std::function<void()>;

    // Sorting order given to the skeletal object's renderer by Create.
    static constexpr int kSortingOrder = 62;

    // Whether the stage is paused now; the stage controller plugs this in (unset: never).
    static void SetPauseQuery(std::function<bool()> isPaused);

    // Takes the skeletal object of spineName from its pool and plays animationName on track 0,
    // looped. Plays nothing when the pool gives no object or the object has no skeletal
    // animation.
    void Create(const std::string& spineName, std::string_view animationName);
    // Above 0: the show ends after duration seconds of game time instead of at a completion;
    // below 0: it ends now; 0: it ends at the completion of the animation.
    void SetDuration(float duration);
    // The skeleton's skin; an empty name changes nothing.
    void SetSkin(std::string_view skinName);
    void PlayAni(std::string_view aniName, int index = 0, bool loop = false, float timeScale = 1.0f);
    // Queues an animation after the current entry of the track, with no extra delay.
    void AddAnimation(int index, std::string_view animationName, bool loop, float timeScale = 1.0f);
    // The callback run at the end, and the animation whose completion ends the show (the
    // empty name: any completion).
    void AddEndAnimationCollback(int index, Callback del, std::string finishAniName = {});
    void SetDepth(int sortingOrder);
    void SetLayer(const std::string& layer);
    // The piece shadow to release together with the show: the release operation of the
    // shadow, run once at the end.
    void SetShadow(Callback shadowRelease);

    engine::anim::SkeletonAnimation* skeletonAnimation() const { return _skeletonAnimation.get(); }
    engine::anim::MeshRenderer* meshRenderer() const { return _meshRender.get(); }
    const std::string& fileName() const { return _fileName; }
    float duration() const { return _duration; }

    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void OnEndedAnimation(engine::anim::TrackEntry& trackEntry);
    void OnTimerEndedAnimation();
    engine::Routine EndAfterPause();

    std::string _fileName;
    engine::Ref<engine::GameObject> spineObject_;
    engine::Ref<engine::anim::SkeletonAnimation> _skeletonAnimation;
    engine::Ref<engine::anim::MeshRenderer> _meshRender;
    Callback _shadowCandy;
    Callback _ccEndAnimationCallback;
    int _index = 0;
    std::string _finishAnmiationName;
    float _duration = 0.0f;
    uint64_t subscription_ = 0;  // 0: not subscribed
    uint64_t timer_ = 0;
    bool ended_ = false;
    bool waitingForResume_ = false;
};
