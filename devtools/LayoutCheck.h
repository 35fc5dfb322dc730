#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

// The layout check of a settled screen, read from what --dump-ui prints (engine/ui's dump with
// each widget's "rect", "clip" and a control's "touch"). Within every view under the UI camera:
//  - no two controls (widgets that take taps) overlap;
//  - every control lies inside the screen and is at least 64 px on its smaller side on a screen
//    720 px wide (the same share of the width on any other screen);
//  - every picture that is no background spanning the screen shows whole inside the screen;
//  - no label's text, measured in the window's font at the size the window sets it, runs past
//    its box (a label that sizes itself by its text: past the control it sits on), nor off the
//    screen, nor lies under a picture of its view drawn over it, nor shows over the same text at
//    another size or place (a shadow layer is the same size, a few pixels off);
//  - nothing of a view lies under the wallet row of the lobby or the event lobby.
// A few pairs that a screen places so on purpose are allowed, each by a rule of its own
// (LayoutCheck.cpp, kAllowed).
namespace LayoutCheck {

// The screen: pixels and UI units per pixel.
struct Screen {
    int width = 0;
    int height = 0;
    float unitsPerPixel = 1.0f;
};

struct Fault {
    std::string rule;  // "overlap", "offscreen", "small", "cut", "text", "covered", "twice", "wallet"
    std::vector<std::string> widgets;
    std::string detail;
};

std::vector<Fault> Check(const nlohmann::json& dump, const Screen& screen);

// Prints one line per fault, "layout SCREEN WxH: RULE: WIDGET[, WIDGET]: DETAIL", or one
// "layout SCREEN WxH: ok (N controls, M labels)" line; whether there was no fault.
bool Report(std::ostream& out, const std::string& screenName, const nlohmann::json& dump,
            const Screen& screen);
// The same over the world as it stands now, on the current screen and UI root, named after the
// view on top (`game --layout-check`).
bool Report(std::ostream& out, engine::World& world);

}  // namespace LayoutCheck
