/*
 * Turns drags of the knob into a choice of ranking list: a press stops the running tween, each
 * drag moves the knob along x, and the release hands the popup the list for the zone the knob
 * stands in.
 */
#include "social/UIFriendsDragTab.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Tweens.h"
#include "social/FriendAndGlobalRankPopup.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

void UIFriendsDragTab::AutoSetting() {
    m_rank_popup = {};
}

// The popup is looked up on first use and again as long as the reference is empty, so callers must
// accept null.
FriendAndGlobalRankPopup* UIFriendsDragTab::Popup() {
    if (!m_rank_popup)
        if (UIManager* views = UIManager::PeekInstance())
            m_rank_popup = engine::Ref<FriendAndGlobalRankPopup>(
                views->GetpnlView<FriendAndGlobalRankPopup>(UI_VIEW::FriendAndGlobalRankPopup));
    return m_rank_popup.get();
}

void UIFriendsDragTab::Move(MoveTab tab) {
    const float x =
        tab == MoveTab::Left ? _leftPositionX : (tab == MoveTab::Right ? _rightPostionX : _centerPositionX);
    engine::Vector3 at = gameObject()->localPosition();
    at.x = x;
    _move.Kill();
    _move = eui::Tweens::LocalMoveTo(gameObject(), at, kMoveSeconds).SetEase(eui::Ease::OutCubic);
}

void UIFriendsDragTab::OnPress(bool pressed) {
    if (pressed) {
        _move.Kill();
        return;
    }
    FriendAndGlobalRankPopup* popup = Popup();
    if (!popup) return;
    const float x = gameObject()->localPosition().x;
    if (x < _centerPositionX - _offsetPosX)
        popup->SetFacebookFriendRank();
    else if (x < _centerPositionX + _offsetPosX)
        popup->SetAllRank();
    else
        popup->SetBestRank();
}

void UIFriendsDragTab::OnDrag(engine::Vector2 delta) {
    const engine::GameObject* parent = gameObject()->parent();
    const float scale = parent ? parent->lossyScale().x : 1.0f;
    engine::Vector3 at = gameObject()->localPosition();
    // Dividing by the parent's world scale turns the delta into local units: at scale 0.5 a delta
    // of 10 moves the knob by 20. A zero scale adds nothing.
    at.x = std::clamp(at.x + (scale != 0.0f ? delta.x / scale : 0.0f), -kDragLimit, kDragLimit);
    gameObject()->SetLocalPosition(at);
}
