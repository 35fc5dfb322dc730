/*
 * Turns a recipe, a list of JSON layers, into a PNG with cairo. PaintRecipe opens an image surface
 * and calls PaintLayers, which paints the layers in order, later ones on top; PaintLayer merges a
 * layer with its style, works out its box and then draws a nested recipe, text, a badge or a
 * shape. A nested recipe goes back through PaintLayers with a greater depth, so the two call each
 * other. Coordinates stay in recipe units throughout, and cairo's matrix does the scaling.
 * Failures travel up as false plus an error text. FontSet opens fonts on first use and keeps them
 * for later layers, on top of one FreeType library shared by the process.
 */
#include "tools/arttool/Painter.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <cairo-ft.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <system_error>
#include <vector>

namespace arttool {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The outermost recipe is painted at depth 0 and a recipe layer is refused once its depth reaches
// this value, so four levels can nest below the outermost one. This is also what ends a recipe
// that names itself, directly or through others.
constexpr int kMaxDepth = 4;

// Channels run from 0 to 1 and are not multiplied by alpha, as cairo's rgba calls expect. The
// default is opaque black.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

// A rectangle in the units of the recipe being painted, with y growing downwards. side(), the
// shorter side, is the measure for line widths, corner radii and shadow drops, so these keep their
// proportion in a long, thin box.
struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
    double side() const { return std::min(w, h); }
};

Rgba Darken(Rgba c, double f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// Moves each channel the share f of the way to white, so it cannot pass 1 while f is at most 1:
// 0.4 with f 0.35 becomes 0.4 + 0.6 * 0.35 = 0.61. Alpha is kept.
Rgba Lighten(Rgba c, double f) {
    return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a};
}

// A colour: "#RRGGBB", "#RRGGBBAA" or a name of the table, then words that change it: "dark"
// (two thirds), "darker", "light", "lighter", "grey" (desaturated) and "aNN" (NN % opaque).
bool ParseColor(const Table& table, const std::string& text, Rgba& out, std::string& error, int depth = 0) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find(' ', at);
        const std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!word.empty()) words.push_back(word);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    // Runs of spaces give no words, so a text of spaces alone ends here too. After this check
    // words[0] exists and has at least one character, which base[0] below relies on.
    if (words.empty()) {
        error = "an empty colour";
        return false;
    }
    const std::string& base = words[0];
    if (base[0] == '#' && (base.size() == 7 || base.size() == 9)) {
        unsigned value = 0;
        for (size_t i = 1; i < base.size(); ++i) {
            const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(base[i])));
            const int digit = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
            if (digit < 0) {
                error = "\"" + base + "\" is not a colour";
                return false;
            }
            value = value * 16 + static_cast<unsigned>(digit);
        }
        // Six digits get an opaque alpha byte, so both forms unpack the same way: "#FF8040"
        // becomes 0xFF8040FF, which gives 1.0, 0.502, 0.251 and alpha 1.0.
        if (base.size() == 7) value = (value << 8) | 0xFF;
        out = {((value >> 24) & 0xFF) / 255.0, ((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0,
               (value & 0xFF) / 255.0};
    } else {
        const auto it = table.colors.find(base);
        // Table colours may refer to other table colours. The depth limit ends a chain that leads
        // back to itself, which then gets the same error as an unknown name.
        if (it == table.colors.end() || depth > 4) {
            error = "\"" + base + "\" is no colour of the table";
            return false;
        }
        if (!ParseColor(table, it->second, out, error, depth + 1)) return false;
    }
    // The words apply from left to right to the colour found so far. For a table name that colour
    // already includes the changes written in its own entry, so a "dark" there and a "dark" here
    // multiply to 4/9.
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "dark") {
            out = Darken(out, 2.0 / 3.0);
        } else if (w == "darker") {
            out = Darken(out, 0.45);
        } else if (w == "light") {
            out = Lighten(out, 0.3);
        } else if (w == "lighter") {
            out = Lighten(out, 0.6);
        } else if (w == "grey") {
            const double l = 0.3 * out.r + 0.59 * out.g + 0.11 * out.b;
            out = {l * 0.8 + out.r * 0.2, l * 0.8 + out.g * 0.2, l * 0.8 + out.b * 0.2, out.a};
        } else if (w.size() > 1 && w[0] == 'a' && std::all_of(w.begin() + 1, w.end(), ::isdigit)) {
            // The number scales the alpha already there instead of replacing it: "#FF000080 a50"
            // ends at about 0.25, not 0.5.
            out.a *= std::stoi(w.substr(1)) / 100.0;
        } else {
            error = "\"" + w + "\" does not change a colour (dark, darker, light, lighter, grey, aNN)";
            return false;
        }
    }
    return true;
}

void SetColor(cairo_t* cr, const Rgba& c, double alpha = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
}

// A field of the wrong type counts as missing and gives the fallback without an error; Str does
// the same for strings.
double Num(const nlohmann::json& layer, const char* key, double fallback) {
    const auto it = layer.find(key);
    return it != layer.end() && it->is_number() ? it->get<double>() : fallback;
}

