/*
 * Turns a label's text into the lines it shows, and does so lazily. The setters mark the result
 * dirty and note the object as edited; the getters for the shown text, printed size and used font
 * size run ProcessText first when the mark is set. ProcessText wraps the text, applies the
 * overflow mode and may resize the widget, all by widths from EstimateLineWidth. Those widths
 * depend on one measure shared by all labels, and swapping it leaves text already worked out as it
 * is until it is next processed.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneEdits.h"
#include "engine/ui/LabelMeasure.h"

namespace engine::ui {

namespace {

// Byte length of the UTF-8 sequence starting with this byte (1 for stray bytes).
size_t SequenceLength(unsigned char c) {
    // The largest threshold comes first, since 0xF0 also passes the two lower tests. Continuation
    // bytes (0x80 to 0xBF) fall through to 1, so a scan keeps moving.
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

size_t CodePointCount(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += SequenceLength(static_cast<unsigned char>(s[i])))
        ++n;
    return n;
}

// Splits off as many whole code points from the front of s as fit in width.
size_t FitPrefix(std::string_view s, float width, int fontSize, int spacingX) {
    size_t end = 0;
    size_t i = 0;
    while (i < s.size()) {
        // A sequence cut short by the end of the string must not carry the index past it.
        const size_t next = std::min(s.size(), i + SequenceLength(static_cast<unsigned char>(s[i])));
        // The whole prefix is measured each time, because spacing lies between characters and a
        // font's widths need not add up. At 10 units per character and width 35 three characters
        // fit; the result is 0 when even the first is too wide.
        if (Label::EstimateLineWidth(s.substr(0, next), fontSize, spacingX) > width) break;
        end = next;
        i = next;
    }
    return end;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += lines[i];
    }
    return out;
}

}  // namespace

namespace {
LineMeasure gLineMeasure = nullptr;

// The shown text is worked out again: a kept draw list looks at the label anew.
void NoteLabelEdit(const GameObject* object) {
    if (object) SceneEdits::NoteLooks(object);
}
}  // namespace

float Label::EstimateLineWidth(std::string_view line, int fontSize, int spacingX) {
    const size_t n = CodePointCount(line);
    if (n == 0) return 0.0f;
    // Spacing counts n - 1 times: four characters at size 20 with spacing 2 are estimated at 4 x
    // 10 + 3 x 2 = 46.
    const float spacing = static_cast<float>(n - 1) * static_cast<float>(spacingX);
    if (gLineMeasure)
        if (const float measured = gLineMeasure(line, fontSize); measured >= 0.0f) return measured + spacing;
    return static_cast<float>(n) * (static_cast<float>(fontSize) * 0.5f) + spacing;
}

void SetLineMeasure(LineMeasure measure) {
    gLineMeasure = measure;
}

LineMeasure CurrentLineMeasure() {
    return gLineMeasure;
}

void Label::SetText(std::string text) {
    // Setting the same text again costs no new layout and no edit note.
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
    NoteLabelEdit(gameObject());
}

void Label::SetFontSize(int size) {
    size = std::max(1, size);
    if (size == fontSize_) return;
    fontSize_ = size;
    dirty_ = true;
    NoteLabelEdit(gameObject());
}

void Label::SetOverflow(Overflow mode) {
    overflow = mode;
    dirty_ = true;
    NoteLabelEdit(gameObject());
}

void Label::SetMaxLineCount(int lines) {
    maxLineCount = std::max(0, lines);
    dirty_ = true;
    NoteLabelEdit(gameObject());
}

void Label::SetWidth(int width) {
    Widget::SetWidth(width);
    dirty_ = true;
    NoteLabelEdit(gameObject());
}

void Label::SetHeight(int height) {
    Widget::SetHeight(height);
    dirty_ = true;
    NoteLabelEdit(gameObject());
}

const std::string& Label::processedText() {
    if (dirty_) ProcessText();
    return processed_;
}

Vector2 Label::printedSize() {
    if (dirty_) ProcessText();
    return printed_;
}

int Label::finalFontSize() {
    if (dirty_) ProcessText();
    return finalFontSize_;
}

std::vector<std::string> Label::Wrap(float width, int size) const {
    std::vector<std::string> lines;
    std::string_view rest = text_;
    while (true) {
        // A newline ends a paragraph, so a trailing newline yields one last empty line.
        const size_t nl = rest.find('\n');
        std::string_view para = rest.substr(0, nl);
        if (width <= 0.0f) {
            lines.emplace_back(para);
        } else if (para.empty()) {
            lines.emplace_back();
        } else {
            while (!para.empty()) {
                if (EstimateLineWidth(para, size, spacingX) <= width) {
                    lines.emplace_back(para);
                    break;
                }
                size_t cut = FitPrefix(para, width, size, spacingX);
                // Prefer breaking at the last space that fits.
                const size_t space = para.substr(0, cut + 1).rfind(' ');
                // The search reaches one character past the cut, so a space right after the
                // fitting piece counts too. "hello world" at 10 units per character and width 80
                // fits 8 characters, finds the space at 5 and gives "hello", then "world". A space
                // at 0 is passed over, as it would give an empty line.
                if (space != std::string_view::npos && space > 0) cut = space;
                // Without this a width below one character would loop forever.
                if (cut == 0) cut = SequenceLength(static_cast<unsigned char>(para[0]));  // at least one
                cut = std::min(cut, para.size());
                lines.emplace_back(para.substr(0, cut));
                para.remove_prefix(cut);
                // Spaces at a break are dropped; those opening a paragraph stay.
                while (!para.empty() && para.front() == ' ')
                    para.remove_prefix(1);
            }
        }
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    return lines;
}

void Label::ProcessText() {
    dirty_ = false;
    finalFontSize_ = fontSize_;
    const float w = static_cast<float>(width()), h = static_cast<float>(height());
    auto lineHeight = [this](int size) { return static_cast<float>(size + spacingY); };
    auto widest = [this](const std::vector<std::string>& lines, int size) {
        float m = 0.0f;
        for (const auto& l : lines)
            m = std::max(m, EstimateLineWidth(l, size, spacingX));
        return m;
    };
    auto limitLines = [this](std::vector<std::string>& lines, size_t fit) {
        // The tighter limit wins. Callers passing lines.size() as fit apply maxLineCount alone.
        if (maxLineCount > 0) fit = std::min(fit, static_cast<size_t>(maxLineCount));
        const bool cut = lines.size() > fit;
        if (cut) lines.resize(fit);
        return cut;
    };

    std::vector<std::string> lines;
    // Empty text returns before the switch, so the resizing modes leave the widget's size alone.
    if (text_.empty()) {
        processed_.clear();
        printed_ = {0.0f, 0.0f};
        return;
    }
    switch (overflow) {
        case Overflow::ResizeFreely: {
            lines = Wrap(0.0f, fontSize_);
            limitLines(lines, lines.size());
            const Vector2 size{widest(lines, fontSize_),
                               lineHeight(fontSize_) * static_cast<float>(lines.size())};
            // The base setters are called directly: Label's own would mark the text dirty again
            // and note an edit in the middle of a layout.
            Widget::SetWidth(static_cast<int>(std::ceil(size.x)));
            Widget::SetHeight(static_cast<int>(std::ceil(size.y)));
            break;
        }
        case Overflow::ResizeHeight: {
            lines = Wrap(w, fontSize_);
            limitLines(lines, lines.size());
            Widget::SetHeight(
                static_cast<int>(std::ceil(lineHeight(fontSize_) * static_cast<float>(lines.size()))));
            break;
        }
        case Overflow::ShrinkContent: {
            int size = fontSize_;
            for (; size > 1; --size) {
                lines = Wrap(w, size);
                const size_t maxLines = maxLineCount > 0 ? static_cast<size_t>(maxLineCount) : lines.size();
                if (lines.size() <= maxLines && lineHeight(size) * static_cast<float>(lines.size()) <= h &&
                    widest(lines, size) <= w)
                    break;
            }
            // Size 1 is taken without a test, as there is nothing smaller to try.
            if (size <= 1) lines = Wrap(w, 1);
            limitLines(lines, lines.size());
            finalFontSize_ = std::max(1, size);
            break;
        }
        case Overflow::ClampContent:
        case Overflow::Ellipsis: {
            lines = Wrap(w, fontSize_);
            const float lh = lineHeight(fontSize_);
            // A height of 50 with lines of 20 fits 2. A box lower than one line fits 0, which
            // leaves no line for the dots. Negative spacing can bring the line height to 0 or
            // less, and then no line is cut for height.
            const size_t fit =
                lh > 0.0f ? static_cast<size_t>(std::max(0.0f, std::floor(h / lh))) : lines.size();
            const bool cut = limitLines(lines, fit);
            if (cut && overflow == Overflow::Ellipsis && !lines.empty()) {
                std::string& last = lines.back();
                const float dotsWidth =
                    EstimateLineWidth("...", fontSize_, spacingX) + static_cast<float>(spacingX);
                // Room is kept for the dots and the gap before them. At width 80 and 10 units per
                // character, 50 remain, so "hello wo" becomes "hello..."; a box narrower than the
                // dots shows them alone.
                const size_t keep = FitPrefix(last, std::max(0.0f, w - dotsWidth), fontSize_, spacingX);
                last = last.substr(0, keep) + "...";
            }
            break;
        }
    }
    processed_ = Join(lines);
    printed_ = {widest(lines, finalFontSize_), lineHeight(finalFontSize_) * static_cast<float>(lines.size())};
}

}  // namespace engine::ui
