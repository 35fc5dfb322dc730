/*
 * Places child cells in a grid in two passes: the first measures each cell and finds column widths
 * and row heights, the second sets positions from them. Reposition runs at Start and again in
 * LateUpdate when repositionNow is set.
 */
#include "engine/ui/Table.h"

#include <algorithm>
#include <vector>

#include "engine/ui/UiWalk.h"

namespace engine::ui {

Rect Table::RelativeBounds(const GameObject* object) {
    Rect r{};
    bool any = false;
    if (object) AddWidgetBounds(object, NodeTransform{}, r, any, true);
    return r;
}

void Table::Reposition() {
    GameObject* go = gameObject();
    if (!go) return;
    const std::vector<GameObject*> cells = LayoutCells(go, hideInactive, sorting == Sorting::Alphabetic);
    // At least one column is kept even without cells, because the row count divides by it.
    const size_t cols = columns > 0 ? static_cast<size_t>(columns) : std::max<size_t>(1, cells.size());
    // Rounds up: 7 cells in 3 columns take 3 rows, the last one short.
    const size_t rows = cells.empty() ? 0 : (cells.size() + cols - 1) / cols;
    std::vector<Rect> bounds;
    bounds.reserve(cells.size());
    std::vector<float> colWidth(cols, 0.0f), rowHeight(rows, 0.0f);
    for (size_t i = 0; i < cells.size(); ++i) {
        bounds.push_back(RelativeBounds(cells[i]));
        const Vector3 s = cells[i]->localScale();
        colWidth[i % cols] = std::max(colWidth[i % cols], bounds[i].width() * s.x);
        rowHeight[i / cols] = std::max(rowHeight[i / cols], bounds[i].height() * s.y);
    }
    float rowStart = 0.0f;
    for (size_t r = 0; r < rows; ++r) {
        float left = 0.0f;
        for (size_t c = 0; c < cols && r * cols + c < cells.size(); ++c) {
            const size_t i = r * cols + c;
            GameObject* cell = cells[i];
            const Vector3 s = cell->localScale();
            const Rect& b = bounds[i];
            // Subtracting the scaled edge cancels the child's own pivot: with left 0, padding 5
            // and xMin -50, x is 55 and the visible edge lands at 5.
            const float x = left + padding.x - b.xMin * s.x;
            const float y = direction == Direction::Down ? -(rowStart + padding.y) - b.yMax * s.y
                                                         : rowStart + padding.y - b.yMin * s.y;
            cell->SetLocalPosition({x, y, cell->localPosition().z});
            left += colWidth[c] + padding.x * 2.0f;
        }
        rowStart += rowHeight[r] + padding.y * 2.0f;
    }
    if (onReposition) onReposition();
}

void Table::Start() {
    Reposition();
}

void Table::LateUpdate() {
    if (!repositionNow) return;
    // Cleared first, so a request made inside onReposition survives to the next frame.
    repositionNow = false;
    Reposition();
}

}  // namespace engine::ui
