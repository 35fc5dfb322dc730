#pragma once

// List and scroll components of the view templates, on top of the toolkit's wrapping list and
// scroll view.

#include <climits>
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/ui/InputReceiver.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/WrapContent.h"

namespace engine::anim {
class Animator;
}

// A wrapping list that knows the index of the row in the middle of the visible rows and can
// scroll to a row index.
class UIWrapContentEx : public engine::ui::WrapContent {
public:
    int centerIndex = INT_MAX;

    // Wraps the rows, then updates centerIndex.
    void WrapRows() override;
    // (smallest + largest active row index) / 2, the smallest counted from INT_MAX and the
    // largest from 0.
    int GetCenterIndex() const;
    // The first active row whose index is centerIndex; null when none.
    engine::GameObject* GetCenterTranform() const;
    // Scrolls so that the row of that index comes to the centre: at once (duration 0), or over
    // the duration, landing exactly on the target.
    void MoveIndex(int index, float duration);

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<UIWrapContentEx>(*this);
    }

private:
    int RowIndex(const engine::GameObject* row) const;
    engine::Routine MoveOverTime(engine::Vector3 offset, float duration);
};

// A scroll view whose bounds are set from outside and never measured.
class UIScrollViewEx : public engine::ui::ScrollView {
public:
    void SetBounds(engine::ui::Rect bounds) { _bounds = bounds; }
    engine::ui::Rect bounds() override {
        _calculatedBounds = true;
        return _bounds;
    }
    bool calculatedBounds() const { return _calculatedBounds; }

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<UIScrollViewEx>(*this);
    }

private:
    engine::ui::Rect _bounds;
    bool _calculatedBounds = false;
};

// Centres a scroll view on a chosen child with the scroll view's spring.
class UICustomCenterOnChild : public engine::Component {
public:
    float springStrength = 8.0f;
    std::function<void()> onFinished;
    std::function<void(engine::GameObject* centered)> onCenter;
    engine::Ref<engine::ui::ScrollView> mScrollView;

    float nextPageThreshold() const { return _nextPageThreshold; }
    // Kept non-negative; not read.
    void SetNextPageThreshold(float value) { _nextPageThreshold = value < 0.0f ? -value : value; }
    engine::GameObject* centeredObject() const { return mCenteredObject.get(); }

    // Springs the panel so that target comes to panelCenter (world point); with no target, no
    // scroll view or no panel the centred object becomes none. onCenter hears the result.
    void CenterOn(engine::GameObject* target, engine::Vector3 panelCenter);
    // The same toward the centre of the panel's window.
    void CenterOn(engine::GameObject* target);

    void OnEnable() override;

private:
    engine::Ref<engine::GameObject> mCenteredObject;
    float _nextPageThreshold = 0.0f;
};

// Plays a button's animator: "start" when enabled, "select" when pressed down.
class UIButtonAnimator : public engine::Component, public engine::ui::InputReceiver {
public:
    engine::Ref<engine::anim::Animator> anim;

    void Awake() override;
    void OnEnable() override;
    void OnPress(bool pressed) override;
};
