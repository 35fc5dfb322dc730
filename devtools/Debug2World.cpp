/*
 * Keeps a list of timed texts that is pruned only when another text is added; the text Update adds
 * each frame therefore also clears out the old ones.
 */
#include "devtools/Debug2World.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

Debug2World* Debug2World::instance() {
    engine::World& world = engine::World::Current();
    if (Debug2World* found = world.FindObjectOfType<Debug2World>()) return found;
    return engine::GameObject::Create("DeleteMeLater")->AddComponent<Debug2World>();
}

void Debug2World::DrawText(engine::Vector3 pos, const std::string& text, std::optional<engine::Color> color) {
    const float now = engine::Time::time();
    _entries.push_back({pos, text, color, now + kLifeSeconds});
    // A text added at 10 s goes with the first DrawText after 15 s.
    std::erase_if(_entries, [now](const Debug2String& e) { return e.eraseTime < now; });
}

void Debug2World::Update() {
    DrawText({0.0f, 0.0f, 0.0f}, "Test");
}
