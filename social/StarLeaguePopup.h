#pragma once

#include <cstdint>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "ui/PopupFrame.h"
#include "ui/PopupView.h"
#include "ui/TweLabel.h"

class EffectControl;

// View StarLeaguePopup (49), the popup type "TOURNAMENT": the star league's announcement with the
// character ("popup_league"), the timer animation and the countdown to the league's end. At the end
// the countdown and the timer stop and the popup stays open. Go leads to the ranking popup (queued
// as "TOURNAMENT_RANK" at the head of the queue); Close only hides.
class StarLeaguePopup : public PopupView {
public:
    static constexpr int dayOuntId = 2504;
    static inline const engine::Vector3 kSpinePos{0.0f, -49.0f, 0.0f};
    static inline const engine::Vector3 kTimerPos{-81.0f, -171.5f, 0.0f};
    static constexpr float kTimerScale = 0.8f;
    static inline const engine::Vector3 kEffectPos{0.0f, 4.0f, 0.0f};

    engine::Ref<engine::ui::Label> lblDescription;
    engine::Ref<TweLabel> lblTitle;
    engine::Ref<engine::ui::Label> m_time_front;
    engine::Ref<engine::ui::Label> m_time_back;
    engine::Ref<engine::ui::Panel> m_label_panel;
    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Button> m_button_go;
    engine::Ref<engine::ui::Button> m_button_close;
    engine::Ref<TweLabel> lblGo;

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    void Hide() override;
    void Update() override;

    void OnClick_Go();
    void OnClick_Close();

    bool isTimeOut() const { return _isTimeOut; }
    engine::anim::SkeletonAnimation* timerAnimation() const { return _timer.get(); }
    engine::anim::SkeletonAnimation* characterAnimation() const { return _spine.get(); }
    EffectControl* effect() const { return _effectPlay.get(); }

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    void SetSpineAnimation();
    void SetTimerSpineAni();
    void OnCompelteSpine(const std::string& animationName);

    bool _isTimeOut = false;
    int _timerOrder = 0;
    engine::Ref<engine::anim::SkeletonAnimation> _spine;
    engine::Ref<engine::anim::SkeletonAnimation> _timer;
    uint64_t _spineCompleteListener = 0;
    engine::Ref<EffectControl> _effectPlay;
};
