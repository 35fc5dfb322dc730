#pragma once

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "ui/UIPnlView.h"

// The crown warning (view 55): leaving now loses the lady-bug crown. Text "6303", Yes (2301)
// completes what the opener was doing (the give-up of the exit confirmation 37, the fail acting
// of the declined continue offer 29); No (2302), the close button and the back key show the
// opener again. The crown's figure "popup_triplebuff_break" plays "idle_<crown level>".
class IngameLadybugExitPopup : public UIPnlView {
public:
    static constexpr const char* kSpineName = "popup_triplebuff_break";
    static constexpr const char* _spineEventEffectStart = "effect_start";
    static constexpr const char* _spineEventEffectEnd = "effect_end";

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void Hide() override;
    bool CallAndoirdBackKey() override;

    void SetNextUI(UI_VIEW view) { _nextUI = view; }
    UI_VIEW nextUI() const { return _nextUI; }
    void OnClickOK();
    void OnClickNO();
    // Whether the fly-away effect is up (between the figure's "effect_start" and "effect_end").
    bool effectShown() const { return _effectShown; }
    // The lady-bug fly-away effect (kept between its showings) and the popup's small bubble.
    engine::GameObject* ladybugEffect() const { return _ladybugEffect.get(); }
    engine::GameObject* popupBubble() const { return _popupBubble.get(); }
    // The figure's animation events: "effect_start" starts (or restarts) the fly-away effect,
    // which then follows the bone "fx"; "effect_end" removes it 0.5 s later.
    void OnEvent(const std::string& name);

private:
    void Back(bool withSound);
    engine::Routine OnEffectUpdate();

    engine::Ref<engine::ui::Label> _lblText;
    engine::Ref<engine::ui::Label> _lblBtnOk;
    engine::Ref<engine::ui::Label> _lblBtnNo;
    engine::Ref<engine::GameObject> _posIcon;
    engine::Ref<engine::anim::SkeletonAnimation> _spine;
    UI_VIEW _nextUI = UI_VIEW::None;
    bool _effectShown = false;
    engine::Ref<engine::GameObject> _ladybugEffect;
    engine::Ref<engine::GameObject> _popupBubble;
    engine::RoutineHandle _onEffectUpdate;
    uint64_t _effectRemoval = 0;
};
