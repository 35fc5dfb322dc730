/*
 * Runs the backdrop's alpha as a small timed fade. OnFade stores the two ends and resets the
 * clock, Update advances it and writes the alpha, and a flag decides whether the object is
 * switched off at the end. Activating the object starts a fade-in by itself through OnEnable.
 */
#include "ui/UIDimmedArea.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"
#include "ui/UIManager.h"

void UIDimmedArea::SetAlphaValue(float value, bool stopFade) {
    // The default strength of 200 becomes about 0.78. If a fade is left running, the next Update
    // overwrites this value.
    if (imgSprite) imgSprite->SetAlpha(value / 255.0f);
    if (stopFade) _inFade = false;
}

float UIDimmedArea::alpha() const {
    return imgSprite ? imgSprite->alpha() : 0.0f;
}

void UIDimmedArea::SetDepthOrder(int depth) {
    if (panel) panel->depth = depth;
}

void UIDimmedArea::SetSoringOrder(int order) {
    if (panel) panel->sortingOrder = order;
}

int UIDimmedArea::GetSoringOrder() const {
    return panel ? panel->sortingOrder : 0;
}

int UIDimmedArea::GetDepth() const {
    return panel ? panel->depth : 0;
}

void UIDimmedArea::ReSize() {
    UIManager* manager = UIManager::PeekInstance();
    if (!manager) return;
    // A 640 by 1136 screen gives 960 by 1704; fractions are cut off.
    const int w = static_cast<int>(manager->width() * 1.5f);
    const int h = static_cast<int>(manager->height() * 1.5f);
    if (imgSprite) imgSprite->SetDimensions(w, h);
    if (myCollider) {
        myCollider->autoFromWidget = false;
        myCollider->center = {};
        myCollider->size = {static_cast<float>(w), static_cast<float>(h)};
    }
}

void UIDimmedArea::OnFade(float from, float to, float seconds) {
    // A new fade cancels a pending switch-off, so a backdrop shown again while fading out stays
    // active.
    _bOffDimmedArea = false;
    _srcAlpha = from;
    _dstAlpha = to;
    _fadeTimer = 0;
    // 0.3 seconds becomes 300000 microseconds.
    _fadeDuration = std::llround(static_cast<double>(seconds) * 1e6);
    _inFade = true;
    if (imgSprite) imgSprite->SetAlpha(from);
}

void UIDimmedArea::OffDimmedAreaWithFadeOut() {
    // Starts from the present alpha, so interrupting a fade-in causes no jump. The flag must be
    // set after OnFade, which clears it.
    OnFade(alpha(), 0.0f, defaultTime);
    _bOffDimmedArea = true;
}

void UIDimmedArea::Awake() {
    if (!panel) panel = engine::Ref<engine::ui::Panel>(GetComponent<engine::ui::Panel>());
    if (!imgSprite) imgSprite = engine::Ref<engine::ui::Texture>(GetComponent<engine::ui::Texture>());
    if (!myCollider)
        myCollider = engine::Ref<engine::ui::BoxCollider>(GetComponent<engine::ui::BoxCollider>());
}

void UIDimmedArea::OnEnable() {
    OnFade(0.0f, defaultAlpha / 255.0f, defaultTime);
}

void UIDimmedArea::Start() {
    if (!UIManager::PeekInstance()) return;
    if (panel) panel->sortingLayerName = std::string(engine::ui::Panel::kUiLayer);
    ReSize();
}

void UIDimmedArea::Update() {
    if (!_inFade) return;
    _fadeTimer += std::llround(static_cast<double>(engine::Time::deltaTime()) * 1e6);
    // A duration of 0 is done on the first Update, which also keeps the division below from
    // dividing by zero.
    const bool done = _fadeTimer >= _fadeDuration;
    const float t =
        done ? 1.0f
             : std::clamp(static_cast<float>(_fadeTimer) / static_cast<float>(_fadeDuration), 0.0f, 1.0f);
    if (imgSprite) imgSprite->SetAlpha(done ? _dstAlpha : _srcAlpha + (_dstAlpha - _srcAlpha) * t);
    if (done) {
        _fadeTimer = 0;
        _inFade = false;
        // Comes last, once the final alpha is written and the fade is marked as ended.
        if (_bOffDimmedArea) gameObject()->SetActive(false);
    }
}
