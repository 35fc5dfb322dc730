/*
 * Builds the title art in stages, driven by a coroutine and by the skeleton's completion
 * callbacks. Setup has to run first: the later steps work on the references it fills and skip a
 * part that was not found. StartIntro creates the skeleton, whose completions then schedule the
 * particle and, on a device that is not low-quality, create the glow and back light. Update keeps
 * the glow on its bone and refits the background, the latter only after UpdateAnchored has
 * recorded a screen size.
 */
#include "app/TitleBg.h"

#include <algorithm>
#include <cmath>

#include "app/AppManager.h"
#include "core/LocalData.h"
#include "engine/anim/Renderer.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "events/EventSkinData.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectType.h"
#include "ui/UIManager.h"

namespace {

// Without an app manager the device counts as a normal one, so the glow stays enabled.
bool IsLowQuality() {
    const AppManager* app = AppManager::PeekInstance();
    return app && app->IsLowQualityDevice();
}

}  // namespace

void TitleBg::Setup() {
    auto child = [this](const char* name) {
        return engine::Ref<engine::GameObject>(gameObject()->Find(name));
    };
    engine::GameObject* bg = gameObject()->Find("textureBg");
    textureBg = engine::Ref<engine::ui::Texture>(bg ? bg->GetComponent<engine::ui::Texture>() : nullptr);
    _pos = child("bi_Pos");
    title_pos = child("title_Pos");
    queen_pos = child("queen_pos");
}

void TitleBg::StartIntro() {
    StartCoroutine(IntroRoutine());
}

engine::Routine TitleBg::IntroRoutine() {
    co_await engine::WaitEndOfFrame();
    engine::GameObject* pos = _pos.get();
    // Checked after the wait, not before it: when StartIntro is called twice in one frame, the
    // second routine resumes to find aniTitle set and ends without making a second art object.
    if (aniTitle || !pos) co_return;
    engine::GameObject* art = engine::GameObject::Create(kTitleArt, pos);
    auto* skeleton = art->AddComponent<engine::anim::SkeletonAnimation>(kTitleArt);
    if (auto* renderer = art->GetComponent<engine::anim::MeshRenderer>()) {
        renderer->sortingOrder = kTitleArtSortOrder;
        renderer->sortingLayerName = "UI";
    }
    aniTitle = engine::Ref<engine::anim::SkeletonAnimation>(skeleton);
    pos->SetLocalPosition(
        UIManager::GetInstance()->ConvertAnchorUIPos(engine::ui::Anchor::Side::Top, pos->localPosition()));
    skeleton->state().SetAnimation(0, "start", false);
    skeleton->state().AddAnimation(0, "idle", true, 0.0f);
    // The callback is kept by the skeleton's state, so it goes through a Ref tested at call time
    // instead of a bare this; a completion that arrives after this component is gone does nothing.
    const engine::Ref<TitleBg> self(this);
    skeleton->state().Complete.Add([self](engine::anim::TrackEntry&) {
        if (TitleBg* bg = self.get()) bg->OnCompleteTitleAnimation();
    });
    LoadTitleParticle(art);
}

void TitleBg::SetEventBi() {
    const EventSkinData* skin = LocalData::eventSkinData.get();
    engine::GameObject* pos = _pos.get();
    // _eventBi is set only once a skeleton has been found, so a call that found no art leaves the
    // way open for a later one.
    if (!skin || !skin->isSkinEventOpen() || _eventBi || !pos) return;
    engine::GameObject* art = EventSkinData::LoadBuiltinArt("Bi", skin->GetCode(), pos);
    auto* skeleton = art ? art->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
    if (!skeleton) return;
    if (auto* renderer = art->GetComponent<engine::anim::MeshRenderer>()) {
        renderer->sortingOrder = _titleSortOrder;
        renderer->sortingLayerName = "UI";
    }
    skeleton->state().SetAnimation(0, "start", false);
    skeleton->state().AddAnimation(0, "idle", true, 0.0f);
    _eventBi = engine::Ref<engine::anim::SkeletonAnimation>(skeleton);
    engine::Trace::Event("title.eventBi", {{"asset", art->name()}, {"sortingOrder", _titleSortOrder}});
}

void TitleBg::LoadTitleParticle(engine::GameObject* art) {
    EffectManager* effects = EffectManager::GetInstance();
    engine::GameObject* effect =
        effects->LoadEffectFile(std::string(EffectTypeName(EffectType::main_representation_effect_02)), art);
    if (!effect) return;
    effect->SetActive(true);
    if (auto* control = effect->GetComponent<EffectControl>()) {
        control->SetSortLayer(kTitleParticleSortOrder);
        control->SetLayerName("UI");
    }
    engine::anim::ParticleSystem* particles =
        effect->GetComponentInChildren<engine::anim::ParticleSystem>(true);
    // The effect object is active from here on, but its particles wait for PlayTitleParticle to
    // start them after a completed animation.
    if (particles) particles->Stop();
    psTitle = engine::Ref<engine::anim::ParticleSystem>(particles);
}

