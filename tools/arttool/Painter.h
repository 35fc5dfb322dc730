#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "tools/arttool/Recipes.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace arttool {

// The fonts of one drawing thread: FreeType faces opened from the table's font files on first
// use, each wrapped as a cairo font face. FreeType faces are not shared between threads, so each
// thread keeps its own set.
class FontSet {
public:
    explicit FontSet(const Table& table);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // The face for a font name of the table; null (with `error` set) when it is unknown or its file
    // cannot be opened.
    cairo_font_face_t* Face(const std::string& font, std::string& error);
    // A glyph of a font by its glyph name (the icon font names its glyphs); 0 when it has none.
    unsigned long GlyphByName(const std::string& font, const std::string& glyphName);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Draws one recipe and writes it as a PNG file, `scale` times its full size (1 for hd, 0.5 for
// sd), through a temporary file renamed into place. False with `error` set when a layer is
// malformed, a font is missing or the file cannot be written.
bool PaintRecipe(const Table& table, const Recipe& recipe, double scale, FontSet& fonts,
                 const std::filesystem::path& file, std::string& error);

// The same into a cairo context already scaled to the recipe's full-size pixels (layers that
// draw other recipes use it).
bool PaintLayers(const Table& table, const Recipe& recipe, FontSet& fonts, cairo_t* cr, int depth,
                 std::string& error);

}  // namespace arttool
