#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/InputReceiver.h"
#include "engine/ui/TweenHandle.h"

class FriendAndGlobalRankPopup;

// The ranking popup's tab knob: dragged along x (held within -155 to 155) it picks the tab
// where it is let go (left of -64 friends, from 64 on best, all between); a picked tab that is
// already selected sends nothing and the knob stays where it was let go.
class UIFriendsDragTab : public engine::Component, public engine::ui::InputReceiver {
public:
    enum class MoveTab : int { Left = 0, Right = 1, Center = 2 };

    static constexpr float _leftPositionX = -128.0f;
    static constexpr float _centerPositionX = 0.0f;
    static constexpr float _rightPostionX = 128.0f;
    static constexpr float _offsetPosX = 64.0f;
    static constexpr float kDragLimit = 155.0f;
    static constexpr float kMoveSeconds = 0.2f;

    void AutoSetting();
    // Tweens the knob to a tab's place.
    void Move(MoveTab tab);

    void OnPress(bool pressed) override;
    void OnDrag(engine::Vector2 delta) override;

private:
    FriendAndGlobalRankPopup* Popup();

    engine::Ref<FriendAndGlobalRankPopup> m_rank_popup;
    engine::ui::TweenHandle _move;
};
