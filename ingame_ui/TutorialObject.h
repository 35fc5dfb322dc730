#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine::anim {
class Renderer;
class SkeletonAnimation;
}  // namespace engine::anim

// One cell (or gimmick object) of a tutorial demo board: its piece animation and ice overlay.
// The board's timeline drives _alpha (-1: not driven), applied every frame to the piece's and the
// ice's skeleton colour; with _wormholeClip the piece's renderer gets the wormhole clip values
// ("_YClip", "_Invert").
class TutorialObject : public engine::Component {
public:
    // Binds the piece animation and its renderer; order is the board's base sorting order.
    void Init(engine::anim::SkeletonAnimation* spine, int sortingOrder);
    void SetIceSpine(engine::anim::SkeletonAnimation* spine);
    void PlayCandyAnimation(int track, const std::string& name, bool loop);
    void AddCandyAnimation(int track, const std::string& name, bool loop);
    void PlayIce_0();
    void PlayIce_1();
    void PlayIce_2();
    void PlayIceBreak_1();
    void PlayIceBreak_2();
    // Stores an alpha and applies it at once.
    void SetAlpha(float alpha);
    // The renderer's order: order + 14 (raised) or order + 3 (with the pieces).
    void SetDepthTop(int order);
    void SetDepthCandy(int order);
    void Update() override;

    engine::anim::SkeletonAnimation* spine() const { return _spine.get(); }
    engine::anim::SkeletonAnimation* iceSpine() const { return _spineIce.get(); }
    engine::anim::Renderer* render() const { return _render.get(); }
    float alpha() const { return _alpha; }

    bool _log = false;
    int _sortingOrder = 0;
    bool _wormholeClip = false;
    float _exitWormholeClipWorldY = 0.0f;
    float _enterWormholeClipWorldY = 0.0f;
    bool _upClip = false;

private:
    void ApplyAlpha();

    engine::Ref<engine::anim::SkeletonAnimation> _spine;
    engine::Ref<engine::anim::SkeletonAnimation> _spineIce;
    engine::Ref<engine::anim::Renderer> _render;
    float _alpha = -1.0f;
};
