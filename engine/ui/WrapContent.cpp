/*
 * Shows a long scrolling list with a fixed set of rows by moving rows that fall behind the window
 * round to its other end. Start collects the rows, lays them out in order and wraps them once;
 * from then on LateUpdate wraps them each frame. A row's position is the source of its item index,
 * and the callback receives that index whenever the row moves. The scroll view found above the
 * object gives both the axis and the window.
 */
#include "engine/ui/WrapContent.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

ScrollView* WrapContent::scrollView() const {
    const GameObject* go = gameObject();
    // The rows ask for it every frame: the one found last stands while it is still above.
    if (const ScrollView* held = scroll_.get(); held && go)
        for (const GameObject* o = go->parent(); o; o = o->parent())
            if (o == held->gameObject()) return scroll_.get();
    for (const GameObject* o = go ? go->parent() : nullptr; o; o = o->parent())
        if (auto* s = o->GetComponent<ScrollView>()) {
            scroll_ = Ref<ScrollView>(s);
            return s;
        }
    return nullptr;
}

bool WrapContent::horizontal() const {
    const ScrollView* s = scrollView();
    return s && s->movement == ScrollView::Movement::Horizontal;
}

// Rows run downward from y = 0, so a vertical list has negative indices: with itemSize 100, y =
// -300 gives -3, while a horizontal x = 300 gives 3.
int WrapContent::RealIndexOf(const GameObject* row) const {
    if (!row || itemSize == 0) return 0;
    const Vector3 p = row->localPosition();
    const float along = horizontal() ? p.x : p.y;
    return static_cast<int>(std::lround(along / static_cast<float>(itemSize)));
}

void WrapContent::CollectRows(bool byName) {
    rows_.clear();
    GameObject* go = gameObject();
    if (!go) return;
    std::vector<GameObject*> list;
    // A row this list hid (out of the window or the range) is still one of its rows.
    const auto hiddenHere = [this](const GameObject* child) {
        return std::any_of(hidden_.begin(), hidden_.end(),
                           [child](const Ref<GameObject>& row) { return row.get() == child; });
    };
    for (const auto& child : go->children())
        if (!child->isDestroying() && (child->activeSelf() || hiddenHere(child.get())))
            list.push_back(child.get());
    hidden_.clear();
    const bool h = horizontal();
    if (byName)
        std::stable_sort(list.begin(), list.end(),
                         [](const GameObject* a, const GameObject* b) { return a->name() < b->name(); });
    else
        std::stable_sort(list.begin(), list.end(), [h](const GameObject* a, const GameObject* b) {
            // Left to right, or top to bottom, where the larger y comes first.
            return h ? a->localPosition().x < b->localPosition().x
                     : a->localPosition().y > b->localPosition().y;
        });
    // Held as references that can turn null, so the loops over rows_ test each one; a lost row
    // keeps its slot and the others keep their numbers.
    for (GameObject* o : list)
        rows_.emplace_back(o);
}

void WrapContent::ResetChildPositions() {
    const bool h = horizontal();
    const float size = static_cast<float>(itemSize);
    for (size_t i = 0; i < rows_.size(); ++i) {
        GameObject* row = rows_[i].get();
        if (!row) continue;
        // With itemSize 100 the fourth row lands at x = 300 or y = -300; z is kept.
        const float along = static_cast<float>(i) * size;
        const float z = row->localPosition().z;
        row->SetLocalPosition(h ? Vector3{along, 0.0f, z} : Vector3{0.0f, -along, z});
    }
    // Makes the next full pass of WrapRows report every row, even those that did not move.
    firstTime = true;
}

void WrapContent::SortBasedOnScrollMovement() {
    // The order of the three steps matters: positions are given by place in rows_, and wrapping
    // starts from those positions.
    CollectRows(!sortByPosition);
    ResetChildPositions();
    WrapRows();
}

void WrapContent::SortAlphabetically() {
    CollectRows(true);
    ResetChildPositions();
    WrapRows();
}

