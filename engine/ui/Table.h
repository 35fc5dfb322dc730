#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {

// Lays the active children out in rows of `columns` cells (0: one row), each cell as wide as the
// widest child of its column and each row as tall as its tallest child, with padding around
// every cell. A child's size is the bounds of the widgets in its subtree (in its own space); it
// is placed with its bounds' top-left corner at the cell's top-left corner. Rows go down from
// the table's origin (Direction::Up: rows go up).
class Table : public CloneableComponent<Table> {
public:
    enum class Direction : int { Down = 0, Up = 1 };
    enum class Sorting : int { None = 0, Alphabetic = 1 };

    int columns = 0;
    Direction direction = Direction::Down;
    Sorting sorting = Sorting::None;
    Vector2 padding;
    bool hideInactive = true;
    bool repositionNow = false;
    std::function<void()> onReposition;

    void Reposition();

    // The bounds of every widget under an object, in that object's local space (empty rect at
    // the origin when there is none).
    static Rect RelativeBounds(const GameObject* object);

    void Start() override;
    void LateUpdate() override;
};

}  // namespace engine::ui
