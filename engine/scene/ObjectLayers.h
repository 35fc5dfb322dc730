#pragma once

#include "engine/scene/GameObject.h"

namespace engine {

// Puts the object and everything under it on one object layer (the layer the touch input's hit
// test and the cameras sort objects by). A null object is left alone.
inline void SetLayerRecursively(GameObject* object, int layer) {
    if (!object) return;
    object->SetLayer(layer);
    for (const auto& child : object->children())
        SetLayerRecursively(child.get(), layer);
}

}  // namespace engine
