#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine::ui {

// Lays the active children out in cells of a fixed size: row by row (Horizontal: x grows, then
// a new row further down) or column by column (Vertical: y goes down, then a new column to the
// right), maxPerLine cells a line (0: one line). The first cell's centre is the grid's origin.
class Grid : public CloneableComponent<Grid> {
public:
    enum class Arrangement : int { Horizontal = 0, Vertical = 1 };
    enum class Sorting : int { None = 0, Alphabetic = 1 };

    Arrangement arrangement = Arrangement::Horizontal;
    Sorting sorting = Sorting::None;
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;
    int maxPerLine = 0;
    bool hideInactive = true;
    // Set to lay the children out at the next LateUpdate.
    bool repositionNow = false;
    std::function<void()> onReposition;

    // Lays the children out now.
    void Reposition();

    void Start() override;
    void LateUpdate() override;
};

}  // namespace engine::ui