// The real index is read from the row's position, so the row must be moved before this call.
// wrapIndex is its fixed slot in rows_.
void WrapContent::UpdateItem(GameObject* row, int wrapIndex) {
    if (onInitializeItem && row) onInitializeItem(row, wrapIndex, RealIndexOf(row));
}

void WrapContent::WrapRows() {
    GameObject* go = gameObject();
    const ScrollView* sv = scrollView();
    const Panel* panel = sv ? sv->panel() : nullptr;
    // Returning before firstTime is cleared holds the first full report back until a panel and
    // rows are there.
    if (!go || !panel || rows_.empty() || itemSize <= 0) return;
    const bool h = horizontal();
    // Equal bounds, such as 0 and 0, mean no limit, not a single item.
    const bool limited = minIndex < maxIndex;
    // The window's centre and half extent along the axis, in this object's space.
    const Rect view = panel->worldClipRect();
    const Vector3 c = go->InverseTransformPoint(Vector3(view.center()));
    const Vector3 edge = go->InverseTransformPoint(Vector3(Vector2{view.xMax, view.yMax}));
    const float center = h ? c.x : c.y;
    // The absolute value keeps the half extent positive when a negative scale swaps the sides.
    const float viewHalf = std::fabs(h ? edge.x - c.x : edge.y - c.y);
    const float size = static_cast<float>(itemSize);
    // The rows together cover one span, and a row may lie half a span from the centre. Five rows
    // of 100 give 500 and 250: with the centre at -300, a row at y = 0 is 300 away and moves to
    // -500, index -5.
    const float span = size * static_cast<float>(rows_.size());
    const float extents = span * 0.5f;
    const bool initAll = firstTime;
    firstTime = false;

    for (size_t i = 0; i < rows_.size(); ++i) {
        GameObject* row = rows_[i].get();
        if (!row) continue;
        Vector3 p = row->localPosition();
        // A reference into p, so changing it changes the position set below.
        float& along = h ? p.x : p.y;
        bool moved = false;
        // Move by whole spans toward the window (the content may have jumped far).
        while (along - center < -extents) {
            const float next = along + span;
            const int index = static_cast<int>(std::lround(next / size));
            if (limited && (index < minIndex || index > maxIndex)) break;
            along = next;
            moved = true;
        }
        while (along - center > extents) {
            const float next = along - span;
            const int index = static_cast<int>(std::lround(next / size));
            // A row whose next place is out of range stays where it is. With five rows of 100, a
            // range of -9..0 and the centre at -800, the row at -500 would go to index -10, so it
            // keeps index -5.
            if (limited && (index < minIndex || index > maxIndex)) break;
            along = next;
            moved = true;
        }
        if (moved) row->SetLocalPosition(p);
        const int index = RealIndexOf(row);
        bool show = !limited || (index >= minIndex && index <= maxIndex);
        // One extra row size past the window's edge keeps partly visible rows on: a half extent of
        // 200 with rows of 100 shows those less than 300 from the centre.
        if (show && cullContent) show = std::fabs(along - center) < viewHalf + size;
        // Acts only on a change, so a row that keeps its state costs no SetActive call each frame.
        if (row->activeSelf() != show) {
            row->SetActive(show);
            if (!show) {
                hidden_.emplace_back(row);
            } else {
                // A row shown again leaves the list, so if other code hides it later, CollectRows
                // will not take it for one hidden here.
                std::erase_if(hidden_,
                              [row](const Ref<GameObject>& held) { return !held || held.get() == row; });
            }
        }
        // Called last, when the row's position and active state are already settled; a row now
        // hidden is reported too.
        if (moved || initAll) UpdateItem(row, static_cast<int>(i));
    }
}

void WrapContent::Start() {
    // Without an index range the list has no ends, so the scroll view must not hold the content
    // within its bounds.
    if (ScrollView* sv = scrollView(); sv && minIndex >= maxIndex) sv->restrictWithinPanel = false;
    started_ = true;
    SortBasedOnScrollMovement();
}

void WrapContent::LateUpdate() {
    // Before Start no rows have been collected or laid out.
    if (!started_) return;
    WrapRows();
}

}  // namespace engine::ui
