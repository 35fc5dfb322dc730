#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/render/SdlCanvas.h"

namespace engine::render {

// The size in pixels that the window gives a text set at a pixel size in its font: the widest
// line and the lines' height, each line broken only at a line break, as SdlCanvas draws labels.
// It needs no window (the text library alone); empty when the font cannot be opened.
struct TextExtent {
    int width = 0;
    int height = 0;
    int lines = 0;
};
std::optional<TextExtent> MeasureText(std::string_view text, int pixelSize,
                                      const std::string& fontPath = kDefaultFontPath);

// A line's width in UI units at a font size in UI units, as the window sets it on the current
// screen (-1 when the font cannot be opened): the labels' line measure (engine/ui/LabelMeasure.h).
float WindowLineWidth(std::string_view line, int fontSize);

// Labels measure their lines in the window's font while it lives (the run of a game command);
// the measure before it comes back after.
class WindowTextLayout {
public:
    WindowTextLayout();
    ~WindowTextLayout();
    WindowTextLayout(const WindowTextLayout&) = delete;
    WindowTextLayout& operator=(const WindowTextLayout&) = delete;

private:
    float (*previous_)(std::string_view, int);
};

}  // namespace engine::render
