#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace engine {

class Component;

// The engine's record of one started routine.
struct RoutineState {
    Routine::Handle handle;
    Ref<Component> owner;
    Component* ownerRaw = nullptr;
    std::shared_ptr<RoutineState> parent;  // the routine that awaits this one as nested
    std::shared_ptr<RoutineState> child;   // the nested routine this one awaits
    int64_t suspendedFrame = 0;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
};

}  // namespace engine
