#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

// A scene object that does nothing lasting: before its first frame it schedules GoLobbyScene for
// 3 s later, and GoLobbyScene only cancels that schedule.
class LoadingScene : public engine::Component {
public:
    static constexpr float kGoLobbyDelay = 3.0f;

    void Start() override;
    void GoLobbyScene();

    bool scheduled() const { return _scheduled != 0; }

private:
    uint64_t _scheduled = 0;
};
