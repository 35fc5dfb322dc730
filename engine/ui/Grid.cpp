/*
 * Places the cells that LayoutCells returns by counting along a line and across lines, at start,
 * on request or at a flagged LateUpdate.
 */
#include "engine/ui/Grid.h"

#include <vector>

#include "engine/ui/UiWalk.h"

namespace engine::ui {

void Grid::Reposition() {
    GameObject* go = gameObject();
    if (!go) return;
    const std::vector<GameObject*> cells = LayoutCells(go, hideInactive, sorting == Sorting::Alphabetic);
    int x = 0, y = 0;
    for (GameObject* cell : cells) {
        const float z = cell->localPosition().z;
        if (arrangement == Arrangement::Horizontal)
            cell->SetLocalPosition(
                {cellWidth * static_cast<float>(x), -cellHeight * static_cast<float>(y), z});
        else
            cell->SetLocalPosition(
                {cellWidth * static_cast<float>(y), -cellHeight * static_cast<float>(x), z});
        // With 3 per line and 200-unit cells, the sixth cell has x = 2, y = 1: (400, -200) when
        // Horizontal, (200, -400) when Vertical.
        if (++x >= maxPerLine && maxPerLine > 0) {
            x = 0;
            ++y;
        }
    }
    if (onReposition) onReposition();
}

void Grid::Start() {
    Reposition();
}

void Grid::LateUpdate() {
    if (!repositionNow) return;
    // Cleared first, so an onReposition callback can request another layout.
    repositionNow = false;
    Reposition();
}

}  // namespace engine::ui
