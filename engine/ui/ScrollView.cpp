/*
 * Turns drags into movement of the panel's object and keeps its content against the panel's
 * window. OnPress stops any motion, OnDrag moves the content and records momentum, and LateUpdate
 * then plays out either a spring or that momentum. Each displacement goes through MoveRelative,
 * which shifts the clip offset the opposite way. RestrictOffset compares bounds() with LocalView,
 * both in the panel's local space, and its result drives the slower pull past an edge, the instant
 * correction and the spring back.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiWalk.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WrapContent.h"

namespace engine::ui {

namespace {

constexpr float kStopSpeed = 0.05f;  // UI units a frame below which momentum ends
constexpr float kArrive = 0.25f;     // distance at which a spring snaps to its target

// The window of a panel in its own local space.
Rect LocalView(const Panel* panel) {
    const NodeTransform self = NodeTransform::Of(panel->gameObject());
    const Rect world = panel->worldClipRect();
    const Vector2 a = self.InverseTransformPoint(Vector3(Vector2{world.xMin, world.yMin})).xy();
    const Vector2 b = self.InverseTransformPoint(Vector3(Vector2{world.xMax, world.yMax})).xy();
    // Min and max are taken again because a negative scale swaps the corners: at x scale -1, world
    // 10..20 becomes -10..-20 and must be returned as -20..-10.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The share of the remaining distance to cover in dt. The exponential makes two half steps leave
// the same remainder as one whole step, so speed does not depend on frame rate. Strength 13 over
// 0.1 s covers about 73%; a dt of 0 covers nothing.
float Damp(float strength, float dt) {
    return 1.0f - std::exp(-strength * dt);
}

}  // namespace

Panel* ScrollView::panel() const {
    return gameObject() ? Panel::Find(gameObject()) : nullptr;
}

Rect ScrollView::bounds() {
    GameObject* go = gameObject();
    Rect r{};
    bool any = false;
    if (!go) return r;
    // A wrapping list with a limited range along the only axis the view moves on spans exactly
    // its range there, so its rows are not walked (the other axis is never read).
    const auto spansItsRange = [this](const GameObject* child) {
        const WrapContent* wrap = child->GetComponent<WrapContent>();
        // The two tests are equal only for Unrestricted movement, where both axes are read and the
        // rows have to be walked after all.
        if (!wrap || wrap->minIndex >= wrap->maxIndex || canMoveHorizontally() == canMoveVertically())
            return false;
        return wrap->horizontal() == canMoveHorizontally();
    };
    for (const auto& child : go->children())
        if (!spansItsRange(child.get()))
            AddWidgetBounds(child.get(), NodeTransform{}.Child(child.get()), r, any);
    // A wrapping list with a limited range spans its whole range, not only the rows it shows.
    for (const auto& child : go->children()) {
        const WrapContent* wrap = child->GetComponent<WrapContent>();
        if (!wrap || !child->activeInHierarchy() || wrap->minIndex >= wrap->maxIndex) continue;
        const float half = static_cast<float>(wrap->itemSize) * 0.5f;
        // An item is centred on index * itemSize, so half an item is added at each end: indices
        // 0..9 with size 100 span -50..950.
        const float lo = static_cast<float>(wrap->minIndex * wrap->itemSize) - half;
        const float hi = static_cast<float>(wrap->maxIndex * wrap->itemSize) + half;
        const bool horizontal = wrap->horizontal();
        const NodeTransform inView = NodeTransform{}.Child(child.get());
        for (Vector2 p : {horizontal ? Vector2{lo, 0.0f} : Vector2{0.0f, lo},
                          horizontal ? Vector2{hi, 0.0f} : Vector2{0.0f, hi}}) {
            const Vector2 local = inView.TransformPoint(Vector3(p)).xy();
            // The first point replaces the empty rectangle instead of growing it; otherwise the
            // origin would count as content. Later points widen only the list's own axis.
            if (!any) {
                r = {local.x, local.y, local.x, local.y};
                any = true;
            } else if (horizontal) {
                r.xMin = std::min(r.xMin, local.x);
                r.xMax = std::max(r.xMax, local.x);
            } else {
                r.yMin = std::min(r.yMin, local.y);
                r.yMax = std::max(r.yMax, local.y);
            }
        }
    }
    return r;
}

void ScrollView::MoveRelative(Vector3 relative) {
    GameObject* go = gameObject();
    if (!go) return;
    go->SetLocalPosition(go->localPosition() + relative);
    if (Panel* p = go->GetComponent<Panel>()) {
        const Vector3 s = go->localScale();
        // The offset is in the panel's own units while the move is in its parent's, hence the
        // division: at scale 2, a move of 10 shifts the clip by -5. An axis with zero scale leaves
        // the clip alone.
        p->clipOffset = p->clipOffset -
                        Vector2{s.x != 0.0f ? relative.x / s.x : 0.0f, s.y != 0.0f ? relative.y / s.y : 0.0f};
    }
}

void ScrollView::MoveAbsolute(Vector3 absolute) {
    GameObject* go = gameObject();
    if (!go) return;
    const GameObject* parent = go->parent();
    const Vector3 a = parent ? parent->InverseTransformPoint(absolute) : absolute;
    // Subtracting the converted origin cancels the parent's position, leaving an offset with only
    // its rotation and scale applied.
    const Vector3 b = parent ? parent->InverseTransformPoint(Vector3::Zero()) : Vector3::Zero();
    MoveRelative(a - b);
}

void ScrollView::SetDragAmount(float x, float y, bool /*updateScrollbars*/) {
    const Panel* p = panel();
    if (!p || !gameObject()) return;
    const Rect b = bounds();
    const Rect view = LocalView(p);
    const Vector3 s = gameObject()->localScale();
    Vector3 move;
    if (canMoveHorizontally()) {
        // With content 0..1000 and a window 0..200, x = 0.5 gives a targetMin of 400, so the
        // content moves 400 to the left. The factor s.x turns local units into the parent's.
        const float targetMin = b.xMin + x * (b.width() - view.width());
        move.x = -(targetMin - view.xMin) * s.x;
    }
    if (canMoveVertically()) {
        // Local y grows upwards, so this axis is measured from the top edge: y = 0 lines up the
        // two tops, y = 1 the two bottoms.
        const float targetMax = b.yMax - y * (b.height() - view.height());
        move.y = -(targetMax - view.yMax) * s.y;
    }
    MoveRelative(move);
}

