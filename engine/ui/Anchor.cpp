/*
 * Places an object relative to a side of the UI and rescales design positions for other screen
 * sizes. Each side is split into a horizontal and a vertical part that are worked out separately,
 * so a corner takes both and the centre neither. Enabling places the object at once; later updates
 * repeat it or, with runOnlyOnce, switch the component off.
 */
#include "engine/ui/Anchor.h"

#include "engine/scene/World.h"
#include "engine/ui/UIRoot.h"

namespace engine::ui {

namespace {

bool IsLeft(Anchor::Side s) {
    return s == Anchor::Side::BottomLeft || s == Anchor::Side::Left || s == Anchor::Side::TopLeft;
}
bool IsRight(Anchor::Side s) {
    return s == Anchor::Side::TopRight || s == Anchor::Side::Right || s == Anchor::Side::BottomRight;
}
bool IsTop(Anchor::Side s) {
    return s == Anchor::Side::TopLeft || s == Anchor::Side::Top || s == Anchor::Side::TopRight;
}
bool IsBottom(Anchor::Side s) {
    return s == Anchor::Side::BottomLeft || s == Anchor::Side::Bottom || s == Anchor::Side::BottomRight;
}
// Needed because an enum class with an int base can hold any int, for instance one cast from data.
bool IsValid(Anchor::Side s) {
    const int v = static_cast<int>(s);
    return v >= 0 && v <= 8;
}

// Scales a coordinate toward the low edge (left/bottom) or the high edge (right/top) by r.
float TowardLow(float v, float r) {
    // Both branches shift v down by |v| * (r - 1): with r = 1.2, 100 becomes 80 and -100 becomes
    // -120.
    return v > 0.0f ? v * (2.0f - r) : v * r;
}
// The mirror image, shifting v up by the same amount: with r = 1.2, 100 becomes 120 and -100
// becomes -80.
float TowardHigh(float v, float r) {
    return v > 0.0f ? v * r : v * (2.0f - r);
}

}  // namespace

Vector2 Anchor::SidePoint(Side side, Vector2 halfSize) {
    if (!IsValid(side)) return {0.0f, 0.0f};
    Vector2 p;
    if (IsLeft(side)) p.x = -halfSize.x;
    if (IsRight(side)) p.x = halfSize.x;
    if (IsBottom(side)) p.y = -halfSize.y;
    if (IsTop(side)) p.y = halfSize.y;
    return p;
}

Vector2 Anchor::SidePoint(Side side) {
    return SidePoint(side, {UIRoot::FullWidth() * 0.5f, UIRoot::FullHeight() * 0.5f});
}

Vector3 Anchor::ConvertPosition(Side side, Vector3 position, Vector2 designHalfSize, Vector2 realHalfSize) {
    // A zero design size would divide by zero below, so the position is returned as it came.
    if (!IsValid(side) || designHalfSize.x == 0.0f || designHalfSize.y == 0.0f) return position;
    const float rx = realHalfSize.x / designHalfSize.x;
    const float ry = realHalfSize.y / designHalfSize.y;
    Vector3 out = position;
    if (IsLeft(side)) out.x = TowardLow(position.x, rx);
    if (IsRight(side)) out.x = TowardHigh(position.x, rx);
    if (IsBottom(side)) out.y = TowardLow(position.y, ry);
    if (IsTop(side)) out.y = TowardHigh(position.y, ry);
    return out;
}

Vector3 Anchor::ConvertPosition(Side side, Vector3 position) {
    return ConvertPosition(side, position, UIRoot::DesignSize() * 0.5f,
                           {UIRoot::FullWidth() * 0.5f, UIRoot::FullHeight() * 0.5f});
}

void Anchor::UpdateAnchor() {
    GameObject* go = gameObject();
    if (!go) return;
    // With a full width of 1000, side Right, relativeOffset.x -0.1 and pixelOffset.x 5, x is 500 -
    // 100 + 5 = 405.
    const Vector2 p =
        SidePoint(side) +
        Vector2{relativeOffset.x * UIRoot::FullWidth(), relativeOffset.y * UIRoot::FullHeight()} +
        pixelOffset;
    const Vector3 current = go->position();
    // Already there (the rule from frame to frame): left alone, so its subtree is not taken as
    // moved (a kept draw list would look at it again).
    if (current.x == p.x && current.y == p.y) return;
    go->SetPosition({p.x, p.y, current.z});
}

void Anchor::OnEnable() {
    UpdateAnchor();
}

void Anchor::Update() {
    // Nothing is placed here, so offsets changed after enabling need a direct call of
    // UpdateAnchor.
    if (runOnlyOnce) {
        SetEnabled(false);  // applied when enabled
        return;
    }
    UpdateAnchor();
}

}  // namespace engine::ui
