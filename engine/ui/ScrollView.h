#pragma once

#include <functional>
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputReceiver.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {

class Panel;

// Scrolls a clipped panel's content by dragging. Sits on the panel's object: moving the content
// moves the panel's object and shifts its clip offset back, so the visible window stays put on
// screen while everything under the panel moves. Items of the list drag it too (see
// InputReceiver::ReceivesChildDrags).
class ScrollView : public CloneableComponent<ScrollView>, public InputReceiver {
public:
    enum class Movement : int { Horizontal = 0, Vertical = 1, Unrestricted = 2 };
    enum class DragEffect : int { None = 0, Momentum = 1, MomentumAndSpring = 2 };

    Movement movement = Movement::Vertical;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    // Keeps the content within the panel's window when the drag ends.
    bool restrictWithinPanel = true;
    // Content smaller than the window does not scroll.
    bool disableDragIfFits = false;
    float momentumAmount = 35.0f;
    // Where ResetPosition puts the content, as a fraction (0: left/top edge shown).
    Vector2 contentPivot{0.0f, 0.0f};

    std::function<void()> onDragStarted;
    std::function<void()> onDragFinished;
    std::function<void()> onMomentumMove;
    std::function<void()> onStoppedMoving;

    Panel* panel() const;
    bool canMoveHorizontally() const { return movement != Movement::Vertical; }
    bool canMoveVertically() const { return movement != Movement::Horizontal; }
    bool isDragging() const { return dragging_; }

    // The content's bounding rectangle in the panel's local space: every enabled widget under
    // the panel's object (a wrapping list with an index range spans its whole range). Measured
    // on every call; derived views may override it to give fixed bounds (boundsValid_ and
    // bounds_ are theirs to keep them in).
    virtual Rect bounds();
    void InvalidateBounds() { boundsValid_ = false; }

    // Moves the content by a local offset (the panel's object moves, the clip offset follows).
    void MoveRelative(Vector3 relative);
    // Moves the content by a world offset.
    void MoveAbsolute(Vector3 absolute);
    // Scrolls so that the given fraction of the content is shown (0: left/top, 1: right/bottom).
    void SetDragAmount(float x, float y, bool updateScrollbars = false);
    // Back to the start of the content (per contentPivot), stopping any motion.
    void ResetPosition();
    // Brings the content back inside the window: at once, or with the spring when not instant.
    // Returns whether it had to move.
    bool RestrictWithinBounds(bool instant);
    // Moves the panel's object to a local position with a spring (strength: higher is faster);
    // onFinished runs once when it arrives.
    void SpringTo(Vector3 localPosition, float strength, std::function<void()> onFinished = {});
    bool isSpringing() const { return springTarget_.has_value(); }
    // Stops momentum and any spring.
    void DisableSpring();

    void OnPress(bool pressed) override;
    void OnDrag(Vector2 delta) override;
    bool ReceivesChildDrags() const override { return true; }
    void LateUpdate() override;

protected:
    bool boundsValid_ = false;
    Rect bounds_;

private:
    Vector2 RestrictOffset();
    bool ShouldMove() const;

    bool dragging_ = false;
    bool pressed_ = false;
    Vector2 momentum_;
    bool moving_ = false;
    std::optional<Vector3> springTarget_;
    float springStrength_ = 8.0f;
    std::function<void()> springFinished_;
};

}  // namespace engine::ui
