#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

// Drags and flicks on the world map: a held pointer turns the wheel step by step; a quick release
// throws it (WorldMapScroll::Inertia), a slow one snaps it to the closest stage, and one without
// horizontal travel is left to the taps. Positions are screen pixels as (x, 0, y).
class WorldMapSwipe : public engine::Component {
public:
    bool handleSwipes = true;
    float requiredForceForFlick = 7.0f;
    bool lockToClosest = true;
    float maxLength = 3.0f;
    float limitSwifeTime = 0.25f;

    engine::Vector3 startpos;
    engine::Vector3 endpos;
    engine::Vector3 oldpos;
    float length = 0.0f;
    float startTime = 0.0f;
    float force = 0.0f;

    bool isSwiping() const { return _isSwipe && length != 0.0f; }
    void isSwiping(bool value) { _isSwipe = value; }

    // What a release does, from its horizontal travel (screen pixels) and its time since the press.
    struct Release {
        enum class Kind : int { Flick, Snap, Tap };
        Kind kind = Kind::Tap;
        float length = 0.0f;  // the flick length (after the time cut and the clamp)
        float force = 0.0f;
    };
    Release Classify(float travelPixels, float seconds) const;

    void Update() override;

private:
    bool _isSwipe = false;
};
