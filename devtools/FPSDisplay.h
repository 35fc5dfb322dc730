#pragma once

#include <string>

#include "engine/ui/Gui.h"

// The frame-rate overlay and the time-scale keys. Both act only while ReporterCommend::showFPS
// is on: once a second the label reads "FPS : N, Fram : T ms, S" (frames counted, mean frame
// time, time scale); plus and keypad plus raise the time scale by 0.1, minus and keypad minus
// lower it by 0.1 while it is at least 0.1, keypad divide stops it, keypad multiply sets it to 1,
// and keypad Enter runs one frame and stops again. On the build target real it reads no key and
// draws nothing.
class FPSDisplay : public engine::ui::GuiBehaviour {
public:
    engine::ui::GuiRect rect;
    engine::ui::GuiStyle style;
    int frameCount = 0;
    float elapsed = 0.0f;  // unscaled seconds since the last report
    float frameTime = 0.0f;
    std::string text;
    float fOneTick = 0.0f;

    void Awake() override;
    void Update() override;
    void OnGUI() override;
};
