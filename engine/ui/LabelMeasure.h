#pragma once

#include <string_view>

namespace engine::ui {

// How Label measures a line: its width in UI units at a font size, as the window's font sets it
// (a negative answer: not known, and the estimate of font size x 0.5 per character stands in).
// The game sets the window's measure for its run (engine::render::WindowTextLayout), so text
// shrinks, wraps and sizes by the letters it is drawn in; none is set by default.
using LineMeasure = float (*)(std::string_view line, int fontSize);
void SetLineMeasure(LineMeasure measure);
LineMeasure CurrentLineMeasure();

}  // namespace engine::ui
