#include "engine/services/ServiceCallbacks.h"

#include <utility>

#include "engine/io/Log.h"
#include "engine/scene/World.h"

namespace engine::services {

void CallNextFrame(std::function<void()> callback) {
    if (!callback) return;
    World* world = World::CurrentOrNull();
    if (!world) {
        Log::Warning("platform service: an answer came with no running world; it is dropped");
        return;
    }
    // A delay of 0 created in this frame is due at the first frame after it.
    world->Delay(0.0f, std::move(callback), true);
}

}  // namespace engine::services
