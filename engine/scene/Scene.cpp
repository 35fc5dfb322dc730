/*
 * Finds a scene's roots by exact name and destroys them where GameObject is complete.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"

namespace engine {

Scene::~Scene() = default;

GameObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& root : roots_)
        if (root->name() == name) return root.get();
    return nullptr;
}

}  // namespace engine
