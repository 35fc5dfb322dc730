#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fx/EffectType.h"
#include "pieces/Candy.h"

class EffectControl;
class LineEffect;
namespace engine::audio {
class AudioSource;
}

// The balloon (140), made from a group of 10 or more and keeping its colour. Set off, it sends a
// line to every plain candy of its colour (resting in the window or falling), one every 0.1 s in
// a random order from 0.3 s on; the reached candies are caught. After the last line has arrived
// it removes the caught candies one by one and leaves with its own score. A fusion balloon
// (made by the fusions 310 to 312 with a change kind) turns each reached candy into that special
// instead and sets them off one after another, then clears the fusion lock.
class BalloonCandy : public Candy {
public:
    static constexpr float kLineSpeed = 1.8f;
    static constexpr float kStartActivateDelay = 0.5f;
    static constexpr float kActivateDelay = 0.1f;
    // The action's speed, and the sorting orders of its looks: the chain set around the balloon
    // while it acts, the effects at the caught candies (the marks drop to 79 once shown).
    static constexpr float kFastTimeScale = 3.0f;
    static constexpr int kActionOrder = 101;
    static constexpr int kEffectOrder = 100;
    static constexpr int kMarkOrder = 79;

    // One line: the target cell and piece, the kind it turns into (0: only caught) and the
    // seconds after the launch at which the line leaves.
    struct BalloonLink {
        CandyType _candyType = CandyType::CandyType_Empty;
        ColorType _colorType = ColorType::ColorType_None;
        int _row = 0;
        int _column = 0;
        float _delayCreateTime = 0.0f;
        engine::Ref<Candy> _candy;
        engine::Ref<LineEffect> _effect;
    };

    BalloonCandy();

    void OnEnable() override;
    bool IsActivateChain() const override { return !IsLockState(); }
    void DataReset() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void OnAfterCandyAnimation(Candy* target) override;
    std::vector<Candy*> GetExpectRemove() override;

    // The kind a fusion balloon turns its candies into; marks its removal as uncounted.
    void SetChangeCandy(CandyType kind);
    CandyType GetChangeCandy() const { return _changeCandy; }
    // A piece left the board's bookkeeping: it is no longer caught.
    void LinkDelete(Candy* candy);
    // The targets: plain candies of the colour resting unlocked in the window, then falling ones.
    std::vector<BalloonLink> MakeLinkCandy(CandyType kind, ColorType color);
    void OnFinishLine(int id);

    const std::string _animationName_Idle = "idle_normal";
    const std::string _animationName_fastStart = "idle_fast_start";
    const std::string _animationName_fastIdle = "idle_fast_idle";
    const std::string _animationName_faseEnd = "idle_fast_end";

    // The look now: the animation (with the one queued after it) and its speed.
    const std::string& GetAnimationName() const { return _animationName; }
    float GetAnimationTimeScale() const { return _animationTimeScale; }
    // The looping action sound while the balloon acts.
    engine::audio::AudioSource* GetLoopSound() const;
    // The colour's burst at the plain ending.
    static EffectType PieceBurst(ColorType color);

private:
    engine::Routine OnUpdate(float delay);
    engine::Routine OnAnimatorColorEnd();
    engine::Routine OnAnimatorEnd();
    void OnColorActivite();
    void OnActivite();
    void ReleaseEffect();
    void StopRoutines();
    // A caught piece rocks between -5 and +5 degrees, 0.2 s a period, until stopped.
    engine::Routine OnLinkUpdatRot(engine::Ref<Candy> piece);
    // Stops every wobble and puts the caught pieces upright.
    void StopWobbles();
    // The asset of the balloon's look (by colour).
    std::string SpineName() const;
    // Plays an animation (looping or once, then `next` looping) at a speed; traced "piece.anim".
    void PlayLook(const std::string& name, bool loop, const std::string& next, float timeScale);
    // An effect played for this action, kept by its play so a later play of the same pooled
    // object is never ended by this one.
    struct HeldEffect {
        engine::Ref<EffectControl> effect;
        uint64_t serial = 0;
    };
    static HeldEffect Hold(EffectControl* effect);
    static void ReturnHeld(HeldEffect& held);
    // The chain-set mark at a caught candy (shown at order 79, kept until the candy goes).
    void PlayMark(const engine::Vector3& at);
    // The loop sound ends with its current play; the manager's own copies stop now.
    void StopLoopSound();
    void DestroyLoopSound();
    // The start of either ending: "idle_fast_end", the chain set off, its front loop returned.
    void PlayEndLook();

    std::vector<BalloonLink> _lstWatingBalloonCandy;
    std::vector<engine::Ref<LineEffect>> _lstLineEffect;
    std::vector<engine::Ref<Candy>> _lstCandy;
    CandyType _changeCandy = CandyType::CandyType_Empty;
    int _finishCount = 0;
    bool _launching = false;
    engine::RoutineHandle _routineUpdate;
    engine::RoutineHandle _routineEnd;
    engine::RoutineHandle _routineColorEnd;
    std::vector<engine::RoutineHandle> _lstRoutineUpdateRot;
    std::string _animationName;
    float _animationTimeScale = 1.0f;
    HeldEffect _effectAction;
    HeldEffect _effectActionLoop;
    std::vector<HeldEffect> _lstEffectEnd;
    engine::Ref<engine::audio::AudioSource> _audioSoundLoop;
};
