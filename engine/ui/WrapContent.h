#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

class ScrollView;
class Panel;

// A list of many rows shown with a few child objects: placed on the object that holds the rows,
// under a scroll view's panel. Rows sit itemSize apart along the list's axis: rightward (+x)
// for a horizontal scroll view, downward (-y) for a vertical one. As the content scrolls, a row
// that leaves the window by more than half the rows' span is moved to the other end and
// onInitializeItem(row, wrapIndex, realIndex) is called for it. The real index of a row is its
// position along the axis divided by itemSize: x / itemSize for horizontal lists, y / itemSize
// for vertical ones (so the rows of a vertical list have indices 0, -1, -2, ...). With
// minIndex < maxIndex rows only go to real indices in that range (rows outside it are hidden and
// the scroll view's bounds span the range); with minIndex == maxIndex there is no limit and the
// scroll view is not held within bounds.
class WrapContent : public CloneableComponent<WrapContent> {
public:
    int itemSize = 100;
    // Hides rows that are out of the window.
    bool cullContent = true;
    int minIndex = 0;
    int maxIndex = 0;
    // Rows are sorted by their position when the list starts (else by name).
    bool sortByPosition = true;
    std::function<void(GameObject* row, int wrapIndex, int realIndex)> onInitializeItem;

    // Set when the rows have been placed from scratch; the next wrap reinitialises every row.
    bool firstTime = true;

    ScrollView* scrollView() const;
    bool horizontal() const;
    // The rows, in the order wrap indices refer to.
    const std::vector<Ref<GameObject>>& rows() const { return rows_; }
    // Takes the active children, and the rows it hid itself, as rows sorted by position (or by
    // name), places them from index 0 and initialises every row.
    void SortBasedOnScrollMovement();
    void SortAlphabetically();
    // Puts the rows back to their start positions (row i at real index 0, -1, ... / 0, 1, ...).
    void ResetChildPositions();
    // Moves rows that left the window to the other end. Derived lists extend it.
    virtual void WrapRows();
    // The real index of a row object from its position.
    int RealIndexOf(const GameObject* row) const;

    void Start() override;
    void LateUpdate() override;

protected:
    void UpdateItem(GameObject* row, int wrapIndex);
    void CollectRows(bool byName);

    std::vector<Ref<GameObject>> rows_;
    // The scroll view found last above the list.
    mutable Ref<ScrollView> scroll_;
    // Rows this list deactivated; a new sort takes them back.
    std::vector<Ref<GameObject>> hidden_;
    bool started_ = false;
    Vector3 lastPanelPosition_;
};

}  // namespace engine::ui
