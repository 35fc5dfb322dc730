#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

class DecorationLayerInfo;

// Presses on the decoration plate's layers, after every per-frame update while the map shows: a
// press held 0.16 s starts the map's loading animation, whose end opens that layer's shop; a
// release 10 pixels or more from the press opens nothing; a short tap plays the layer's touch
// animation, and the fifth short tap in a row shows the hint "6817" for 4 s. While the shop is
// open a tap on another layer switches the list to it. During the decoration tutorial only
// layer 0 at step 2 and layer 1 at step 5 take presses. A point over a UI widget is the UI's.
class DecorationMapTouch : public engine::Component {
public:
    static constexpr int MAX_FAULT_TOUCH = 5;
    static constexpr float kMovePixels = 10.0f;
    static constexpr float kHintSeconds = 4.0f;
    static constexpr const char* kHintText = "6817";

    engine::Vector2 startScreenPoint;
    float _touchDuration = 0.16f;

    void LateUpdate() override;
    void Press(engine::Vector2 screen);
    void Release(engine::Vector2 screen);

    // The plate layer under a screen point, or null (also when a UI widget is there).
    static DecorationLayerInfo* HitAt(engine::Vector2 screen, bool skipUi = true);

    int faultTouchCount() const { return _faultTouchCount; }
    void faultTouchCount(int value) { _faultTouchCount = value; }
    bool inputTouch() const { return _inputTouch; }
    bool showLoading() const { return _showLoading; }

private:
    static bool TutorialAllows(int layer);
    static void SetTutorialHand(bool visible);
    void EndLoading();

    bool _inputTouch = false;
    bool _inputEquip = false;
    bool _showLoading = false;
    float _touchSum = 0.0f;
    int _selectLayerNum = -1;
    int _faultTouchCount = 0;
};
