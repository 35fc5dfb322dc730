#pragma once

#include <cstdint>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "fx/EffectControl.h"
#include "ui/UIPnlView.h"

// The in-game piggy bank (view 66) after a clear that filled it: the bank "UI_coinbank" fades in
// with the animation of its fill at the stage start ("idle_01" below the buy threshold, "idle"
// below the maximum, "idle_03" full, frozen), counts the rubies up from the start to now over
// 0.5 s at its "fx_01" event (with "sound_ui_piggy_bank"), showing "6620" from the maximum on,
// and then hands over to the stage popup in success mode. Shown outside the in-game scene it
// hides itself at the end.
class IngamePiggyPopup : public UIPnlView {
public:
    static constexpr const char* kSpineName = "UI_coinbank";
    static constexpr const char* kEventFx = "fx_01";
    static constexpr float kCountTime = 0.5f;
    static constexpr float kSpineScale = 1.8f;

    float timer1 = 0.1f;  // fade-out
    float timer = 0.2f;   // fade-in
    engine::Vector3 _offset{};

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void Update() override;
    void OnDisable() override;

    // The end of the popup: the stage popup in the in-game scene, else the view hides.
    void SetHideAni();

    const std::string& animationName() const { return _animationName; }
    std::string coinText() const;
    float skeletonAlpha() const { return _alpha; }
    bool fullPanelShown() const;
    engine::GameObject* spinePos() const { return spinePos_.get(); }

private:
    void HandleEvent(const std::string& name);
    void OnCompleteAni(const std::string& animation);
    void OnUpdateCoin(float value);
    void SetAlpha(float alpha);
    void StartClosing(float wait, float afterFade);

    engine::Ref<engine::GameObject> panelCoinfo;
    engine::Ref<engine::GameObject> panelCoinfoFull;
    engine::Ref<engine::GameObject> spinePos_;
    engine::Ref<engine::ui::Label> lblCoin;
    engine::Ref<engine::ui::Label> lblCoinFull;
    engine::Ref<engine::ui::Label> lblTitle;
    engine::Ref<engine::ui::Label> lblDesc;
    engine::Ref<EffectControl> effectInsert;
    engine::Ref<EffectControl> effectFullBack;
    engine::Ref<EffectControl> effectFullFront;
    engine::Ref<engine::anim::SkeletonAnimation> _spineAni;
    std::string _animationName;
    float _alpha = 0.0f;
    // +1 fading in, -1 fading out, 0 still.
    int _fade = 0;
    bool _counted = false;
    bool _closing = false;
};
