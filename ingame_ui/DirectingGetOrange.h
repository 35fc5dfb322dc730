#pragma once

#include <string>
#include <vector>

#include "engine/scene/Math.h"
#include "fx/EffectControl.h"
#include "ui/UIPnlView.h"

namespace engine::ui {
class Sprite;
}
class TweLabel;

// The oranges gained by a clear (view 73), after the finish reply raised the orange balance. Up
// to ten copies of the template orange ("base/orange") burst out of the centre and fly back (one
// orange straight up with a scale pulse), the counter ("Count") counts from the old balance to
// the new one, 0.03 s a step, while "+<gain>" ("Count/PlusCount") sinks in under it, and 1.5 s
// after the last value the next screen opens: the in-game piggy bank popup when the piggy-bank
// event is open and this stage fills the bank, else the stage popup in success mode.
class DirectingGetOrange : public UIPnlView {
public:
    static constexpr const char* _animName_One = "One";
    static constexpr const char* _animName_Multi = "Multi";
    static constexpr int kMaxCopies = 10;
    static constexpr float kCountStep = 0.03f;
    static constexpr float kNextDelay = 1.5f;

    engine::Vector3 _scaleUp{1.3f, 1.3f, 1.3f};
    float _intvalueTime = 0.1f;
    float _inTime = 0.1f;
    float _outTime = 0.3f;
    float _dir = 250.0f;
    float _dir2 = 260.0f;
    float _oneOrangePosY = 10.0f;
    float _plusDownTime = 1.0f;
    float _plusDownPositionY = -72.0f;
    float _pluseDownStartY = -30.0f;

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnDisable() override;

    // Resets the view, makes the copies and starts the show (the finish reply's road calls it).
    void StartDirecting();
    // Hides the view and opens the next screen.
    void NextPopup();

    // What the show does, for tests: the copies, the trigger last set, the counter's values.
    const std::vector<engine::Ref<engine::ui::Sprite>>& copies() const { return _lstOrange; }
    const std::string& lastTrigger() const { return _lastTrigger; }
    const std::vector<std::string>& countValues() const { return _countValues; }
    // The direction of an angle in degrees: 0 points up, angles grow counter-clockwise.
    static engine::Vector3 AngleToDirection(float degrees);

private:
    void InitObject();
    void CreateOrangeList();
    void Directing();
    void PlayEffectTrile(int index);
    void PlayEndEffect();
    void PlayAnimator();
    void StartLabels(float delay);
    void ShowCount(int count);

    std::vector<engine::Ref<engine::ui::Sprite>> _lstOrange;
    engine::Ref<engine::GameObject> _base;
    engine::Ref<TweLabel> _tweLblCount;
    engine::Ref<engine::ui::Label> _lblPlus;
    engine::Ref<engine::ui::Sprite> _orange;
    engine::Ref<EffectControl> _effectLoop;
    int _addOrange = 0;
    bool _startWhenShown = false;
    std::string _lastTrigger;
    std::vector<std::string> _countValues;
};
