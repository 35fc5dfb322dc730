#pragma once

#include <string>
#include <vector>

#include "engine/ui/Widget.h"

namespace engine::ui {

// A line or block of text. Headless: no glyphs are rendered; the printed size is estimated as
// font size x 0.5 per character (a code point) and font size + spacing per line, which the
// overflow modes use.
class Label : public Widget {
public:
    enum class Overflow : int {
        ShrinkContent = 0,  // text is scaled down to fit the size
        ClampContent = 1,   // lines that do not fit are cut off
        ResizeFreely = 2,   // the size follows the text (no wrapping)
        ResizeHeight = 3,   // width fixed, height follows the wrapped text
        Ellipsis = 4,       // cut off, the last shown line ends in "..."
    };
    enum class Alignment : int { Automatic = 0, Left = 1, Center = 2, Right = 3, Justified = 4 };

    std::string font;  // font name
    Overflow overflow = Overflow::ShrinkContent;
    Alignment alignment = Alignment::Automatic;
    int maxLineCount = 0;  // 0: no limit
    int spacingX = 0;
    int spacingY = 0;
    bool outline = false;
    bool shadow = false;  // a drop shadow in outlineColor at outlineDistance (not drawn by the window yet)
    bool bold = false;
    bool italic = false;
    Color outlineColor = Color::Black();
    Vector2 outlineDistance{1.0f, 1.0f};

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    void SetOverflow(Overflow mode);
    void SetMaxLineCount(int lines);
    void SetWidth(int width) override;
    void SetHeight(int height) override;

    // The text as it would show: wrapped, clamped or ellipsised for the size.
    const std::string& processedText();
    // Estimated size of the shown text in local units.
    Vector2 printedSize();
    // The font size actually used (below fontSize when ShrinkContent had to shrink).
    int finalFontSize();
    // Lays the text out again now (otherwise done lazily when a result is read).
    void ProcessText();

    // The estimated printed width of one line at a font size.
    static float EstimateLineWidth(std::string_view line, int fontSize, int spacingX = 0);

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Label>(*this); }
    const char* kind() const override { return "Label"; }
    bool drawable() const override { return true; }

private:
    // Wraps text to a width (<= 0: no wrapping) at a font size.
    std::vector<std::string> Wrap(float width, int fontSize) const;

    std::string text_;
    int fontSize_ = 20;
    bool dirty_ = true;
    std::string processed_;
    Vector2 printed_;
    int finalFontSize_ = 20;
};

}  // namespace engine::ui
