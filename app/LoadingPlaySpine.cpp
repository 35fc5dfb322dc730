/*
 * Runs the loading screen that covers a scene switch, built around one spine animation.
 * LoadingStart launches a coroutine that loads the spine, plays "start" and queues a looping
 * "idle"; LoadingEnd later replaces that with "end". OnAnimationComplete turns the end of "start"
 * and "end" into the two events the switch can wait for. The star count picks the variant: 0 or
 * less plays two transition effects, more than 0 ties one effect to a bone. Update moves that
 * effect and speeds up time after a touch.
 */
#include "app/LoadingPlaySpine.h"

#include <cstdio>
#include <tuple>

#include "app/AppManager.h"
#include "app/SceneManager.h"
#include "core/LocalData.h"
#include "core/UtilScene.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/ObjectLayers.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "events/EventSkinData.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectType.h"
#include "fx/FxPool.h"
#include "fx/SoundManager.h"
#include "ui/UIManager.h"

using engine::GameObject;
using engine::Ref;

namespace {

constexpr const char* kFxBone = "fx";
constexpr const char* kUiSortingLayer = "UI";
const engine::Vector3 kSpineOffset{0.0f, -568.0f, 0.0f};

// A null root, a missing path and a missing component all give an empty Ref, so users of these
// fields test get() before use.
template <class T>
Ref<T> Part(GameObject* root, std::string_view path) {
    GameObject* object = root ? root->Find(path) : nullptr;
    return Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

// The plain variant makes no transition effects on a low-quality device.
bool IsLowQualityDevice() {
    // Without an AppManager the device does not count as low quality, and the effects are made.
    const AppManager* app = AppManager::PeekInstance();
    return app && app->IsLowQualityDevice();
}

}  // namespace

void LoadingPlaySpine::Awake() {
    // The screen has to survive the scene change it covers.
    engine::DontDestroyOnLoad(gameObject());
    FindParts();
}

// Fills only the fields that are still empty, so parts already assigned are kept.
void LoadingPlaySpine::FindParts() {
    GameObject* root = gameObject();
    if (!pnlFront) pnlFront = Part<engine::ui::Panel>(root, "PanelFront");
    if (!imgLoadingbg) imgLoadingbg = Part<engine::ui::Sprite>(root, "PanelFront/imgBg");
    for (int i = 0; i < MAX_LOADING_STEP; ++i) {
        char name[32];
        // The objects count from 1 with two digits: i = 0 looks for "PanelFront/imgStep_01".
        std::snprintf(name, sizeof name, "PanelFront/imgStep_%02d", i + 1);
        if (!imgLoadingSteps[static_cast<size_t>(i)])
            imgLoadingSteps[static_cast<size_t>(i)] = Part<engine::ui::Sprite>(root, name);
    }
    if (!lblLoading) lblLoading = Part<engine::ui::Label>(root, "PanelFront/lblLoading");
    if (engine::ui::Label* label = lblLoading.get()) label->gameObject()->SetActive(false);
    if (!sprite_ani) sprite_ani = Part<engine::ui::Sprite>(root, "PanelFront/sprite_ani");
    if (!aniPos) aniPos = Ref<GameObject>(root->Find("PanelFront/anipos"));
}

void LoadingPlaySpine::OnEnable() {
    if (!dimmedTexture) dimmedTexture = Part<engine::ui::Texture>(gameObject(), "Panel/texture");
    // The flag follows the enabled state of this component: set here, cleared in OnDisable.
    LocalData::SetSceneLoading(true);
}

void LoadingPlaySpine::OnDisable() {
    LocalData::SetSceneLoading(false);
    // The time scale is global, so the speed-up from Update must be undone here or the game would
    // go on running fast after the screen has gone.
    engine::Time::SetTimeScale(1.0f);
}

// ---- Start ----

void LoadingPlaySpine::LoadingStart(int star) {
    // Stored before the trace, which reports _stars.
    _stars = star;
    Trace("loading.open");
    StartCoroutine(LoadingStartRoutine(star));
}

engine::Routine LoadingPlaySpine::LoadingStartRoutine(int star) {
    if (engine::ui::Texture* dim = dimmedTexture.get()) dim->gameObject()->SetActive(true);
    // The rest runs at the end of the frame, so a caller can still add its event listeners right
    // after LoadingStart and miss nothing, even if the spine fails to load.
    co_await engine::WaitEndOfFrame{};

    isStageSuccess = true;
    GameObject* spine = FxPool::LoadSpineObject(successSpineName, gameObject());
    _spineObj = Ref<GameObject>(spine);
    _spineAni = Ref<engine::anim::SkeletonAnimation>(
        spine ? spine->GetComponent<engine::anim::SkeletonAnimation>() : nullptr);
    engine::anim::SkeletonAnimation* animation = _spineAni.get();
    if (!animation) {
        // Nothing to play: the screen's part ends at once, so the switch is not held.
        if (spine) engine::Destroy(spine);
        _spineObj = {};
        bLoadingMark = false;
        // Raised in the usual order, start before end, so a listener waiting for either one goes
        // on.
        OnCompleteLoadingStart.Raise();
        OnCompleteLoadingEnd.Raise();
        co_return;
    }
    _offset = kSpineOffset;
    spine->SetLocalPosition(_offset);
    engine::SetLayerRecursively(spine, kLoadingLayer);

    EffectManager* effects = EffectManager::GetInstance();
    // The variant without stars. bLoadingMark stays false, so LoadingEnd leaves the front panel
    // alone.
    if (star <= 0) {
        bLoadingMark = false;
        if (engine::ui::Texture* dim = dimmedTexture.get()) dim->SetAlpha(kDimmedAlpha);
        SoundManager::PlayEffectSound(EffectSound::sound_ui_stage_loding1);
        // Order 1 lies between the orders 0 and 2 given to the two transition effects below.
        UtilScene::SetSortingOrder(spine, 1);
        animation->state().SetAnimation(0, "start", false);
        animation->state().AddAnimation(0, "idle", true, 0.0f);
        if (!IsLowQualityDevice() && effects) {
            for (auto [field, type, order] :
                 {std::tuple{&_effectLoading1, EffectType::lobby_effect_image_transition_01, 0},
                  std::tuple{&_effectLoading2, EffectType::lobby_effect_image_transition_02, 2}}) {
                // A failed effect is no error: its field becomes empty and the screen plays on
                // without it.
                GameObject* effect = MakeEffect(static_cast<int>(type), order, "");
                if (effect) engine::SetLayerRecursively(effect, kLoadingLayer);
                *field = Ref<GameObject>(effect);
            }
        }
    } else {
        bLoadingMark = true;
        if (UIManager* views = UIManager::PeekInstance()) views->ReturnBackDimmedArea(true);
        if (engine::ui::Texture* dim = dimmedTexture.get()) dim->SetAlpha(kDimmedAlpha);
        SoundManager::PlayEffectSound(EffectSound::sound_ui_stage_loading2);
        // Without this bone there is nothing for the effect to follow, so none is made and Update
        // skips the tracking.
        _hasBone = animation->skeleton().FindBone(kFxBone) != nullptr;
        if (_hasBone && effects) {
            if (GameObject* effect =
                    MakeEffect(static_cast<int>(EffectType::transition_to_lobby), 10, kUiSortingLayer)) {
                // Only the children change layer; the effect's root object keeps the one it was
                // made with.
                for (const auto& child : effect->children())
                    engine::SetLayerRecursively(child.get(), kLoadingLayer);
                _effect = Ref<GameObject>(effect);
            }
        }
        animation->state().SetAnimation(0, "start", false);
        // Queued on the same track, so "idle" begins when "start" is done and loops until
        // LoadingEnd replaces it.
        animation->state().AddAnimation(0, "idle", true, 0.0f);
    }
    // The animation state keeps this callback, so it holds a Ref rather than a bare `this`: if the
    // screen is gone when an animation completes, get() gives null and the call does nothing. No
    // wait lies between starting the animation and adding the callback, so no completion is
    // missed.
    const Ref<LoadingPlaySpine> self(this);
    animation->state().Complete.Add([self](engine::anim::TrackEntry& entry) {
        if (LoadingPlaySpine* screen = self.get()) screen->OnAnimationComplete(entry);
    });
}

// Uses the effect manager unchecked: callers must first make sure there is one. Returns null when
// the effect could not be played.
GameObject* LoadingPlaySpine::MakeEffect(int type, int sortingOrder, const std::string& layer) {
    EffectManager* effects = EffectManager::GetInstance();
    EffectControl* control = effects->PlayEffect(static_cast<EffectType>(type), gameObject(),
                                                 gameObject()->position(), layer, sortingOrder, false);
    return control ? control->gameObject() : nullptr;
}

void LoadingPlaySpine::OnAnimationComplete(const engine::anim::TrackEntry& entry) {
    const std::string& name = entry.animationName();
    // A substring test: "start" contains "star", while "idle" and "end" do not, so the loops of
    // "idle" raise nothing. Any other animation with "star" in its name would raise the start
    // event too.
    if (name.find("star") != std::string::npos) {
        for (Ref<GameObject>* effect : {&_effectLoading1, &_effectLoading2}) {
            if (GameObject* object = effect->get()) engine::Destroy(object);
            *effect = {};
        }
        if (engine::ui::Panel* front = pnlFront.get()) front->gameObject()->SetActive(false);
        OnCompleteLoadingStart.Raise();
    } else if (name == "end") {
        Trace("loading.closed");
        OnCompleteLoadingEnd.Raise();
    }
}

// ---- Every frame ----

void LoadingPlaySpine::Update() {
    GameObject* spine = _spineObj.get();
    engine::anim::SkeletonAnimation* animation = _spineAni.get();
    GameObject* effect = _effect.get();
    if (_hasBone && spine && animation && effect) {
        if (const engine::anim::Bone* bone = animation->skeleton().FindBone(kFxBone)) {
            // The bone's world position is set first, then _offset is added in local units. With
            // the offset of -568 in y, the effect sits 568 local units below the bone. As the
            // position is set anew each frame, the offset does not add up.
            effect->SetPosition(bone->GetWorldPosition(*spine));
            effect->SetLocalPosition(effect->localPosition() + _offset);
        }
    }
    // One touch is remembered, so the speed-up lasts after the finger lifts. The scale is set
    // again every frame, which overrides changes made elsewhere while the screen is enabled.
    if (engine::ui::Input::isTouching()) _touched = true;
    if (_touched) engine::Time::SetTimeScale(kTouchTimeScale);
}

// ---- Mark ----

void LoadingPlaySpine::OnLoadingMark() {
    // Brings back the front panel, which OnAnimationComplete hides when "start" ends.
    if (engine::ui::Panel* front = pnlFront.get()) front->gameObject()->SetActive(true);
}

void LoadingPlaySpine::SetSpriteAniEnable() {
    // A renderer already found means the character exists, so repeated calls do not make a second
    // one.
    if (render_ani) return;
    GameObject* parent = aniPos.get();
    if (!parent) return;
    GameObject* made = nullptr;
    const EventSkinData* skin = LocalData::eventSkinData.get();
    // An open skin event is tried first, its code appended to the object name. If there is no such
    // event or its object fails to load, the plain character below takes its place.
    if (skin && skin->isSkinEventOpen())
        made = FxPool::LoadSpineObject("characterAni_" + skin->GetCode(), parent);
    if (!made) {
        made = SceneManager::LoadObject("characterAni");
        if (made) made->SetParent(parent, false);
    }
    if (!made) return;
    made->SetLayer(kCharacterLayer);
    made->SetLocalPosition(engine::Vector3::Zero());
    made->SetLocalScale({90.0f, 90.0f, 0.0f});
    render_ani =
        Ref<engine::anim::SpriteRenderer>(made->GetComponentInChildren<engine::anim::SpriteRenderer>());
}

// ---- End ----

void LoadingPlaySpine::LoadingEnd() {
    // Only the variant with stars hides the front panel here.
    if (bLoadingMark)
        if (engine::ui::Panel* front = pnlFront.get()) front->gameObject()->SetActive(false);
    if (engine::ui::Texture* dim = dimmedTexture.get()) dim->gameObject()->SetActive(false);
    // Replaces the looping "idle" at once; OnCompleteLoadingEnd follows when "end" has played
    // through. Without a spine nothing plays here, and LoadingStartRoutine raises that event
    // itself.
    if (engine::anim::SkeletonAnimation* animation = _spineAni.get())
        animation->state().SetAnimation(0, "end", false);
}

// Both events of this screen carry the same keys; layout, tip and character are sent as null.
void LoadingPlaySpine::Trace(std::string_view event) const {
    engine::Trace::Event(event, {{"screen", kResourceName},
                                 {"layout", nullptr},
                                 {"tip", nullptr},
                                 {"character", nullptr},
                                 {"stars", _stars}});
}