// Runs again for each completion, including those of the looping "idle". The particle is replayed
// each time and on every device; the low-quality check holds back only the glow and back light.
void TitleBg::OnCompleteTitleAnimation() {
    StartCoroutine(PlayTitleParticle());
    if (IsLowQuality()) return;
    SetBiEffect();
}

engine::Routine TitleBg::PlayTitleParticle() {
    co_await engine::WaitSeconds(kParticleDelay);
    // Looked up after the delay, because the particle system may have gone in the meantime or may
    // never have been loaded.
    if (engine::anim::ParticleSystem* particles = psTitle.get()) particles->Play();
}

// Called repeatedly, so each effect has its own guard. The glow is requested once, when the bone
// is first found; the back light is requested again whenever its reference is empty. With
// _titleSortOrder 10 the glow gets order 11, the same as the title art, and the back light gets 9,
// behind it.
void TitleBg::SetBiEffect() {
    engine::anim::SkeletonAnimation* art = aniTitle.get();
    if (!art) return;
    EffectManager* effects = EffectManager::GetInstance();
    const engine::Vector3 local{0.0f, 0.0f, -1.0f};
    if (!_bonFx_Bi) {
        _bonFx_Bi = art->skeleton().FindBone(kGlowBone);
        if (_bonFx_Bi)
            _Bi_Effect = engine::Ref<EffectControl>(
                effects->PlayPoolEffect(EffectType::fx_main_Bi_glow_Global, art->gameObject(), local, "UI",
                                        _titleSortOrder + 1, false, false));
    }
    if (!_Bi_EffectBack)
        _Bi_EffectBack = engine::Ref<EffectControl>(
            effects->PlayPoolEffect(EffectType::fx_Bi_Backlight_001, art->gameObject(), local, "UI",
                                    _titleSortOrder - 1, false, false));
}

void TitleBg::FollowGlow() {
    const engine::anim::SkeletonAnimation* art = aniTitle.get();
    EffectControl* glow = _Bi_Effect.get();
    // _bonFx_Bi is a plain pointer into the art's skeleton, so the art must be known to exist
    // before the bone is read.
    if (!art || !glow || !_bonFx_Bi || !art->gameObject()->activeInHierarchy()) return;
    const engine::Vector3 bone = _bonFx_Bi->GetWorldPosition(*art->gameObject());
    // Only x and y follow the bone, while z stays at -1. A bone at y 200 puts the glow at y 183.
    glow->gameObject()->SetPosition({bone.x, bone.y - kGlowDrop, -1.0f});
    glow->gameObject()->SetLocalScale({_bonFx_Bi->worldScaleX, _bonFx_Bi->worldScaleY, 1.0f});
}

void TitleBg::SquareBackground() {
    engine::ui::Texture* bg = textureBg.get();
    if (!bg) return;
    const int width = UIManager::GetInstance()->GetFullWidth();
    const int height = UIManager::GetInstance()->GetFullHeight();
    if (width == height) return;
    // The longer side is used for both dimensions: a 720 x 1280 screen gives a 1280 x 1280
    // background. A screen that is already square leaves the dimensions as they were.
    const int side = std::max(width, height);
    bg->SetDimensions(side, side);
}

void TitleBg::UpdateAnchored() {
    // The offsets below are added to the current positions, so a second pass would move the title
    // and character again.
    if (_initedAnchored) return;
    _initedAnchored = true;
    _width = engine::Screen::width();
    _height = engine::Screen::height();
    SquareBackground();
    UIManager* views = UIManager::GetInstance();
    const float halfHeight = static_cast<float>(views->GetFullHeight()) * 0.5f;
    const float halfWidth = static_cast<float>(views->GetFullWidth()) * 0.5f;
    // At a half-height of 700 the title goes down by 50 and the character up by 102. Between 600
    // and 650 the title's offset is negative, so it rises instead: at 620 it goes up by 30.
    if (halfHeight > 600.0f) {
        if (engine::GameObject* title = title_pos.get()) {
            engine::Vector3 p = title->localPosition();
            title->SetLocalPosition({p.x, p.y - (halfHeight - 600.0f - 50.0f), p.z});
        }
        if (engine::GameObject* queen = queen_pos.get()) {
            engine::Vector3 p = queen->localPosition();
            queen->SetLocalPosition({p.x, p.y + (halfHeight - 600.0f + 2.0f), p.z});
        }
    }
    if (halfWidth > 780.0f)
        if (engine::GameObject* queen = queen_pos.get()) {
            // The position is read again so that this shift adds to the vertical one. A half-width
            // of 800 moves the character 22 to the right.
            engine::Vector3 p = queen->localPosition();
            queen->SetLocalPosition({p.x + (halfWidth - 780.0f + 2.0f), p.y, p.z});
        }
}

void TitleBg::Update() {
    // The glow is followed even before UpdateAnchored has run. A later change of screen size
    // refits only the background; the title and character keep their first placement.
    if (!IsLowQuality()) FollowGlow();
    if (!_initedAnchored) return;
    if (engine::Screen::width() == _width && engine::Screen::height() == _height) return;
    _width = engine::Screen::width();
    _height = engine::Screen::height();
    SquareBackground();
}