void ScrollView::ResetPosition() {
    // The spring has to go first, or the next LateUpdate would pull the content back towards the
    // old target.
    DisableSpring();
    SetDragAmount(contentPivot.x, contentPivot.y);
}

// The move, in the parent's units, that would bring the content to rest inside the window; zero on
// an axis that is fine or cannot move.
Vector2 ScrollView::RestrictOffset() {
    const Panel* p = panel();
    if (!p || !gameObject()) return {};
    const Rect b = bounds();
    const Rect view = LocalView(p);
    auto axis = [](float bMin, float bMax, float vMin, float vMax, float pivot, bool lowFirst) {
        // Content at least as large as the window can leave a gap at one end only. For a window
        // 0..200, content 20..520 returns -20 and content -400..100 returns 100.
        if (bMax - bMin >= vMax - vMin) {
            if (bMin > vMin) return vMin - bMin;
            if (bMax < vMax) return vMax - bMax;
            return 0.0f;
        }
        // Content smaller than the window: keep it at the pivot's edge.
        const float lowEdge = vMin - bMin, highEdge = vMax - bMax;
        // Pivot 0 means left on x but top on y, the high edge, so y is flipped. Content 0..100 in
        // a window 0..200 with pivot 0 moves 0 on x and 100 on y.
        const float t = lowFirst ? pivot : 1.0f - pivot;
        return lowEdge + (highEdge - lowEdge) * t;
    };
    Vector2 off;
    if (canMoveHorizontally()) off.x = axis(b.xMin, b.xMax, view.xMin, view.xMax, contentPivot.x, true);
    if (canMoveVertically()) off.y = axis(b.yMin, b.yMax, view.yMin, view.yMax, contentPivot.y, false);
    const Vector3 s = gameObject()->localScale();
    return {off.x * s.x, off.y * s.y};
}

bool ScrollView::RestrictWithinBounds(bool instant) {
    const Vector2 off = RestrictOffset();
    // The tolerance absorbs rounding; LateUpdate asks again on idle frames and would otherwise
    // keep starting new springs.
    if (std::fabs(off.x) < 0.001f && std::fabs(off.y) < 0.001f) return false;
    if (instant) {
        DisableSpring();
        MoveRelative(Vector3(off));
    } else {
        SpringTo(gameObject()->localPosition() + Vector3(off), 13.0f);
    }
    return true;
}

// Replaces a running spring, whose onFinished is dropped without being called. A strength of zero
// or less falls back to 8.
void ScrollView::SpringTo(Vector3 localPosition, float strength, std::function<void()> onFinished) {
    momentum_ = {};
    springTarget_ = localPosition;
    springStrength_ = strength > 0.0f ? strength : 8.0f;
    springFinished_ = std::move(onFinished);
}

void ScrollView::DisableSpring() {
    springTarget_.reset();
    springFinished_ = nullptr;
    momentum_ = {};
}

