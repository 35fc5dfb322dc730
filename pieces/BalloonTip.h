#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "pieces/CandyType.h"

namespace engine::anim {
class MeshRenderer;
class SkeletonAnimation;
}  // namespace engine::anim

// The speech balloon that pops up over a character piece now and then: hidden for 10 s
// (`Wating`), then, while the stage is being played, up for 3 s (`Idle`) when a draw allows it
// and no other balloon of its family is up; parked (`End`) while its piece is frozen or leaving,
// until StartIdleAni. The balloon is the skeletal object "ingame_bubbleword" under the piece.
// A family (the rescue characters', the cat's) supplies its skin, its draw rule, the world x
// from which the balloon is mirrored and its shared "one is up" flag.
class BalloonTip : public engine::Component {
public:
    enum class TipState : int { Wating = 0, Start = 1, Idle = 2, End = 3 };

    static constexpr float _delayTIme = 10.0f;
    static constexpr float _showTIme = 3.0f;
    static constexpr const char* kSpineName = "ingame_bubbleword";
    static constexpr const char* kAnimationStart = "start";
    static constexpr const char* kAnimationIdle = "idle";
    static constexpr const char* kAnimationEnd = "end";
    // The lowest sorting order the balloon is drawn at.
    static constexpr int kMinSortingOrder = 20;

    // Loads the balloon under the piece and hides it; the kind is not used.
    void Init(CandyType kind);
    // From End only: wait 10 s before the next try.
    void StartIdleAni();
    // Hides a balloon that is up (playing "end") and parks it in End.
    void EndAni();
    // The balloon's sorting order, never below 20.
    void SetDepth(int sortingOrder);

    void Update() override;

    TipState state() const { return _state; }
    float nowTime() const { return _nowTime; }
    int failCount() const { return _failCount; }
    // Whether the balloon is shown (up or playing its end).
    bool IsShown() const;
    engine::anim::SkeletonAnimation* skeleton() const { return _skeletonAnimation.get(); }
    engine::anim::MeshRenderer* renderer() const { return _render.get(); }

protected:
    // Whether this balloon is the one up.
    bool IsUp() const { return _state == TipState::Idle; }
    // The family's skin of the balloon.
    virtual const char* SkinName() const = 0;
    // Whether a draw from 0 to 99 shows the balloon after failCount failed draws.
    virtual bool DrawShows(int draw, int failCount) const = 0;
    // The world x from which the balloon is mirrored.
    virtual float MirrorWorldX() const = 0;
    // The family's "one balloon is up" flag.
    virtual bool& SharedShow() const = 0;

private:
    void TryShow();

    engine::Ref<engine::anim::SkeletonAnimation> _skeletonAnimation;
    engine::Ref<engine::anim::MeshRenderer> _render;
    TipState _state = TipState::Wating;
    float _nowTime = _delayTIme;
    int _failCount = 0;
};
