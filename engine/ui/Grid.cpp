#include "engine/ui/Grid.h"

#include <algorithm>
#include <vector>

namespace engine::ui {

void Grid::Reposition() {
    GameObject* go = gameObject();
    if (!go) return;
    std::vector<GameObject*> cells;
    for (const auto& child : go->children())
        if (!child->isDestroying() && (!hideInactive || child->activeSelf())) cells.push_back(child.get());
    if (sorting == Sorting::Alphabetic)
        std::stable_sort(cells.begin(), cells.end(),
                         [](const GameObject* a, const GameObject* b) { return a->name() < b->name(); });
    int x = 0, y = 0;
    for (GameObject* cell : cells) {
        const float z = cell->localPosition().z;
        if (arrangement == Arrangement::Horizontal)
            cell->SetLocalPosition(
                {cellWidth * static_cast<float>(x), -cellHeight * static_cast<float>(y), z});
        else
            cell->SetLocalPosition(
                {cellWidth * static_cast<float>(y), -cellHeight * static_cast<float>(x), z});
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
    repositionNow = false;
    Reposition();
}

}  // namespace engine::ui
