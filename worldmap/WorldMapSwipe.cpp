/*
 * Turns pointer input into wheel movement on the world map. Each frame Update checks the blocking
 * conditions, then records a press, settles a release and applies a drag step, in that order.
 * Classify judges the release from travel and time alone, so Update decides which map call
 * follows. WorldMapTouch reads the swipe state through isSwiping to hold back taps.
 */
#include "worldmap/WorldMapSwipe.h"

#include <algorithm>
#include <cmath>

#include "core/LocalData.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "engine/ui/UIRoot.h"
#include "ui/UIManager.h"
#include "worldmap/WorldMapScroll.h"

namespace eui = engine::ui;

namespace {

double Round4(float value) {
    return std::round(static_cast<double>(value) * 10000.0) / 10000.0;
}

}  // namespace

// Length is travel times 0.01, and force is that length per second before any cut. With the
// default limits, 200 pixels in 0.2 s give length 2 and force 10, a flick; the time cut then
// leaves 2 * (1 - 0.1 / 0.15), about 0.67.
WorldMapSwipe::Release WorldMapSwipe::Classify(float travelPixels, float seconds) const {
    Release release;
    release.length = travelPixels * 0.02f * 0.5f;
    if (seconds <= 0.0f) {
        // Press and release in one frame: no speed to speak of, so never a flick.
        release.kind = release.length != 0.0f ? Release::Kind::Snap : Release::Kind::Tap;
        return release;
    }
    release.force = release.length / seconds;
    if (std::fabs(release.force) > requiredForceForFlick && seconds < limitSwifeTime) {
        if (seconds > 0.1f) release.length *= 1.0f - (seconds - 0.1f) / (limitSwifeTime - 0.1f);
        release.length = std::clamp(release.length, -maxLength, maxLength);
        release.kind = Release::Kind::Flick;
    } else {
        release.kind = lockToClosest && release.force != 0.0f ? Release::Kind::Snap : Release::Kind::Tap;
    }
    return release;
}

void WorldMapSwipe::Update() {
    WorldMapScroll* map = WorldMapScroll::instance();
    UIManager* views = UIManager::PeekInstance();
    if (!map || !map->initialized()) return;
    // Dropping the swipe here means a pointer still held when the block ends moves nothing until a
    // new press.
    if ((views && (views->GetViewStackCount() > 1 || views->IsLoadingProgress())) || map->clickedStage ||
        LocalData::InputLockLobbyEvent()) {
        _isSwipe = false;
        return;
    }
    const engine::Vector2 pointer = eui::Input::pointerPosition();
    const float now = engine::Time::time();
    if (eui::Input::GetPointerDown()) {
        length = 0.0f;
        startTime = now;
        startpos = oldpos = {pointer.x, 0.0f, pointer.y};
        _isSwipe = true;
    }
    if (eui::Input::GetPointerUp() && _isSwipe) {
        endpos = {pointer.x, 0.0f, pointer.y};
        const float dt = now - startTime;
        const Release release = Classify(endpos.x - startpos.x, dt);
        length = release.length;
        force = release.force;
        if (release.kind != Release::Kind::Tap)
            engine::Trace::Event("map.swipe", {{"length", Round4(length)},
                                               {"force", Round4(force)},
                                               {"dt", Round4(dt)},
                                               {"flick", release.kind == Release::Kind::Flick}});
        // Flick and snap clear _isSwipe before the drag step below, so the release frame adds no
        // extra movement to theirs.
        if (release.kind == Release::Kind::Flick) {
            map->Inertia(length);
            _isSwipe = false;
        } else if (release.kind == Release::Kind::Snap) {
            _isSwipe = false;
            map->CompleteMoveStage();
        }
    }
    if (_isSwipe && handleSwipes && eui::Input::isTouching()) {
        const engine::Vector3 p{pointer.x, 0.0f, pointer.y};
        const float scale = map->GetWorldToLocalScale();
        const float now_x = eui::UIRoot::ScreenToUi({p.x, p.z}).x / scale;
        const float old_x = eui::UIRoot::ScreenToUi({oldpos.x, oldpos.z}).x / scale;
        if (p.x != oldpos.x) {
            map->Constant(now_x - old_x);
            map->StartStageScale();
        }
        // Moving oldpos up each frame makes every step the travel since the last one, not since
        // the press.
        oldpos = p;
    }
}
