/*
 * Plays animations on one board cell's piece and its optional ice overlay, and maintains their
 * tint, draw order and clip values. Init binds the piece and its renderer, and SetIceSpine binds
 * the ice separately; calls on an unbound part do nothing. Animation and depth calls act at once,
 * while alpha and clip values are stored and reapplied by Update.
 */
#include "ingame_ui/TutorialObject.h"

#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Widget.h"
#include "ingame_ui/HowToPaly.h"

namespace {

// The skeleton's tint, and the placeholder drawn in its place on the desktop.
void Tint(engine::anim::SkeletonAnimation* spine, float alpha) {
    if (!spine) return;
    spine->skeleton().color = {1.0f, 1.0f, 1.0f, alpha};
    if (auto* widget = spine->gameObject()->GetComponent<engine::ui::Widget>()) widget->SetAlpha(alpha);
}

}  // namespace

void TutorialObject::Init(engine::anim::SkeletonAnimation* spine, int sortingOrder) {
    _spine = spine;
    _sortingOrder = sortingOrder;
    _render = spine ? spine->gameObject()->GetComponent<engine::anim::MeshRenderer>() : nullptr;
}

void TutorialObject::SetIceSpine(engine::anim::SkeletonAnimation* spine) {
    _spineIce = spine;
}

void TutorialObject::PlayCandyAnimation(int track, const std::string& name, bool loop) {
    engine::anim::SkeletonAnimation* spine = _spine.get();
    if (!spine) return;
    // Before the skeleton is valid, the request goes into the component's own fields and the track
    // number is dropped.
    if (!spine->valid()) {
        spine->animationName = name;
        spine->loop = loop;
        return;
    }
    spine->state().SetAnimation(track, name, loop);
}

void TutorialObject::AddCandyAnimation(int track, const std::string& name, bool loop) {
    if (engine::anim::SkeletonAnimation* spine = _spine.get())
        spine->state().AddAnimation(track, name, loop, 0.0f);
}

void TutorialObject::PlayIce_0() {
    if (engine::anim::SkeletonAnimation* ice = _spineIce.get()) ice->gameObject()->SetActive(false);
}

void TutorialObject::PlayIce_1() {
    if (engine::anim::SkeletonAnimation* ice = _spineIce.get()) {
        ice->gameObject()->SetActive(true);
        ice->state().SetAnimation(0, "idle1", false);
    }
}

void TutorialObject::PlayIce_2() {
    if (engine::anim::SkeletonAnimation* ice = _spineIce.get()) {
        ice->gameObject()->SetActive(true);
        ice->state().SetAnimation(0, "idle2", false);
    }
}

void TutorialObject::PlayIceBreak_1() {
    if (engine::anim::SkeletonAnimation* ice = _spineIce.get()) ice->gameObject()->SetActive(false);
}

void TutorialObject::PlayIceBreak_2() {
    if (engine::anim::SkeletonAnimation* ice = _spineIce.get()) {
        // The overlay must already be active, as nothing here shows it. "break2" plays once, then
        // the queued "idle1" loops, leaving the look of PlayIce_1.
        ice->state().SetAnimation(0, "break2", false);
        ice->state().AddAnimation(0, "idle1", true, 0.0f);
    }
}

void TutorialObject::SetAlpha(float alpha) {
    _alpha = alpha;
    ApplyAlpha();
}

void TutorialObject::SetDepthTop(int order) {
    // The order is set from the argument, not added to the current one, so repeated calls don't
    // accumulate: base 100 gives 114 here and 103 in SetDepthCandy.
    if (engine::anim::Renderer* renderer = _render.get())
        renderer->sortingOrder = order + HowToPaly::HowPlayDepth::Top;
}

void TutorialObject::SetDepthCandy(int order) {
    if (engine::anim::Renderer* renderer = _render.get())
        renderer->sortingOrder = order + HowToPaly::HowPlayDepth::Candy;
}

void TutorialObject::ApplyAlpha() {
    // A negative alpha leaves the last tint in place: 0.5 followed by -1 stays at 0.5. Without a
    // piece, the ice isn't tinted either.
    if (_alpha < 0.0f || !_spine) return;
    Tint(_spine.get(), _alpha);
    Tint(_spineIce.get(), _alpha);
}

void TutorialObject::Update() {
    ApplyAlpha();
    // Clearing the flag only stops the updates; the material keeps its last clip values.
    if (!_wormholeClip) return;
    if (engine::anim::Renderer* renderer = _render.get()) {
        renderer->material()->SetFloat("_YClip",
                                       _upClip ? _exitWormholeClipWorldY : _enterWormholeClipWorldY);
        renderer->material()->SetFloat("_Invert", _upClip ? 1.0f : 0.0f);
    }
}
