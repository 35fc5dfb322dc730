#pragma once

#include <array>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace engine::ui {
class Label;
class Panel;
class Sprite;
class Texture;
}  // namespace engine::ui
namespace engine::anim {
class SkeletonAnimation;
class SpriteRenderer;
class TrackEntry;
}  // namespace engine::anim

// The animated transition screen played when the player goes back from a stage to the lobby:
// the skeletal animation "transition_00" plays "start", loops "idle" while the scene loads and
// plays "end" when told to close. With a star count above 0 it also shows the progress mark (the
// front panel and the character); with 0 or less it is the plain variant with two transition
// effects (none on a low-quality device). It reports the end of "start"
// (OnCompleteLoadingStart) and of "end" (OnCompleteLoadingEnd); a transition animation that
// cannot be made reports both at once. While the first touch is held the rest of the transition
// plays at 1.5 times; the time scale goes back to 1 when the screen is disabled.
//
// The built-in resource "Loading/LoadingPlaySpine" (AppTemplates): "Panel" / "texture" (the
// dimming layer, swallows touches) and "PanelFront" ("imgBg", "imgStep_01" to "imgStep_06",
// "lblLoading", "sprite_ani", "anipos").
//
// Trace: "loading.open" when started, "loading.closed" when the end animation has completed,
// both {screen, layout, tip, character, stars}.
class LoadingPlaySpine : public engine::Component {
public:
    static constexpr int MAX_LOADING_STEP = 6;
    static constexpr const char* kResourceName = "Loading/LoadingPlaySpine";
    // The layer named "Loading", and the layer of the mark's character.
    static constexpr int kLoadingLayer = 12;
    static constexpr int kCharacterLayer = 9;
    static constexpr float kTouchTimeScale = 1.5f;
    static constexpr float kDimmedAlpha = 200.0f / 255.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Starts the screen with the star count of the last finished stage.
    void LoadingStart(int star);
    // Shows the front panel.
    void OnLoadingMark();
    // Makes the mark's character animation (once).
    void SetSpriteAniEnable();
    // Closes the screen: "end" plays, and its completion raises OnCompleteLoadingEnd.
    void LoadingEnd();
    void SetLoadingEndStep(int) {}

    engine::anim::SkeletonAnimation* spineAnimation() const { return _spineAni.get(); }
    int stars() const { return _stars; }

    engine::Ref<engine::ui::Texture> dimmedTexture;
    std::string successSpineName = "transition_00";
    engine::Event<> OnCompleteLoadingStart;
    engine::Event<> OnCompleteLoadingEnd;
    engine::Ref<engine::ui::Panel> pnlFront;
    engine::Ref<engine::ui::Sprite> imgLoadingbg;
    std::array<engine::Ref<engine::ui::Sprite>, MAX_LOADING_STEP> imgLoadingSteps;
    engine::Ref<engine::ui::Label> lblLoading;
    engine::Ref<engine::ui::Sprite> sprite_ani;
    engine::Ref<engine::anim::SpriteRenderer> render_ani;
    engine::Ref<engine::GameObject> aniPos;
    bool bLoadingMark = false;
    engine::Ref<engine::GameObject> _spineObj;
    engine::Ref<engine::anim::SkeletonAnimation> _spineAni;
    bool _hasBone = false;
    engine::Ref<engine::GameObject> _effect;
    engine::Vector3 _offset{};
    engine::Ref<engine::GameObject> _effectLoading1;
    engine::Ref<engine::GameObject> _effectLoading2;
    bool isStageSuccess = false;

private:
    void FindParts();
    engine::Routine LoadingStartRoutine(int star);
    void OnAnimationComplete(const engine::anim::TrackEntry& entry);
    engine::GameObject* MakeEffect(int type, int sortingOrder, const std::string& layer);
    void Trace(std::string_view event) const;

    int _stars = 0;
    bool _touched = false;
};
