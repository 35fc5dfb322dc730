#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

class Stage;

// Taps on the world map, after every per-frame update: a press on an open node plays its tap
// animation, a release within 20 pixels centres it and opens its stage popup (a chest opens the
// chest popup instead); a press on the bus makes it wave; a press on the player's marker with a
// guest picture opens the picture choice (view ProfilePopup), whose choice redraws the marker. The map's
// colliders lie on the object layer the UI's hit test skips; this component tests them itself, behind any UI
// widget.
class WorldMapTouch : public engine::Component {
public:
    static constexpr float kTapPixels = 20.0f;

    bool handleTouches = true;
    engine::Vector2 startScreenPoint;
    engine::Vector2 endScreenPoint;

    void LateUpdate() override;
    void CheckTouchDown(engine::Vector2 screen);
    void CheckTouchUp(engine::Vector2 screen);

    // The map object under a screen point (a marker, a node or the bus), or null; a point on a UI widget
    // finds nothing.
    static engine::GameObject* HitAt(engine::Vector2 screen);

private:
    bool _inputStage = false;
    bool _inputStageBus = false;
};
