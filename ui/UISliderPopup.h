#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenPosition.h"
#include "ui/UIManager.h"

// The slider notice strip: slides in at the top of the screen, shows one message for its time,
// then asks the view manager for the next queued notice.
class UISliderPopup : public engine::Component {
public:
    // How far the strip moves down on a screen with a notch.
    static constexpr float kNotchShift = 80.0f;

    engine::Ref<engine::ui::Label> lblMessage;
    engine::Ref<engine::ui::TweenPosition> tweener;
    engine::Ref<engine::ui::Sprite> _backgroup;

    // Puts a notice on screen from its start.
    void Oepn(SliderPopupData& data);
    // Converts the strip's positions for the top side of the real screen (once).
    void UpdateAnchors();
    const SliderPopupData& sliderData() const { return _sliderData; }
    float timer() const { return static_cast<float>(_timer) * 1e-6f; }

    void Update() override;

private:
    SliderPopupData _sliderData;
    // Whole microseconds on screen, so that a fixed frame step compares exactly.
    int64_t _timer = 0;
    bool _initedAnchor = false;
    bool _updateAnchorsInit = false;
};
