/*
 * Turns an effect name into a scene object by way of a table of builders. Build refuses a name
 * that is not an asset key, then runs the builder registered for it, and falls back to
 * BuildDefault when there is none. Register and Reset change that same table, so they affect later
 * builds and leave objects already made alone.
 */
#include "fx/EffectTemplates.h"

#include <map>

#include "engine/anim/AnimationTable.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Renderer.h"
#include "engine/io/AssetKey.h"
#include "engine/io/Log.h"

namespace EffectTemplates {

namespace {

// A function-local static is built on first use, so Register also works from a static initialiser
// elsewhere.
std::map<std::string, Builder, std::less<>>& Shapes() {
    static std::map<std::string, Builder, std::less<>> shapes;
    return shapes;
}

}  // namespace

void Register(const std::string& name, Builder builder) {
    Shapes()[name] = std::move(builder);
}

void Reset() {
    Shapes().clear();
}

float Duration(const std::string& name) {
    return engine::anim::AnimationTable::Duration(name, name);
}

engine::GameObject* BuildDefault(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    auto* particles = root->AddComponent<engine::anim::ParticleSystem>();
    particles->duration = Duration(name);
    particles->loop = false;
    // The table time is the whole play: nothing lingers after the emission ends.
    particles->startLifetime = 0.0f;
    root->AddComponent<engine::anim::ParticleSystemRenderer>();
    return root;
}

engine::GameObject* Build(const std::string& name, engine::GameObject* parent) {
    if (!engine::io::IsAssetKey(name)) {
        engine::Log::Warning("effects: \"", name, "\" is not an effect name; nothing made");
        return nullptr;
    }
    auto& shapes = Shapes();
    if (const auto it = shapes.find(name); it != shapes.end()) {
        // Calling an empty std::function throws, so it is tested first. The builder runs in place
        // inside the map, so it must not call Reset or register its own name again.
        engine::GameObject* made = it->second ? it->second(name, parent) : nullptr;
        if (!made) engine::Log::Warning("effects: effect ", name, " is missing; nothing made");
        return made;
    }
    return BuildDefault(name, parent);
}

}  // namespace EffectTemplates
