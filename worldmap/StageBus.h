#pragma once

#include "engine/scene/Component.h"

// The bus marker on the map (the least the wheel and the return sequences need of it): its state
// machine, traced as "bus.state", a pause that can hide it until the curtain of the way back has
// gone, and its follow of the wheel while it is dragged (Back or Forward while turning).
class StageBus : public engine::Component {
public:
    enum class BusState : int {
        None = 0,
        Intro = 1,
        Stand = 2,
        Back = 3,
        Forward = 4,
        Idle01 = 5,
        Fail = 6,
        Jump = 7
    };

    static constexpr const char* kObjectName = "StageBus";

    BusState busState() const { return _busState; }
    // A new state; Intro and Fail wait while the bus is paused and play when it resumes. While it
    // plays Intro or Fail, follow states (Back, Forward, Stand) are refused.
    void busState(BusState state);
    // Freezes the animation; hides the bus when visible is false.
    void PauseAnimation(bool visible);
    void ResumeAnimation();
    bool paused() const { return _paused; }
    // The wheel turned from oldAngle to newAngle: the bus drives back or forward.
    void SetBusAnimation(float oldAngle, float newAngle);

    static const char* StateName(BusState state);

private:
    void Play(BusState state);
    engine::Routine EndIntro(float seconds);

    BusState _busState = BusState::None;
    BusState _waiting = BusState::None;
    bool _paused = false;
    bool _playingIntro = false;
};
