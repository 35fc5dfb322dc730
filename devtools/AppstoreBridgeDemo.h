#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/Gui.h"

// The device-helper sample screen (scene "AppstoreBridgeDemo"), drawn with the immediate-mode
// GUI unless viewIsShowing: a title line, rows of three buttons (a third of the screen wide, a
// twentieth high, rows that height plus 10 apart from y = 25), each calling one operation of
// the device helper bridge and writing a line to the log below the last row.
class AppstoreBridgeDemo : public engine::ui::GuiBehaviour {
public:
    std::string _debugLog;
    bool viewIsShowing = false;
    engine::ui::GuiStyle labelStyle;
    engine::ui::GuiStyle buttonStyle;
    engine::ui::GuiStyle logStyle;
    int fontSize = 24;
    float centerX = 0.0f;
    float tabWidth = 0.0f;
    float tabHeight = 0.0f;
    float yPadding = 50.0f;
    int32_t alarmId = 0;

    static constexpr const char* kTitle = "Device helper sample";

    void Awake() override;
    void OnGUI() override;

    void writeDebugLog(const std::string& text) { _debugLog += text + "\n"; }
    void clearDebugLog() { _debugLog.clear(); }
    // What each button does, by its text; false for a text that is no button.
    bool Press(const std::string& button);
};