std::string Str(const nlohmann::json& layer, const char* key, const std::string& fallback = {}) {
    const auto it = layer.find(key);
    return it != layer.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// A string counts as set whatever it says, which lets "rim" carry a colour and switch the rim on
// at once. A number, null or false counts as off, so a layer can turn off a flag of its style with
// false.
bool Flag(const nlohmann::json& layer, const char* key) {
    const auto it = layer.find(key);
    return it != layer.end() && ((it->is_boolean() && it->get<bool>()) || it->is_string());
}

// ---- Shapes, as paths in a box ----

void StarPath(cairo_t* cr, const Box& b, int points, double inner, double turn = -kPi / 2) {
    // Outer and inner corners alternate, so five points make ten corners, 36 degrees apart, the
    // first straight up because y grows downwards. Width and height scale separately, so a box
    // that is not square stretches the star.
    for (int i = 0; i < points * 2; ++i) {
        const double a = turn + kPi * i / points;
        const double r = (i % 2 == 0) ? 0.5 : 0.5 * inner;
        const double x = b.cx() + std::cos(a) * r * b.w;
        const double y = b.cy() + std::sin(a) * r * b.h;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void RoundRectPath(cairo_t* cr, const Box& b, double radius) {
    // Larger radii would make the corner arcs overlap: in a box of 100 by 40 a radius of 30
    // becomes 20, and the short sides turn into half circles. cairo_arc joins each arc to the one
    // before with a straight line, which draws the sides.
    radius = std::min({radius, b.w / 2, b.h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, b.x + b.w - radius, b.y + radius, radius, -kPi / 2, 0);
    cairo_arc(cr, b.x + b.w - radius, b.y + b.h - radius, radius, 0, kPi / 2);
    cairo_arc(cr, b.x + radius, b.y + b.h - radius, radius, kPi / 2, kPi);
    cairo_arc(cr, b.x + radius, b.y + radius, radius, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void EllipsePath(cairo_t* cr, const Box& b) {
    // The circle is drawn under a stretched matrix that is undone before anyone strokes the path,
    // so the ellipse keeps its form while a later line has even width. Both sides of the box must
    // be non-zero, because cairo puts the context in an error state on a scale that cannot be
    // inverted.
    cairo_save(cr);
    cairo_translate(cr, b.cx(), b.cy());
    cairo_scale(cr, b.w / 2, b.h / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

// Points in the box's unit square.
void UnitPath(cairo_t* cr, const Box& b, const std::vector<std::pair<double, double>>& pts, bool close) {
    // Adds to the current path without clearing it, so a shape can be put together from several
    // calls, as the balloon and its knot are.
    for (size_t i = 0; i < pts.size(); ++i) {
        const double x = b.x + pts[i].first * b.w, y = b.y + pts[i].second * b.h;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    if (close) cairo_close_path(cr);
}

void CurveTo(cairo_t* cr, const Box& b, double x1, double y1, double x2, double y2, double x3, double y3) {
    cairo_curve_to(cr, b.x + x1 * b.w, b.y + y1 * b.h, b.x + x2 * b.w, b.y + y2 * b.h, b.x + x3 * b.w,
                   b.y + y3 * b.h);
}

void MoveTo(cairo_t* cr, const Box& b, double x, double y) {
    cairo_move_to(cr, b.x + x * b.w, b.y + y * b.h);
}

// The shape names recipes use; false for an unknown one.
bool ShapePath(cairo_t* cr, const std::string& shape, const Box& b, const nlohmann::json& layer) {
    // Whatever path was left in the context is dropped first, because the caller copies the whole
    // current path afterwards. On false the caller words the error, since nothing is reported from
    // here.
    cairo_new_path(cr);
    if (shape == "rect") {
        cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    } else if (shape == "round") {
        RoundRectPath(cr, b, Num(layer, "radius", 0.18) * b.side());
    } else if (shape == "circle" || shape == "ellipse") {
        EllipsePath(cr, b);
    } else if (shape == "ring") {
        // A band around the centre, "inner" the hole's share of the box (filled even-odd).
        const double inner = std::clamp(Num(layer, "inner", 0.7), 0.0, 0.98);
        EllipsePath(cr, b);
        // With inner 0.7 in a box 100 wide the hole is 70 wide and starts 15 in. Both ellipses run
        // the same way round, so the hole stays open only under the even-odd rule that PaintShape
        // sets for this shape.
        EllipsePath(cr, {b.cx() - b.w * inner / 2, b.cy() - b.h * inner / 2, b.w * inner, b.h * inner});
    } else if (shape == "heart") {
        // The right half mirrors the left around x = 0.5 (0.30 and 0.70, 0.47 and 0.53), so a
        // control point moved on one side needs its twin moved too.
        MoveTo(cr, b, 0.5, 0.96);
        CurveTo(cr, b, 0.30, 0.80, 0.0, 0.62, 0.0, 0.33);
        CurveTo(cr, b, 0.0, 0.12, 0.16, 0.02, 0.29, 0.02);
        CurveTo(cr, b, 0.40, 0.02, 0.47, 0.09, 0.5, 0.18);
        CurveTo(cr, b, 0.53, 0.09, 0.60, 0.02, 0.71, 0.02);
        CurveTo(cr, b, 0.84, 0.02, 1.0, 0.12, 1.0, 0.33);
        CurveTo(cr, b, 1.0, 0.62, 0.70, 0.80, 0.5, 0.96);
        cairo_close_path(cr);
    } else if (shape == "star") {
        // Here "points" is a number, the count of tips; for the "path" shape the same field is an
        // array of coordinates.
        StarPath(cr, b, static_cast<int>(Num(layer, "points", 5)), Num(layer, "inner", 0.5));
    } else if (shape == "burst") {
        StarPath(cr, b, static_cast<int>(Num(layer, "points", 12)), Num(layer, "inner", 0.7));
    } else if (shape == "diamond") {
        UnitPath(cr, b, {{0.5, 0.0}, {0.95, 0.38}, {0.5, 1.0}, {0.05, 0.38}}, true);
    } else if (shape == "gem") {
        UnitPath(cr, b, {{0.25, 0.08}, {0.75, 0.08}, {1.0, 0.36}, {0.5, 0.96}, {0.0, 0.36}}, true);
    } else if (shape == "leaf") {
        MoveTo(cr, b, 0.08, 0.92);
        CurveTo(cr, b, 0.02, 0.45, 0.30, 0.05, 0.94, 0.06);
        CurveTo(cr, b, 0.96, 0.70, 0.55, 0.98, 0.08, 0.92);
        cairo_close_path(cr);
    } else if (shape == "drop") {
        // A round fruit with a small dent at the top.
        MoveTo(cr, b, 0.5, 0.12);
        CurveTo(cr, b, 0.62, 0.02, 1.0, 0.05, 1.0, 0.52);
        CurveTo(cr, b, 1.0, 0.80, 0.78, 1.0, 0.5, 1.0);
        CurveTo(cr, b, 0.22, 1.0, 0.0, 0.80, 0.0, 0.52);
        CurveTo(cr, b, 0.0, 0.05, 0.38, 0.02, 0.5, 0.12);
        cairo_close_path(cr);
    } else if (shape == "teardrop") {
        MoveTo(cr, b, 0.5, 0.0);
        CurveTo(cr, b, 0.62, 0.22, 0.92, 0.42, 0.92, 0.64);
        CurveTo(cr, b, 0.92, 0.86, 0.73, 1.0, 0.5, 1.0);
        CurveTo(cr, b, 0.27, 1.0, 0.08, 0.86, 0.08, 0.64);
        CurveTo(cr, b, 0.08, 0.42, 0.38, 0.22, 0.5, 0.0);
        cairo_close_path(cr);
    } else if (shape == "hexagon") {
        UnitPath(cr, b, {{0.25, 0.03}, {0.75, 0.03}, {1.0, 0.5}, {0.75, 0.97}, {0.25, 0.97}, {0.0, 0.5}},
                 true);
    } else if (shape == "triangle") {
        UnitPath(cr, b, {{0.5, 0.0}, {1.0, 1.0}, {0.0, 1.0}}, true);
    } else if (shape == "arrow") {
        // Pointing right; "rotate" turns it.
        UnitPath(cr, b,
                 {{0.0, 0.35}, {0.55, 0.35}, {0.55, 0.1}, {1.0, 0.5}, {0.55, 0.9}, {0.55, 0.65}, {0.0, 0.65}},
                 true);
    } else if (shape == "arrows") {
        // A pair pointing apart along the box's width.
        UnitPath(cr, b,
                 {{0.0, 0.5},
                  {0.3, 0.12},
                  {0.3, 0.34},
                  {0.7, 0.34},
                  {0.7, 0.12},
                  {1.0, 0.5},
                  {0.7, 0.88},
                  {0.7, 0.66},
                  {0.3, 0.66},
                  {0.3, 0.88}},
                 true);
    } else if (shape == "cross") {
        UnitPath(cr, b,
                 {{0.35, 0},
                  {0.65, 0},
                  {0.65, 0.35},
                  {1, 0.35},
                  {1, 0.65},
                  {0.65, 0.65},
                  {0.65, 1},
                  {0.35, 1},
                  {0.35, 0.65},
                  {0, 0.65},
                  {0, 0.35},
                  {0.35, 0.35}},
                 true);
    } else if (shape == "cloud") {
        cairo_new_sub_path(cr);
        // The overlapping parts merge into one silhouette because PaintShape fills this shape with
        // the winding rule; with even-odd the overlaps would become holes.
        EllipsePath(cr, {b.x, b.y + b.h * 0.35, b.w * 0.45, b.h * 0.6});
        EllipsePath(cr, {b.x + b.w * 0.22, b.y, b.w * 0.55, b.h * 0.75});
        EllipsePath(cr, {b.x + b.w * 0.55, b.y + b.h * 0.3, b.w * 0.45, b.h * 0.65});
        cairo_rectangle(cr, b.x + b.w * 0.2, b.y + b.h * 0.5, b.w * 0.6, b.h * 0.45);
    } else if (shape == "balloon") {
        MoveTo(cr, b, 0.5, 0.86);
        CurveTo(cr, b, 0.2, 0.80, 0.04, 0.55, 0.04, 0.40);
        CurveTo(cr, b, 0.04, 0.15, 0.25, 0.0, 0.5, 0.0);
        CurveTo(cr, b, 0.75, 0.0, 0.96, 0.15, 0.96, 0.40);
        CurveTo(cr, b, 0.96, 0.55, 0.8, 0.80, 0.5, 0.86);
        cairo_close_path(cr);
        // The knot starts at 0.84, a little above the body's lowest point at 0.86, so no gap shows
        // between them. Both outlines run clockwise, so the winding rule keeps the overlap filled.
        UnitPath(cr, b, {{0.5, 0.84}, {0.58, 0.94}, {0.42, 0.94}}, true);
    } else if (shape == "cup") {
        UnitPath(cr, b, {{0.08, 0.0}, {0.92, 0.0}, {0.78, 1.0}, {0.22, 1.0}}, true);
    } else if (shape == "barrel") {
        MoveTo(cr, b, 0.2, 0.0);
        cairo_line_to(cr, b.x + 0.8 * b.w, b.y);
        CurveTo(cr, b, 1.02, 0.3, 1.02, 0.7, 0.8, 1.0);
        cairo_line_to(cr, b.x + 0.2 * b.w, b.y + b.h);
        CurveTo(cr, b, -0.02, 0.7, -0.02, 0.3, 0.2, 0.0);
        cairo_close_path(cr);
    } else if (shape == "path") {
        const auto it = layer.find("points");
        if (it == layer.end() || !it->is_array()) return false;
        std::vector<std::pair<double, double>> pts;
        // Entries that are not a pair of numbers are passed over, and the count is checked on what
        // remains.
        for (const auto& p : *it)
            if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
                pts.emplace_back(p[0].get<double>(), p[1].get<double>());
        if (pts.size() < 2) return false;
        if (Flag(layer, "smooth") && pts.size() >= 3) {
            MoveTo(cr, b, pts[0].first, pts[0].second);
            // After the start, points are taken in twos, a control point and then an end point,
            // and the control serves for both of cairo's handles. Five points give two curves, 0
            // to 2 bent by 1 and 2 to 4 bent by 3; with an even count the last point has no
            // partner and is not used.
            for (size_t i = 1; i + 1 < pts.size(); i += 2) {
                const auto& c = pts[i];
                const auto& e = pts[i + 1];
                cairo_curve_to(cr, b.x + c.first * b.w, b.y + c.second * b.h, b.x + c.first * b.w,
                               b.y + c.second * b.h, b.x + e.first * b.w, b.y + e.second * b.h);
            }
            if (Flag(layer, "closed")) cairo_close_path(cr);
        } else {
            UnitPath(cr, b, pts, Flag(layer, "closed"));
        }
    } else {
        return false;
    }
    return true;
}

// ---- Fills ----

bool SetFill(cairo_t* cr, const Table& table, const nlohmann::json& layer, const Box& b, std::string& error) {
    const auto gradient = layer.find("gradient");
    // A gradient wins over "fill" and "shade"; with fewer than two entries it is passed over and
    // "fill" is used. Needing two also keeps the division by size - 1 below from being by zero.
    // Stops are spread evenly from top to bottom, so three colours sit at 0, 0.5 and 1.
    if (gradient != layer.end() && gradient->is_array() && gradient->size() >= 2) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h);
        for (size_t i = 0; i < gradient->size(); ++i) {
            Rgba c;
            if (!(*gradient)[i].is_string() ||
                !ParseColor(table, (*gradient)[i].get<std::string>(), c, error)) {
                cairo_pattern_destroy(p);
                // A stop that is not a string never reaches ParseColor, so no message has been set
                // for it yet.
                if (error.empty()) error = "gradient stops must be colours";
                return false;
            }
            cairo_pattern_add_color_stop_rgba(p, static_cast<double>(i) / (gradient->size() - 1), c.r, c.g,
                                              c.b, c.a);
        }
        cairo_set_source(cr, p);
        // The context holds its own reference to the source, so the pattern can be released here
        // while it is still in use.
        cairo_pattern_destroy(p);
        return true;
    }
    Rgba c;
    if (!ParseColor(table, Str(layer, "fill", "#FFFFFF"), c, error)) return false;
    if (Flag(layer, "shade")) {
        // Candy shading: lighter at the top, the colour in the middle, darker at the bottom.
        cairo_pattern_t* p = cairo_pattern_create_radial(b.cx() - b.w * 0.12, b.y + b.h * 0.3,
                                                         b.side() * 0.05, b.cx(), b.cy(), b.side() * 0.62);
        const Rgba top = Lighten(c, 0.35), bottom = Darken(c, 0.78);
        cairo_pattern_add_color_stop_rgba(p, 0.0, top.r, top.g, top.b, c.a);
        cairo_pattern_add_color_stop_rgba(p, 0.55, c.r, c.g, c.b, c.a);
        cairo_pattern_add_color_stop_rgba(p, 1.0, bottom.r, bottom.g, bottom.b, c.a);
        cairo_set_source(cr, p);
        cairo_pattern_destroy(p);
        return true;
    }
    SetColor(cr, c);
    return true;
}

// Six wedges of the piece colours turning around the centre (the five-colour piece).
void RainbowFill(cairo_t* cr, const Table& table, const Box& b) {
    static const char* kHues[] = {"green", "purple", "red", "orange", "yellow", "blue"};
    // The whole diagonal is used as radius, so the straight outer edges of the wedges lie beyond
    // the box's corners: in a box of 60 by 80, r is 100, the edges come no nearer than about 87
    // and the corners are 50 away. The caller's clip cuts off the rest.
    const double r = std::hypot(b.w, b.h);
    for (int i = 0; i < 6; ++i) {
        Rgba c;
        std::string ignored;
        // A table without one of these names still gets six different colours; the message is
        // dropped on purpose so that it does not fail the layer.
        if (!ParseColor(table, kHues[i], c, ignored)) c = {0.5 + 0.08 * i, 0.5, 0.9 - 0.1 * i, 1};
        const double a0 = i * kPi / 3, a1 = (i + 1) * kPi / 3;
        cairo_move_to(cr, b.cx(), b.cy());
        // Each wedge bends as it goes out: a swirl.
        cairo_curve_to(cr, b.cx() + std::cos(a0 + 0.9) * r * 0.2, b.cy() + std::sin(a0 + 0.9) * r * 0.2,
                       b.cx() + std::cos(a0 + 0.5) * r * 0.4, b.cy() + std::sin(a0 + 0.5) * r * 0.4,
                       b.cx() + std::cos(a0) * r, b.cy() + std::sin(a0) * r);
        cairo_line_to(cr, b.cx() + std::cos(a1) * r, b.cy() + std::sin(a1) * r);
        // The way back uses the same control points as the next wedge's way out, as its a0 is this
        // a1. Changing the bend in one curve and not in the other would open gaps or overlaps
        // between wedges.
        cairo_curve_to(cr, b.cx() + std::cos(a1 + 0.5) * r * 0.4, b.cy() + std::sin(a1 + 0.5) * r * 0.4,
                       b.cx() + std::cos(a1 + 0.9) * r * 0.2, b.cy() + std::sin(a1 + 0.9) * r * 0.2, b.cx(),
                       b.cy());
        cairo_close_path(cr);
        SetColor(cr, c);
        cairo_fill(cr);
    }
}

// ---- Layers ----

Box LayerBox(const nlohmann::json& layer, const Box& canvas) {
    const auto it = layer.find("box");
    Box b = canvas;
    if (it != layer.end() && it->is_array() && it->size() == 4) {
        // The four entries are x, y, width and height as shares of the canvas: [0.25, 0.5, 0.5,
        // 0.5] on 200 by 100 gives x 50, y 50, 100 wide and 50 high. They must be numbers, since
        // get<double> throws on other types.
        b = {canvas.x + (*it)[0].get<double>() * canvas.w, canvas.y + (*it)[1].get<double>() * canvas.h,
             (*it)[2].get<double>() * canvas.w, (*it)[3].get<double>() * canvas.h};
    }
    const double inset = Num(layer, "inset", 0.0);
    // The inset is a share of each side and is taken off at both ends, so 0.1 of a width of 100
    // leaves 80. It has to stay below 0.5 for any area to remain.
    if (inset > 0) b = {b.x + b.w * inset, b.y + b.h * inset, b.w * (1 - 2 * inset), b.h * (1 - 2 * inset)};
    return b;
}

// The layer's fields over its style's.
nlohmann::json Resolve(const Table& table, const nlohmann::json& layer) {
    const std::string style = Str(layer, "style");
    if (style.empty()) return layer;
    const auto it = table.styles.find(style);
    if (it == table.styles.end()) return layer;
    // A style may itself name a style, so the base is resolved first and the nearer fields are
    // laid over it. Values are replaced whole, not merged: a "gradient" in the layer displaces the
    // style's entire list. An unknown style name is no error; the layer is then used as it stands.
    nlohmann::json merged = Resolve(table, it->second);
    for (auto field = layer.begin(); field != layer.end(); ++field)
        if (field.key() != "style") merged[field.key()] = field.value();
    return merged;
}

bool PaintShape(const Table& table, const nlohmann::json& layer, const Box& b, cairo_t* cr,
                std::string& error) {
    const std::string shape = Str(layer, "shape", "rect");
    if (!ShapePath(cr, shape, b, layer)) {
        error = "\"" + shape + "\" is no shape (or its points are missing)";
        return false;
    }
    // A ring's hole stays open in its fill, clip and shadow (the layer's state is restored after).
    cairo_set_fill_rule(cr, shape == "ring" ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    // Clipping, filling and stroking each use up the current path, so the copy is put back before
    // each step that needs it. It belongs to this function, and every return below must destroy
    // it.
    cairo_path_t* path = cairo_copy_path(cr);
    const double side = b.side();
    const bool stroked = Flag(layer, "stroke");
    if (Flag(layer, "shadow")) {
        cairo_save(cr);
        // The copied path holds user-space coordinates, so adding it again under a shifted matrix
        // moves the shadow: in a box of 100 by 50 the default drop is 50 * 0.04 = 2 units. The
        // shadow comes before everything else, so the shape covers all but its lower edge.
        cairo_translate(cr, 0, side * Num(layer, "shadowDrop", 0.04));
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        cairo_set_source_rgba(cr, 0, 0, 0, Num(layer, "shadowAlpha", 0.25));
        if (stroked) {
            cairo_set_line_width(cr, Num(layer, "width", 0.08) * side);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        } else {
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    if (stroked) {
        // A line only: "fill" is its colour, "width" its width as a share of the box.
        Rgba c;
        if (!ParseColor(table, Str(layer, "fill", "#FFFFFF"), c, error)) {
            cairo_path_destroy(path);
            return false;
        }
        SetColor(cr, c);
        cairo_set_line_width(cr, Num(layer, "width", 0.08) * side);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        cairo_path_destroy(path);
        return true;
    }
    // From here to the matching restore, all painting is cut to the shape. That is why the fill
    // can simply paint everything and stripes, rim and gloss need not follow the edge themselves.
    cairo_save(cr);
    cairo_clip(cr);
    if (Str(layer, "fill") == "rainbow") {
        RainbowFill(cr, table, b);
    } else {
        if (!SetFill(cr, table, layer, b, error)) {
            cairo_restore(cr);
            cairo_path_destroy(path);
            return false;
        }
        cairo_paint(cr);
    }
    // Stripes along the line a piece clears: white bands across the shape.
    const std::string stripes = Str(layer, "stripes");
    if (!stripes.empty()) {
        cairo_set_source_rgba(cr, 1, 1, 1, Num(layer, "stripeAlpha", 0.85));
        const bool horizontal = stripes == "h" || stripes == "hv";
        const bool vertical = stripes == "v" || stripes == "hv";
        for (int i = 0; i < 3; ++i) {
            // The middles lie at 0.26, 0.50 and 0.74 of the box, and each band is 0.09 thick, so
            // the first runs from 0.215 to 0.305. For "hv" all six bands go into one path and one
            // fill, so the crossings are not painted twice and do not come out more opaque.
            const double t = 0.26 + 0.24 * i;
            if (horizontal) cairo_rectangle(cr, b.x, b.y + b.h * (t - 0.045), b.w, b.h * 0.09);
            if (vertical) cairo_rectangle(cr, b.x + b.w * (t - 0.045), b.y, b.w * 0.09, b.h);
        }
        cairo_fill(cr);
    }
    // The rim: a band inside the edge in the colour darkened by a third.
    if (Flag(layer, "rim")) {
        Rgba rim;
        const std::string rimColor = layer.contains("rim") && layer["rim"].is_string()
                                         ? layer["rim"].get<std::string>()
                                         : Str(layer, "fill", "#808080") + " dark";
        // "rainbow" is no colour that could be darkened, so it gets a fixed dark tone, as does a
        // rim colour that cannot be read. The rim never fails the layer, so the message ParseColor
        // left is cleared.
        if (Str(layer, "fill") == "rainbow" || !ParseColor(table, rimColor, rim, error)) {
            error.clear();
            rim = {0.25, 0.2, 0.35, 1};
        }
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        SetColor(cr, rim);
        // The line is centred on the edge and the clip hides its outer half, hence the factor of
        // two: a rimWidth of 0.08 on a side of 100 strokes 16 units, of which 8 show.
        cairo_set_line_width(cr, 2 * Num(layer, "rimWidth", 0.08) * side);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    // The highlight: white at 35 % in the top third.
    if (Flag(layer, "gloss")) {
        cairo_new_path(cr);
        EllipsePath(cr, {b.x + b.w * 0.22, b.y + b.h * 0.1, b.w * 0.5, b.h * 0.24});
        cairo_set_source_rgba(cr, 1, 1, 1, Num(layer, "glossAlpha", 0.35));
        cairo_fill(cr);
    }
    // Lifting the clip lets the outline below show on both sides of the edge; under the clip it
    // would lose its outer half.
    cairo_restore(cr);
    // The outline depends on the field being there, not on its value: anything that is not a
    // string gives a black one.
    if (layer.contains("outline")) {
        Rgba c;
        if (!ParseColor(table, Str(layer, "outline", "#000000"), c, error)) {
            cairo_path_destroy(path);
            return false;
        }
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        SetColor(cr, c);
        cairo_set_line_width(cr, Num(layer, "outlineWidth", 0.03) * side);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    cairo_path_destroy(path);
    return true;
}

// Text or a glyph fitted into the box, centred; "outline" strokes it first.
bool PaintText(const Table& table, const nlohmann::json& layer, const Box& b, FontSet& fonts, cairo_t* cr,
               std::string& error) {
    const std::string font = Str(layer, "font", layer.contains("icon") ? "icon" : "display");
    cairo_font_face_t* face = fonts.Face(font, error);
    if (!face) return false;
    cairo_set_font_face(cr, face);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // Without hinting, glyph outlines keep their true proportions, so extents measured at the
    // probe size still hold after scaling to the box.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    const bool emoji = font == "emoji";
    // Colour emoji come in one bitmap size; other fonts are measured at a round size.
    const double probe = emoji ? 109.0 : 100.0;
    cairo_set_font_size(cr, probe);
    std::vector<cairo_glyph_t> glyphs;
    cairo_text_extents_t ext{};
    std::string text = Str(layer, layer.contains("glyph") ? "glyph" : "text");
    if (layer.contains("icon")) {
        // An icon by its name in the table's icons, else by the font's own glyph names.
        const std::string name = Str(layer, "icon");
        const auto it = table.icons.find(name);
        if (it != table.icons.end()) {
            // The table gives the code point in hexadecimal, and the lines below write it as three
            // bytes of UTF-8, the form for U+0800 to U+FFFF. "E5CA" becomes EE 97 8A. std::stoul
            // throws when the entry does not start with a hexadecimal number.
            const unsigned long cp = std::stoul(it->second, nullptr, 16);
            text.clear();
            text += static_cast<char>(0xE0 | (cp >> 12));
            text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (const unsigned long index = fonts.GlyphByName(font, name); index != 0) {
            glyphs.push_back({index, 0, 0});
        } else {
            error = "the font \"" + font + "\" has no icon \"" + name + "\" (add it to \"icons\")";
            return false;
        }
    }
    if (glyphs.empty()) {
        if (text.empty()) {
            error = "a text layer without text";
            return false;
        }
        cairo_glyph_t* list = nullptr;
        int count = 0;
        cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr);
        if (cairo_scaled_font_text_to_glyphs(scaled, 0, 0, text.c_str(), static_cast<int>(text.size()), &list,
                                             &count, nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS) {
            error = "the text \"" + text + "\" cannot be set in " + font;
            return false;
        }
        glyphs.assign(list, list + count);
        cairo_glyph_free(list);
    }
    cairo_glyph_extents(cr, glyphs.data(), static_cast<int>(glyphs.size()), &ext);
    // Blank text such as a single space has no ink. It counts as drawn, and leaving here keeps the
    // divisions below from being by zero.
    if (ext.width <= 0 || ext.height <= 0) return true;
    const double fit = Num(layer, "fit", 0.9);
    // The tighter direction decides, so the text is never stretched: ink of 60 by 72 in a box of
    // 200 by 100 with fit 0.9 allows 3.0 across but 1.25 down, and k is 1.25. The outline is not
    // measured, so it reaches beyond the fitted size.
    const double k = std::min(b.w * fit / ext.width, b.h * fit / ext.height);
    cairo_save(cr);
    // The ink is centred, not the advance width or the baseline: the bearings lead from the text
    // origin to the ink's corner, and half its size leads on to its middle. Everything is
    // multiplied by k because the scale comes after this shift.
    cairo_translate(cr, b.cx() - (ext.x_bearing + ext.width / 2) * k,
                    b.cy() - (ext.y_bearing + ext.height / 2) * k);
    cairo_scale(cr, k, k);
    if (layer.contains("outline") && !emoji) {
        Rgba c;
        if (!ParseColor(table, Str(layer, "outline"), c, error)) {
            cairo_restore(cr);
            return false;
        }
        cairo_new_path(cr);
        cairo_glyph_path(cr, glyphs.data(), static_cast<int>(glyphs.size()));
        SetColor(cr, c);
        // 8 % of the type size on each side.
        cairo_set_line_width(cr, Num(layer, "outlineWidth", 0.16) * probe);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    Rgba c;
    if (!ParseColor(table, Str(layer, "color", "#FFFFFF"), c, error)) {
        cairo_restore(cr);
        return false;
    }
    SetColor(cr, c);
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    cairo_restore(cr);
    return true;
}

bool PaintLayer(const Table& table, const nlohmann::json& raw, const Box& canvas, FontSet& fonts, cairo_t* cr,
                int depth, std::string& error) {
    if (!raw.is_object()) {
        error = "a layer must be an object";
        return false;
    }
    const nlohmann::json layer = Resolve(table, raw);
    const Box b = LayerBox(layer, canvas);
    const double alpha = Num(layer, "alpha", 1.0);
    const double rotate = Num(layer, "rotate", 0.0);
    cairo_save(cr);
    if (rotate != 0.0) {
        // Moves the box's centre to the origin, turns, and moves it back, so the layer turns in
        // place instead of swinging around the canvas corner.
        cairo_translate(cr, b.cx(), b.cy());
        cairo_rotate(cr, rotate * kPi / 180.0);
        cairo_translate(cr, -b.cx(), -b.cy());
    }
    // The layer is collected as one picture and faded as a whole at the end; fading each step by
    // itself would let the fill show through the rim and the shadow through the fill.
    if (alpha < 1.0) cairo_push_group(cr);
    // Failures below set this instead of returning, so that the group and the saved state opened
    // above are always closed again.
    bool ok = true;
    if (layer.contains("recipe")) {
        // Another recipe in the box ("fallback": the one to draw when it has none); "grey" draws
        // it as a greyed silhouette with a faint copy over it.
        const std::string name = Str(layer, "recipe");
        const Recipe* other = table.Find(name);
        if (!other && layer.contains("fallback")) other = table.Find(Str(layer, "fallback"));
        if (!other || depth >= kMaxDepth) {
            error = other ? "recipes nest too deep at " + name : "no recipe \"" + name + "\" to draw";
            ok = false;
        } else {
            cairo_translate(cr, b.x, b.y);
            // The other recipe's own size is mapped onto the box, each direction by itself, so a
            // box of other proportions stretches it. Its layers go on working in their own units.
            cairo_scale(cr, b.w / other->width, b.h / other->height);
            if (Flag(layer, "grey")) {
                cairo_push_group(cr);
                ok = PaintLayers(table, *other, fonts, cr, depth + 1, error);
                // The group is popped even when painting failed, to keep pushes and pops in
                // balance. Its alpha then serves as a stencil for flat grey, and the same picture
                // goes over it at 30 %.
                cairo_pattern_t* shape = cairo_pop_group(cr);
                cairo_set_source_rgba(cr, 0.55, 0.56, 0.6, 1.0);
                cairo_mask(cr, shape);
                cairo_set_source(cr, shape);
                cairo_paint_with_alpha(cr, 0.3);
                cairo_pattern_destroy(shape);
            } else {
                ok = PaintLayers(table, *other, fonts, cr, depth + 1, error);
            }
        }
    } else if (layer.contains("glyph") || layer.contains("text") || layer.contains("icon")) {
        ok = PaintText(table, layer, b, fonts, cr, error);
    } else if (layer.contains("badge")) {
        // A count: a small white numeral in a dark circle at the bottom right.
        const double d = canvas.side() * Num(layer, "badgeSize", 0.36);
        // The badge sits in the corner of the canvas, not of the layer's box: with a shorter side
        // of 100 it is 36 across, its right and bottom edges touching the canvas edges.
        const Box circle{canvas.x + canvas.w - d, canvas.y + canvas.h - d, d, d};
        cairo_new_path(cr);
        EllipsePath(cr, circle);
        cairo_set_source_rgba(cr, 0.12, 0.12, 0.18, 0.88);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_set_line_width(cr, d * 0.07);
        cairo_stroke(cr);
        // The count goes through PaintText as a small layer made here, fitted to 62 % of the
        // circle so it clears the ring. A number is turned into text by dump(), so 12 and "12"
        // look the same.
        nlohmann::json text = {
            {"text", layer["badge"].is_string() ? layer["badge"].get<std::string>() : layer["badge"].dump()},
            {"font", Str(layer, "font", "display")},
            {"fit", 0.62}};
        ok = PaintText(table, text, circle, fonts, cr, error);
    } else {
        // A layer with none of the fields above is a shape, and with no fields at all a white
        // rectangle filling the canvas.
        ok = PaintShape(table, layer, b, cr, error);
    }
    if (alpha < 1.0) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
    return ok;
}

}  // namespace

// ---- Fonts ----

namespace {

// One FreeType library for the process: cairo keeps font faces in caches shared by every thread
// and lets go of them from any thread, so a face must never outlive its library, and making and
// freeing faces on it is serialised.
std::mutex& FaceMutex() {
    static std::mutex mutex;
    return mutex;
}

// Made once, on the first call, and never freed, so it outlives each face. When FreeType cannot
// start, the result stays null and Face reports the font as one that cannot be opened.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

// Cairo calls this when the last reference to a font face goes, from whichever thread that happens
// on. It takes FaceMutex, which is not recursive, so no cairo call that may release a face belongs
// inside that lock.
void DoneFace(void* face) {
    std::lock_guard<std::mutex> lock(FaceMutex());
    FT_Done_Face(static_cast<FT_Face>(face));
}

}  // namespace

struct FontSet::Impl {
    // Held by reference, so the table must outlive the font set.
    const Table& table;
    struct Entry {
        // Kept for glyph name lookups and not freed through this field: the cairo face beside it
        // carries the duty to call DoneFace. The map has no lock of its own, so a font set is for
        // one thread at a time.
        FT_Face face = nullptr;
        cairo_font_face_t* cairo = nullptr;
    };
    std::map<std::string, Entry> faces;
    explicit Impl(const Table& t) : table(t) {}
};

FontSet::FontSet(const Table& table) : impl_(std::make_unique<Impl>(table)) {}

FontSet::~FontSet() {
    // Cairo frees each FreeType face (DoneFace) once its caches let go of the font face too.
    for (auto& [name, entry] : impl_->faces)
        if (entry.cairo) cairo_font_face_destroy(entry.cairo);
}

// The result belongs to the set, and callers must not destroy it. A font that failed to open is
// not remembered, so the next request tries again.
cairo_font_face_t* FontSet::Face(const std::string& font, std::string& error) {
    auto& faces = impl_->faces;
    if (auto it = faces.find(font); it != faces.end() && it->second.cairo) return it->second.cairo;
    const auto file = impl_->table.fonts.find(font);
    if (file == impl_->table.fonts.end()) {
        error = "no font \"" + font + "\" in the table's fonts";
        return nullptr;
    }
    FT_Face face = nullptr;
    bool opened = false;
    if (FT_Library library = Library()) {
        // The lock covers just the opening of the face and is let go before the cairo calls below.
        std::lock_guard<std::mutex> lock(FaceMutex());
        opened = FT_New_Face(library, file->second.c_str(), 0, &face) == 0;
    }
    if (!opened) {
        error = "cannot open the font file " + file->second + " (scripts/setup installs the font packages)";
        return nullptr;
    }
    const bool color = FT_HAS_COLOR(face);
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, color ? FT_LOAD_COLOR : 0);
    // Cairo tells attachments apart by the address of the key, so it has to be static; its content
    // does not matter.
    static const cairo_user_data_key_t kFaceKey{};
    cairo_font_face_set_user_data(cairoFace, &kFaceKey, face, &DoneFace);
    faces[font] = {face, cairoFace};
    return cairoFace;
}

unsigned long FontSet::GlyphByName(const std::string& font, const std::string& glyphName) {
    std::string error;
    // Makes sure the entry exists before it is read below. A font that cannot be opened, a font
    // without glyph names and an unknown name all give 0.
    if (!Face(font, error)) return 0;
    FT_Face face = impl_->faces[font].face;
    if (!FT_HAS_GLYPH_NAMES(face)) return 0;
    return FT_Get_Name_Index(face, glyphName.c_str());
}

// ---- Pictures ----

bool PaintLayers(const Table& table, const Recipe& recipe, FontSet& fonts, cairo_t* cr, int depth,
                 std::string& error) {
    const Box canvas{0, 0, static_cast<double>(recipe.width), static_cast<double>(recipe.height)};
    for (const auto& layer : recipe.layers) {
        if (!PaintLayer(table, layer, canvas, fonts, cr, depth, error)) {
            // Each level puts its name in front, so an error deep inside reads as a path from the
            // outer recipe to the inner one.
            error = recipe.name + ": " + error;
            return false;
        }
    }
    return true;
}

bool PaintRecipe(const Table& table, const Recipe& recipe, double scale, FontSet& fonts,
                 const std::filesystem::path& file, std::string& error) {
    const int w = std::max(1, static_cast<int>(std::lround(recipe.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(recipe.height * scale)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    // The scale comes from the rounded size, not from the one asked for, so the drawing fills the
    // picture exactly: a width of 75 at half size gives 38 pixels and a factor of 38/75 instead of
    // 0.5.
    cairo_scale(cr, static_cast<double>(w) / recipe.width, static_cast<double>(h) / recipe.height);
    bool ok = PaintLayers(table, recipe, fonts, cr, 0, error);
    cairo_destroy(cr);
    if (ok) {
        // The picture is written beside its target and then renamed, so a failed write does not
        // leave a broken file under the final name. Being in the same folder keeps the rename
        // within one file system.
        const std::filesystem::path temp = file.string() + ".part";
        if (cairo_surface_write_to_png(surface, temp.c_str()) != CAIRO_STATUS_SUCCESS) {
            error = "cannot write " + temp.string();
            ok = false;
        } else {
            std::error_code ec;
            std::filesystem::rename(temp, file, ec);
            if (ec) {
                error = "cannot move " + temp.string() + " into place: " + ec.message();
                std::filesystem::remove(temp, ec);
                ok = false;
            }
        }
    }
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace arttool
