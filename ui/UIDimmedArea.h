#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/InputReceiver.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Texture.h"

// The dimmed backdrop: one full-screen dark layer per scene that the view manager places
// between a popup and what lies under it. It fades its alpha in when activated and out on
// request, and swallows the touches that reach it.
class UIDimmedArea : public engine::Component, public engine::ui::InputReceiver {
public:
    // Strength on a 0 to 255 scale, and the fade time in seconds.
    float defaultAlpha = 200.0f;
    float defaultTime = 0.3f;

    engine::Ref<engine::ui::Texture> imgSprite;
    engine::Ref<engine::ui::Panel> panel;
    engine::Ref<engine::ui::BoxCollider> myCollider;

    // Alpha = value / 255 at once; with stopFade the running fade stops.
    void SetAlphaValue(float value, bool stopFade);
    void SetDefaultAlpha() { SetAlphaValue(defaultAlpha, false); }
    void SetDepthOrder(int depth);
    void SetSoringOrder(int order);
    int GetSoringOrder() const;
    int GetDepth() const;
    // Overhangs every edge: 1.5 times the manager's width and height.
    void ReSize();
    // Fades the alpha (0 to 1) from one value to another over seconds.
    void OnFade(float from, float to, float seconds);
    void FadeIn() { OnFade(0.0f, defaultAlpha / 255.0f, defaultTime); }
    void FadeOut() { OnFade(defaultAlpha / 255.0f, 0.0f, defaultTime); }
    // Fades from the current alpha to 0 and then deactivates the backdrop.
    void OffDimmedAreaWithFadeOut();
    // The backdrop's current alpha, 0 to 1.
    float alpha() const;
    bool inFade() const { return _inFade; }
    // A tap on the backdrop does nothing (and reaches nothing below it).
    void OnClickDimmedArea() {}

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnClick() override { OnClickDimmedArea(); }

private:
    bool _inFade = false;
    float _srcAlpha = 0.0f;
    float _dstAlpha = 0.0f;
    // Whole microseconds, so that a fixed frame step lands on the fade's end exactly.
    int64_t _fadeTimer = 0;
    int64_t _fadeDuration = 0;
    bool _bOffDimmedArea = false;
};
