#pragma once

#include "engine/scene/Object.h"
#include "ui/UIPnlView.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Label;
class TweenScale;
}  // namespace engine::ui

// The slide hint (view 56): pieces are tapped, not slid. A plain candy opens it (all view options
// off) when a drag that crossed cells ends during play on a settled board; the board hides it
// when it reserves a stage clear; its body's tap hides it. Every showing replays the body's pop
// and sets the text again.
//
// Children (Build): "Pos" (the body, with its scale tween, its tap area and "lblText").
class IngameNotSlidTouchPopup : public UIPnlView {
public:
    static constexpr const char* kTemplateName = "IngameNotSlidTouchPopup";
    static constexpr const char* kTextId = "2704";

    static engine::GameObject* Build(engine::GameObject* parent);
    // The options of every showing: no show or hide animation, no backdrop, not popup style.
    static VIEW_OPTIONS ShowOptions();

    void AutoSetting() override;
    void OnEnable() override;
    void OnClick();

    engine::ui::Label* label() const { return _lblDesc.get(); }
    engine::ui::TweenScale* tweenScale() const { return _tweenScale.get(); }

private:
    engine::Ref<engine::ui::TweenScale> _tweenScale;
    engine::Ref<engine::ui::Label> _lblDesc;
};
