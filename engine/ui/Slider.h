#pragma once

#include "engine/ui/InputReceiver.h"
#include "engine/ui/ProgressBar.h"

namespace engine::ui {

// A progress bar the user can drag: pressing or dragging on its collider sets the value from
// the touch position along the bar (the bar's widget, or the foreground's full extent).
class Slider : public ProgressBar, public InputReceiver {
public:
    Ref<GameObject> thumb;  // moved along the bar with the value

    void SetValue(float value) override;
    void OnPress(bool pressed) override;
    void OnDrag(Vector2 delta) override;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Slider>(*this); }
    void RemapReferences(const CloneMap& map) override {
        ProgressBar::RemapReferences(map);
        thumb = map.Remap(thumb);
    }

private:
    void SetFromWorldPoint(Vector2 point);
};

}  // namespace engine::ui
