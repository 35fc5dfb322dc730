/*
 * Adds index arithmetic to the wrapping list, centring to the scroll view and triggers to animated
 * buttons. A row's index is read back from its local position, so the list stores no index per row
 * and the centre index is refreshed after each wrap. Scrolling to an index turns the index
 * difference into a distance and moves the view at once or in a coroutine, while centring on a
 * child goes through the scroll view's spring.
 */
#include "ui/ScrollLists.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/anim/Animator.h"
#include "engine/scene/World.h"
#include "engine/ui/Panel.h"

using engine::GameObject;
using engine::Vector3;

// ---- UIWrapContentEx ----

int UIWrapContentEx::RowIndex(const GameObject* row) const {
    // Position divided by row size, rounded to the nearest whole number: with itemSize 100 a row
    // at 240 has index 2 and one at 260 index 3. itemSize must not be 0.
    const Vector3 p = row->localPosition();
    const float along = horizontal() ? p.x : p.y;
    return static_cast<int>(std::nearbyint(along / static_cast<float>(itemSize)));
}

void UIWrapContentEx::WrapRows() {
    WrapContent::WrapRows();
    centerIndex = GetCenterIndex();
}

int UIWrapContentEx::GetCenterIndex() const {
    // 64-bit, because the sum starts from INT_MAX and could overflow an int. Active rows 2 to 6
    // give (2 + 6) / 2 = 4; with no active row the result is INT_MAX / 2.
    int64_t smallest = INT_MAX;
    int64_t largest = 0;
    for (const auto& row : rows_) {
        if (!row || !row->activeSelf()) continue;
        const int64_t index = RowIndex(row.get());
        smallest = std::min(smallest, index);
        largest = std::max(largest, index);
    }
    return static_cast<int>((smallest + largest) / 2);
}

GameObject* UIWrapContentEx::GetCenterTranform() const {
    for (const auto& row : rows_)
        if (row && row->activeSelf() && RowIndex(row.get()) == centerIndex) return row.get();
    return nullptr;
}

void UIWrapContentEx::MoveIndex(int index, float duration) {
    // Brings centerIndex up to date first, since the distance below is measured from it.
    WrapRows();
    engine::ui::ScrollView* view = scrollView();
    // The content moves against the index: from centre 4 to index 7 with itemSize 100 the distance
    // is -300.
    const float distance = -static_cast<float>(index - centerIndex) * static_cast<float>(itemSize);
    const Vector3 offset = horizontal() ? Vector3{distance, 0.0f, 0.0f} : Vector3{0.0f, distance, 0.0f};
    if (duration != 0.0f) {
        StartCoroutine(MoveOverTime(offset, duration));
        return;
    }
    if (std::llabs(static_cast<int64_t>(index) - centerIndex) >= static_cast<int64_t>(rows_.size())) {
        // Far away: lay every row out around the target first.
        firstTime = true;
        // Row i goes to index + i, so for index 20 and itemSize 100 the rows sit at 2000, 2100 and
        // so on.
        for (size_t i = 0; i < rows_.size(); ++i) {
            if (!rows_[i]) continue;
            const float at = static_cast<float>(itemSize) * static_cast<float>(index + static_cast<int>(i));
            rows_[i]->SetLocalPosition(horizontal() ? Vector3{at, 0.0f, 0.0f} : Vector3{0.0f, at, 0.0f});
        }
    }
    if (view) view->MoveRelative(offset);
}

engine::Routine UIWrapContentEx::MoveOverTime(Vector3 offset, float duration) {
    Vector3 moved;
    float elapsed = 0.0f;
    while (true) {
        co_await engine::WaitEndOfFrame{};
        // Fetched again after every wait, because the scroll view may have gone in the meantime;
        // the move then ends early.
        engine::ui::ScrollView* view = scrollView();
        if (!view) co_return;
        const float dt = engine::Time::deltaTime();
        elapsed += dt;
        if (elapsed > duration) {
            // The last step is whatever remains, so rounding and uneven frames leave no error. An
            // offset of 100 over 1 second with frames of 0.4 moves 40, 40 and then 20.
            view->MoveRelative(offset - moved);
            co_return;
        }
        const Vector3 step = offset * std::min(1.0f, dt / duration);
        view->MoveRelative(step);
        moved = moved + step;
    }
}

// ---- UICustomCenterOnChild ----

void UICustomCenterOnChild::OnEnable() {
    if (!mScrollView)
        mScrollView =
            engine::Ref<engine::ui::ScrollView>(gameObject()->GetComponentInParent<engine::ui::ScrollView>());
    // Without a scroll view on the object or above it there is nothing to centre, so the component
    // turns itself off.
    if (!mScrollView) SetEnabled(false);
}

void UICustomCenterOnChild::CenterOn(GameObject* target, Vector3 panelCenter) {
    engine::ui::ScrollView* view = mScrollView.get();
    engine::ui::Panel* panel = view ? view->panel() : nullptr;
    if (target && panel) {
        mCenteredObject = engine::Ref<GameObject>(target);
        GameObject* panelObject = panel->gameObject();
        const Vector3 cp = panelObject->InverseTransformPoint(target->position());
        const Vector3 cc = panelObject->InverseTransformPoint(panelCenter);
        // Both points are in the panel's local space, so the difference can be taken straight from
        // its local position: a target 300 right of the centre sends a panel at 0 to -300. Axes
        // the view can't scroll are zeroed.
        Vector3 offset = cp - cc;
        if (!view->canMoveHorizontally()) offset.x = 0.0f;
        if (!view->canMoveVertically()) offset.y = 0.0f;
        offset.z = 0.0f;
        view->SpringTo(panelObject->localPosition() - offset, springStrength, onFinished);
    } else {
        mCenteredObject = {};
    }
    // Called as soon as the spring is started, not when it arrives; onFinished is handed to the
    // spring for that.
    if (onCenter) onCenter(mCenteredObject.get());
}

void UICustomCenterOnChild::CenterOn(GameObject* target) {
    engine::ui::ScrollView* view = mScrollView.get();
    engine::ui::Panel* panel = view ? view->panel() : nullptr;
    // Returns without calling onCenter and keeps the centred object, unlike the overload above.
    if (!panel) return;
    const engine::Vector2 center = panel->worldCenter();
    CenterOn(target, Vector3{center.x, center.y, 0.0f});
}

// ---- UIButtonAnimator ----

void UIButtonAnimator::Awake() {
    anim = engine::Ref<engine::anim::Animator>(GetComponent<engine::anim::Animator>());
}

void UIButtonAnimator::OnEnable() {
    if (anim) anim->SetTrigger("start");
}

void UIButtonAnimator::OnPress(bool pressed) {
    // The release of a press is ignored.
    if (pressed && enabled() && anim) anim->SetTrigger("select");
}
