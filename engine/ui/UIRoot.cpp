/*
 * Turns screen pixels into UI units and back through one factor, UI units per pixel, computed
 * afresh from the screen size at each call. Enabling a root puts it at the end of a shared list
 * and disabling takes it out, so the static functions follow the last root enabled and use the
 * default design size when the list is empty. Both conversions share the factor and the
 * half-screen offset, so one undoes the other up to float rounding.
 */
#include "engine/ui/UIRoot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/World.h"

namespace engine::ui {

namespace {

// A function-local static is built at first use, so the list exists whatever order other static
// objects start in.
std::vector<Ref<UIRoot>>& EnabledRoots() {
    static std::vector<Ref<UIRoot>> roots;
    return roots;
}

// Sizes are clamped to at least 1, so no division by zero occurs. A 1280x1136 screen with a
// 640x1136 design gives min(2, 1) = 1 pixel per unit: the full width is then 1280 units.
float Adjustment(UIRoot::Scaling scaling, int designWidth, int designHeight, int manualHeight) {
    const float w = static_cast<float>(std::max(1, Screen::width()));
    const float h = static_cast<float>(std::max(1, Screen::height()));
    if (scaling == UIRoot::Scaling::FixedHeight) return static_cast<float>(std::max(1, manualHeight)) / h;
    const float pixelsPerUnit = std::min(w / static_cast<float>(std::max(1, designWidth)),
                                         h / static_cast<float>(std::max(1, designHeight)));
    return 1.0f / pixelsPerUnit;
}

// nearbyint follows the current rounding mode; under the default one 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(float v) {
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace

UIRoot* UIRoot::Current() {
    auto& roots = EnabledRoots();
    // Null entries go first, so back() is the last root still alive.
    std::erase_if(roots, [](const Ref<UIRoot>& r) { return !r; });
    return roots.empty() ? nullptr : roots.back().get();
}

float UIRoot::pixelSizeAdjustment() const {
    return Adjustment(scaling, designWidth, designHeight, manualHeight);
}

float UIRoot::PixelSizeAdjustment() {
    if (const UIRoot* root = Current()) return root->pixelSizeAdjustment();
    return Adjustment(Scaling::FitDesign, kDefaultDesignWidth, kDefaultDesignHeight, kDefaultDesignHeight);
}

float UIRoot::FullWidth() {
    return static_cast<float>(Screen::width()) * PixelSizeAdjustment();
}

float UIRoot::FullHeight() {
    return static_cast<float>(Screen::height()) * PixelSizeAdjustment();
}

int UIRoot::GetFullWidth() {
    return RoundHalfEven(FullWidth());
}

int UIRoot::GetFullHeight() {
    return RoundHalfEven(FullHeight());
}

Vector2 UIRoot::DesignSize() {
    if (const UIRoot* root = Current())
        return {static_cast<float>(root->designWidth), static_cast<float>(root->designHeight)};
    return {static_cast<float>(kDefaultDesignWidth), static_cast<float>(kDefaultDesignHeight)};
}

Vector2 UIRoot::ScreenToUi(Vector2 screen) {
    const float adj = PixelSizeAdjustment();
    return {(screen.x - static_cast<float>(Screen::width()) * 0.5f) * adj,
            (screen.y - static_cast<float>(Screen::height()) * 0.5f) * adj};
}

Vector2 UIRoot::UiToScreen(Vector2 ui) {
    const float adj = PixelSizeAdjustment();
    return {ui.x / adj + static_cast<float>(Screen::width()) * 0.5f,
            ui.y / adj + static_cast<float>(Screen::height()) * 0.5f};
}

void UIRoot::OnEnable() {
    auto& roots = EnabledRoots();
    // Removing this root before adding it keeps it in the list once and makes it the current one.
    std::erase_if(roots, [this](const Ref<UIRoot>& r) { return !r || r.get() == this; });
    roots.emplace_back(this);
}

void UIRoot::OnDisable() {
    std::erase_if(EnabledRoots(), [this](const Ref<UIRoot>& r) { return !r || r.get() == this; });
}

}  // namespace engine::ui
