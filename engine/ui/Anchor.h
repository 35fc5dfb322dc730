#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine::ui {

// Keeps its object at a side or corner of the screen (UI world units, origin at the screen
// centre, y up). The position is the side's point plus relativeOffset x the full UI size plus
// pixelOffset (UI units); z is kept. It is applied when enabled and then every frame, so it
// follows changes of the screen size and of its own settings (UpdateAnchor applies it at once).
class Anchor : public CloneableComponent<Anchor> {
public:
    // Numbered as the game's data numbers screen sides.
    enum class Side : int {
        BottomLeft = 0,
        Left = 1,
        TopLeft = 2,
        Top = 3,
        TopRight = 4,
        Right = 5,
        BottomRight = 6,
        Bottom = 7,
        Center = 8,
    };

    Side side = Side::Center;
    Vector2 relativeOffset;
    Vector2 pixelOffset;
    // Applies once and then disables itself.
    bool runOnlyOnce = false;

    void UpdateAnchor();

    // The point of a side on a screen of the given half size (centre: the origin); a value
    // outside the enum gives the origin.
    static Vector2 SidePoint(Side side, Vector2 halfSize);
    // The same on the current UI (UIRoot's full size).
    static Vector2 SidePoint(Side side);
    // Rescales a position laid out on a design screen toward the side it belongs to, for a real
    // screen: with rx = real half width / design half width (ry likewise), x of a left side
    // becomes x(2 - rx) when x > 0 and x rx otherwise, of a right side x rx when x > 0 and
    // x(2 - rx) otherwise; y of bottom and top sides likewise; other axes and z stay. A value
    // outside the enum leaves the position unchanged.
    static Vector3 ConvertPosition(Side side, Vector3 position, Vector2 designHalfSize, Vector2 realHalfSize);
    // The same between UIRoot's design size and its current full size.
    static Vector3 ConvertPosition(Side side, Vector3 position);

    void OnEnable() override;
    void Update() override;
};

}  // namespace engine::ui
