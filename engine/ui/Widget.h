#pragma once

#include <array>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Tintable.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {

class Panel;

// Which point of a widget's rectangle sits at its object's position.
enum class Pivot : int {
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};

// A rectangle of the UI: depth, colour, alpha, size and pivot, in its object's local space.
// A plain Widget draws nothing (an invisible area for colliders and layout); Sprite, Label and
// Texture draw. Widgets belong to their nearest Panel.
class Widget : public CloneableComponent<Widget>, public Tintable {
public:
    int depth = 0;
    Pivot pivot = Pivot::Center;

    // Tintable.
    float alpha() const override { return color_.a; }
    void SetAlpha(float alpha) override { color_.a = alpha; }
    Color color() const override { return color_; }
    void SetColor(Color color) override { color_ = color; }

    int width() const { return width_; }
    int height() const { return height_; }
    virtual void SetWidth(int width) { width_ = width < 0 ? 0 : width; }
    virtual void SetHeight(int height) { height_ = height < 0 ? 0 : height; }
    void SetDimensions(int width, int height) {
        SetWidth(width);
        SetHeight(height);
    }
    Vector2 localSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

    // The pivot as a fraction of the size from the bottom-left corner (Center = 0.5, 0.5).
    Vector2 pivotOffset() const { return PivotOffset(pivot); }
    static Vector2 PivotOffset(Pivot pivot);
    // The rectangle in the object's local space.
    Rect localRect() const;
    // Corners bottom-left, top-left, top-right, bottom-right, in local and in world space.
    std::array<Vector3, 4> localCorners() const;
    std::array<Vector3, 4> worldCorners() const;
    // The world-space bounding rectangle of the corners.
    Rect worldRect() const;
    // Whether a UI world point lies on the widget (rotation and scale respected).
    bool ContainsWorldPoint(Vector2 point) const;

    // The widget's panel (nearest Panel on its object or above), or null.
    Panel* panel() const;
    // Own alpha times the alpha of the panel chain.
    float finalAlpha() const;
    // Colour with the final alpha.
    Color finalColor() const;

    // What the widget is, for the draw list and the UI dump ("Widget", "Sprite", ...).
    virtual const char* kind() const { return "Widget"; }
    // Whether it draws anything (plain widgets do not).
    virtual bool drawable() const { return false; }

private:
    Color color_ = Color::White();
    int width_ = 100;
    int height_ = 100;
};

}  // namespace engine::ui
