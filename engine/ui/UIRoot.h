#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine::ui {

// The root of the UI: maps screen pixels (engine::Screen, origin at the bottom-left, y up) to UI
// world units (origin at the screen centre, y up). With Scaling::FitDesign the whole design
// area stays visible (one UI unit per design unit; the longer screen side gets more units);
// with Scaling::FixedHeight the UI is always manualHeight units tall. The static functions use
// the current root (the last one enabled) or, without one, the defaults below.
class UIRoot : public CloneableComponent<UIRoot> {
public:
    enum class Scaling : int { FitDesign = 0, FixedHeight = 1 };

    static constexpr int kDefaultDesignWidth = 640;
    static constexpr int kDefaultDesignHeight = 1136;

    Scaling scaling = Scaling::FitDesign;
    int designWidth = kDefaultDesignWidth;
    int designHeight = kDefaultDesignHeight;
    int manualHeight = kDefaultDesignHeight;

    // The enabled root, or null.
    static UIRoot* Current();

    // UI units per screen pixel.
    static float PixelSizeAdjustment();
    // The full screen in UI units.
    static float FullWidth();
    static float FullHeight();
    // The same, taken to the nearest integer (halves to even).
    static int GetFullWidth();
    static int GetFullHeight();
    static Vector2 DesignSize();

    // Screen pixels <-> UI world units.
    static Vector2 ScreenToUi(Vector2 screen);
    static Vector2 UiToScreen(Vector2 ui);

    // This root's own figures (the statics use them when it is current).
    float pixelSizeAdjustment() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::ui