bool ScrollView::ShouldMove() const {
    if (!disableDragIfFits) return true;
    const Panel* p = panel();
    if (!p) return false;
    // bounds() is not const because derived views may store their result in it.
    const Rect b = const_cast<ScrollView*>(this)->bounds();
    const Rect view = LocalView(p);
    return (canMoveHorizontally() && b.width() > view.width() + 0.5f) ||
           (canMoveVertically() && b.height() > view.height() + 0.5f);
}

void ScrollView::OnPress(bool pressed) {
    if (!isActiveAndEnabled()) return;
    if (pressed) {
        pressed_ = true;
        DisableSpring();
        return;
    }
    pressed_ = false;
    if (dragging_) {
        // Cleared before the callback, so isDragging() is already false inside it.
        dragging_ = false;
        if (onDragFinished) onDragFinished();
    }
    if (dragEffect == DragEffect::None) momentum_ = {};
    // With MomentumAndSpring the correction is left to LateUpdate, which springs back; the other
    // effects snap into place on release.
    if (restrictWithinPanel && dragEffect != DragEffect::MomentumAndSpring) RestrictWithinBounds(true);
}

void ScrollView::OnDrag(Vector2 delta) {
    if (!isActiveAndEnabled() || !pressed_ || !ShouldMove()) return;
    if (!dragging_) {
        dragging_ = true;
        if (onDragStarted) onDragStarted();
    }
    const GameObject* parent = gameObject()->parent();
    const Vector3 ps = parent ? parent->lossyScale() : Vector3::One();
    // The drag is divided by the parent's overall scale to give the local units MoveRelative
    // expects.
    Vector3 d{ps.x != 0.0f ? delta.x / ps.x : 0.0f, ps.y != 0.0f ? delta.y / ps.y : 0.0f, 0.0f};
    if (!canMoveHorizontally()) d.x = 0.0f;
    if (!canMoveVertically()) d.y = 0.0f;
    // Dragging past the edge moves the content at half speed.
    if (restrictWithinPanel) {
        const Vector2 off = RestrictOffset();
        // The offset points back into the window, so a drag of opposite sign leads further out. It
        // is measured before this move, so the step that first crosses the edge still runs at full
        // speed.
        if ((off.x > 0.0f && d.x < 0.0f) || (off.x < 0.0f && d.x > 0.0f)) d.x *= 0.5f;
        if ((off.y > 0.0f && d.y < 0.0f) || (off.y < 0.0f && d.y > 0.0f)) d.y *= 0.5f;
    }
    MoveRelative(d);
    // Momentum is a distance per frame that averages the old value with the new step. With
    // momentumAmount 35, steady steps of 10 build up as 5, 7.5, 8.75.
    momentum_ =
        Vector2{momentum_.x * 0.5f + d.x * 0.5f, momentum_.y * 0.5f + d.y * 0.5f} * (momentumAmount / 35.0f);
    moving_ = true;
}

void ScrollView::LateUpdate() {
    GameObject* go = gameObject();
    const float dt = std::max(Time::unscaledDeltaTime(), 0.0f);
    if (springTarget_) {
        const Vector3 pos = go->localPosition();
        const Vector3 target = *springTarget_;
        Vector3 next = Vector3::Lerp(pos, target, Damp(springStrength_, dt));
        const bool arrived = Vector3::Distance(next, target) < kArrive;
        if (arrived) next = target;
        MoveRelative(next - pos);
        if (arrived) {
            springTarget_.reset();
            // The target and callback are cleared before the call, so the callback can start
            // another spring without having it wiped afterwards.
            auto done = std::move(springFinished_);
            springFinished_ = nullptr;
            if (done) done();
            if (onStoppedMoving) onStoppedMoving();
        }
        return;
    }
    if (pressed_) return;
    if (dragEffect != DragEffect::None && momentum_.Magnitude() > kStopSpeed) {
        MoveRelative(Vector3(momentum_));
        // The factor is exp(-9 * dt), about 0.86 for a frame of 1/60 s.
        momentum_ = momentum_ * (1.0f - Damp(9.0f, dt));
        if (onMomentumMove) onMomentumMove();
        if (restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring) {
            const Vector2 off = RestrictOffset();
            if (off.x != 0.0f || off.y != 0.0f) {
                // Momentum ends as soon as the content passes an edge, and the spring takes over
                // from the next frame.
                momentum_ = {};
                RestrictWithinBounds(false);
            }
        }
        return;
    }
    momentum_ = {};
    if (restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring && RestrictWithinBounds(false))
        return;
    if (moving_) {
        moving_ = false;
        if (onStoppedMoving) onStoppedMoving();
    }
}

}  // namespace engine::ui
