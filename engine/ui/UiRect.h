/*
 * Provides the rectangle arithmetic shared by UI layout, hit tests and dumps. Most operations
 * return a new value, while Encapsulate grows the rectangle in place; none of them reorders
 * corners given the wrong way round.
 */
#pragma once

#include <algorithm>

#include "engine/scene/Math.h"

namespace engine::ui {

// An axis-aligned rectangle in UI units (y up), kept as its minimum and maximum corners.
struct Rect {
    // The default is a point at the origin, not "nothing": growing it takes in the origin, so
    // bounds should start from a first real point.
    float xMin = 0.0f;
    float yMin = 0.0f;
    float xMax = 0.0f;
    float yMax = 0.0f;

    static Rect FromCenterSize(Vector2 center, Vector2 size) {
        return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, center.x + size.x * 0.5f,
                center.y + size.y * 0.5f};
    }
    float width() const { return xMax - xMin; }
    float height() const { return yMax - yMin; }
    Vector2 center() const { return {(xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f}; }
    Vector2 size() const { return {width(), height()}; }
    bool empty() const { return xMax <= xMin || yMax <= yMin; }
    // Edges count as inside.
    bool Contains(Vector2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
    // Strict, unlike Contains: 0..10 and 10..20 share an edge but do not overlap.
    bool Overlaps(const Rect& o) const {
        return xMin < o.xMax && o.xMin < xMax && yMin < o.yMax && o.yMin < yMax;
    }
    Rect Intersect(const Rect& o) const {
        Rect r{std::max(xMin, o.xMin), std::max(yMin, o.yMin), std::min(xMax, o.xMax),
               std::min(yMax, o.yMax)};
        // Disjoint inputs collapse to zero size: 0..10 with 20..30 gives 20..20, not a width of
        // -10.
        if (r.xMax < r.xMin) r.xMax = r.xMin;
        if (r.yMax < r.yMin) r.yMax = r.yMin;
        return r;
    }
    Rect Union(const Rect& o) const {
        return {std::min(xMin, o.xMin), std::min(yMin, o.yMin), std::max(xMax, o.xMax),
                std::max(yMax, o.yMax)};
    }
    void Encapsulate(Vector2 p) {
        xMin = std::min(xMin, p.x);
        yMin = std::min(yMin, p.y);
        xMax = std::max(xMax, p.x);
        yMax = std::max(yMax, p.y);
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine::ui
