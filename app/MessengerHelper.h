#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {
class World;
}

// Lives across scene loads and clears the notification bus every time a scene is unloaded
// (and once more when it is destroyed with the world). The bus makes one on first use.
class MessengerHelper : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::World* world_ = nullptr;
    uint64_t subscription_ = 0;
};
