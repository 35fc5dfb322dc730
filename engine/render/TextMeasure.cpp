/*
 * Measures text in the window's font without drawing it and lends that measure to the UI labels.
 * While a WindowTextLayout lives, labels call WindowLineWidth, which converts UI units to pixels,
 * asks MeasureText and converts the width back. Fonts come from one shared cache.
 */
#include "engine/render/TextMeasure.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "engine/ui/LabelMeasure.h"
#include "engine/ui/UIRoot.h"

namespace engine::render {

namespace {

// The fonts opened for measuring, by file and pixel size; kept for the run.
class MeasureFonts {
public:
    TTF_Font* Get(const std::string& path, int pixelSize) {
        std::lock_guard lock(mutex_);
        if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
        const auto key = std::make_pair(path, pixelSize);
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
        TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
        // A font that failed to open is stored as null too, so the same path and size are not
        // tried again.
        fonts_.emplace(key, font);
        return font;
    }

private:
    std::mutex mutex_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

MeasureFonts& Fonts() {
    static MeasureFonts* fonts = new MeasureFonts();  // outlives every caller
    return *fonts;
}

}  // namespace

std::optional<TextExtent> MeasureText(std::string_view text, int pixelSize, const std::string& fontPath) {
    // The window's own clamp of a label's pixel size.
    pixelSize = std::clamp(pixelSize, 4, 512);
    TTF_Font* font = Fonts().Get(fontPath, pixelSize);
    if (!font) return std::nullopt;
    TextExtent extent;
    const int lineSkip = TTF_FontLineSkip(font);
    size_t start = 0;
    while (start <= text.size()) {
        // Without a further line break the end is the text's size, and start then passes it and
        // ends the loop. Empty text counts as one line, "a\n" as two.
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line(text.substr(start, end - start));
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0)
            extent.width = std::max(extent.width, w);
        ++extent.lines;
        start = end + 1;
    }
    extent.height = extent.lines > 0 ? TTF_FontHeight(font) + (extent.lines - 1) * lineSkip : 0;
    return extent;
}

float WindowLineWidth(std::string_view line, int fontSize) {
    const float unitsPerPixel = ui::UIRoot::PixelSizeAdjustment();
    if (unitsPerPixel <= 0.0f) return -1.0f;
    // At 0.5 units per pixel, size 20 is measured at 40 pixels, and a width of 100 pixels returns
    // as 50 units.
    const int pixelSize = static_cast<int>(std::lround(static_cast<float>(fontSize) / unitsPerPixel));
    const std::optional<TextExtent> extent = MeasureText(line, pixelSize);
    return extent ? static_cast<float>(extent->width) * unitsPerPixel : -1.0f;
}

// Nested layouts must end in reverse order, or an older measure is put back too early.
WindowTextLayout::WindowTextLayout() : previous_(ui::CurrentLineMeasure()) {
    ui::SetLineMeasure(&WindowLineWidth);
}

WindowTextLayout::~WindowTextLayout() {
    ui::SetLineMeasure(previous_);
}

}  // namespace engine::render
