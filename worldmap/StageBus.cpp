#include "worldmap/StageBus.h"

#include "engine/anim/AnimationTable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "worldmap/LobbyScene.h"

namespace {

constexpr const char* kBusSkeleton = "deco0_0";

float ClipLength(const char* clip) {
    return engine::anim::AnimationTable::Duration(kBusSkeleton, clip);
}

}  // namespace

const char* StageBus::StateName(BusState state) {
    switch (state) {
        case BusState::None:
            return "None";
        case BusState::Intro:
            return "Intro";
        case BusState::Stand:
            return "Stand";
        case BusState::Back:
            return "Back";
        case BusState::Forward:
            return "Forward";
        case BusState::Idle01:
            return "Idle01";
        case BusState::Fail:
            return "Fail";
        case BusState::Jump:
            return "Jump";
    }
    return "None";
}

void StageBus::busState(BusState state) {
    const bool follow = state == BusState::Back || state == BusState::Forward || state == BusState::Stand;
    if (follow && _playingIntro) return;
    if (_paused && (state == BusState::Intro || state == BusState::Fail)) {
        _waiting = state;
        _busState = state;
        return;
    }
    Play(state);
}

void StageBus::Play(BusState state) {
    if (state == _busState && state != BusState::Intro && state != BusState::Fail) return;
    _busState = state;
    engine::Trace::Event("bus.state", {{"state", StateName(state)}});
    if (state == BusState::Intro || state == BusState::Fail) {
        _playingIntro = true;
        StartCoroutine(EndIntro(ClipLength(state == BusState::Intro ? "intro" : "fail")));
    }
}

engine::Routine StageBus::EndIntro(float seconds) {
    co_await engine::WaitSeconds(seconds);
    _playingIntro = false;
    // At the end of its intro or fail animation the bus stands and the lobby's tip shows.
    if (LobbyScene* lobby = LobbyScene::Find()) lobby->SetTutoTipTween();
    Play(BusState::Stand);
}

void StageBus::PauseAnimation(bool visible) {
    _paused = true;
    if (!visible) gameObject()->SetActive(false);
}

void StageBus::ResumeAnimation() {
    if (!_paused) return;
    _paused = false;
    gameObject()->SetActive(true);
    if (_waiting != BusState::None) {
        const BusState waiting = _waiting;
        _waiting = BusState::None;
        _busState = BusState::None;
        Play(waiting);
    }
}

void StageBus::SetBusAnimation(float oldAngle, float newAngle) {
    if (_paused || newAngle == oldAngle) return;
    busState(newAngle > oldAngle ? BusState::Back : BusState::Forward);
}
