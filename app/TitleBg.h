#pragma once

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Texture.h"

class EffectControl;

// The title's background and its animated title art ("Bi_global"): the art plays "start", then
// "idle"; each completed animation lights the title particle 1.7 s later and, on a device that is
// not a low-quality one, brings up the glow on the art's bone "fx_1" (following it every frame)
// and the back light behind the art.
class TitleBg : public engine::Component {
public:
    static constexpr const char* kTitleArt = "Bi_global";
    static constexpr const char* kGlowBone = "fx_1";
    static constexpr int _titleSortOrder = 10;
    static constexpr int kTitleArtSortOrder = 11;
    static constexpr int kTitleParticleSortOrder = 9;
    static constexpr float kParticleDelay = 1.7f;
    // How far below the bone the glow sits.
    static constexpr float kGlowDrop = 17.0f;

    engine::Ref<engine::ui::Texture> textureBg;
    engine::Ref<engine::GameObject> _pos;
    engine::Ref<engine::GameObject> title_pos;
    engine::Ref<engine::GameObject> queen_pos;
    engine::Ref<engine::anim::SkeletonAnimation> aniTitle;
    engine::Ref<engine::anim::ParticleSystem> psTitle;
    engine::Ref<EffectControl> _Bi_Effect;
    engine::Ref<EffectControl> _Bi_EffectBack;
    engine::Ref<engine::anim::SkeletonAnimation> _eventBi;
    bool _initedAnchored = false;

    // Finds the parts by child name.
    void Setup();
    // Loads the title art at the end of the frame (once) and plays "start", then "idle".
    void StartIntro();
    // While a skin event is open and no event art is shown yet: the skin's title art
    // ("Spine/Lobby/Event_<key>/Bi_<key>") under the art's place, at sorting order 10 on the UI
    // layer, playing "start" once, then "idle"; nothing when the art does not exist.
    void SetEventBi();
    // Once: the background square for the screen, the title and character places for a tall or
    // wide screen.
    void UpdateAnchored();
    void Update() override;
    // Whether the art's glow bone was found.
    bool hasGlowBone() const { return _bonFx_Bi != nullptr; }

private:
    engine::Routine IntroRoutine();
    void LoadTitleParticle(engine::GameObject* art);
    void OnCompleteTitleAnimation();
    engine::Routine PlayTitleParticle();
    void SetBiEffect();
    void FollowGlow();
    void SquareBackground();
    const engine::anim::Bone* _bonFx_Bi = nullptr;
    int _width = 0;
    int _height = 0;
};
