#pragma once

#include "engine/scene/Routine.h"
#include "pieces/Candy.h"

class EffectControl;
class FakeCandy;

// A lemon of a can box (72): a pooled piece under the box, one per bone. Knocked out, it is
// removed through the board (counted under 72 at once) and, instead of flying to a goal icon,
// falls off the screen with its flying copy: thrown up and sideways, spinning and growing while
// it rises, until its world y is below -2 (values from LemonCandyConfig), a glow trail under
// the copy's piece until the fall ends. The box wobbles the lemons left at every hit.
class CanBoxMission : public Candy {
public:
    CanBoxMission();
    void Awake() override;
    void DataReset() override;
    bool CollectAnimation(FakeCandy* copy, engine::Vector3 end) override;
    void SetCandyDepth(CandyDepth eDepth, float depthZ) override;

    // The wobble after a hit on the box (ignored while one runs); the index is not used.
    void PlayAnimationIdle(int index = 0);
    // The end of the fall: one pending collect animation fewer.
    void FakeCandyFinishAnimation(FakeCandy* copy);
    void OnComplete() { _isPlay = false; }
    bool IsWobbling() const { return _isPlay; }
    bool IsFalling() const { return _drop.IsRunning(); }
    // The glow trail of the fall, null when none.
    EffectControl* GetTrail() const { return _trail.get(); }
    // The world y below which a falling lemon ends.
    static constexpr float kDropEndY = -2.0f;

    static constexpr float _randomMinRot = 20.0f;
    static constexpr float _randomMaxRot = 50.0f;
    static constexpr float _action1_time = 0.2f;
    static constexpr float _action2_time = 0.7f;
    static constexpr float _action3_time = 0.3f;

private:
    engine::Routine OnLemonDrop(engine::Ref<FakeCandy> copy);
    engine::Routine OnRotateZ();
    // The trail back to its pool.
    void ReleaseTrail();

    engine::Ref<engine::GameObject> _pos;
    engine::Ref<engine::GameObject> _sprite1;
    engine::Ref<engine::GameObject> _sprite2;
    engine::Ref<engine::GameObject> _shadow;
    engine::Ref<EffectControl> _trail;
    engine::RoutineHandle _rotate;
    engine::RoutineHandle _drop;
    bool _isPlay = false;
    // The upward speed drawn for the last falling lemon (shared by every lemon).
    static inline float _backlemonDataY = 0.0f;
};
