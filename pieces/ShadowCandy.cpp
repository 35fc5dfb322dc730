/*
 * Takes shadows from pools, animates them and gives them back. A hop is a small state machine:
 * BeginHop sets the times, and HopStep advances one frame, driven by MissionGoUpdate or, for a
 * stepped shadow, by its caller. Bird shadows instead follow a skeleton bone in BoneUpdate until
 * they are released. Release returns only a shadow that Take marked as taken and that has a pool
 * key; a piece's own shadow stays where it is.
 */
#include "pieces/ShadowCandy.h"

#include <algorithm>

#include "core/EaseUtil.h"
#include "core/GameObjectPool.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Sprite.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "pieces/PieceFactory.h"

using engine::Vector3;

namespace {

constexpr const char* kShadowCandy = "ShadowCandy";
constexpr const char* kShadowNormal = "ShadowNormal";
constexpr const char* kShadowBread = "ShadowBread";
constexpr const char* kShadowSlush = "ShadowSlush";
constexpr const char* kShadowPopcorn = "ShadowPopcorn";
constexpr const char* kShadowBard = "ShadowBard";
constexpr const char* kBirdTrail = "fx_Bird_fly_trail_001";

}  // namespace

// Kinds without a case share the plain shadow. The bird's pool is never chosen here; CreateBard
// names it directly.
std::string ShadowCandy::PoolKeyOf(CandyType kind) {
    switch (kind) {
        case CandyType::CandyType_RescueCandy:
            return kShadowBread;
        case CandyType::CandyType_Cat:
            return kShadowSlush;
        case CandyType::CandyType_Butterfly:
        case CandyType::CandyType_BeachVolleyball:
            return kShadowNormal;
        case CandyType::CandyType_Popcorn:
            return kShadowPopcorn;
        default:
            return kShadowCandy;
    }
}

engine::GameObject* ShadowCandy::MakeObject(const std::string& key) {
    engine::GameObject* object = engine::GameObject::Create(key, PieceFactory::PoolRoot());
    object->SetActive(false);
    object->AddComponent<ShadowCandy>();
    // The placeholder: a dark, half-transparent box that the hop's scale (150 and more) brings
    // to about two thirds of a cell.
    engine::GameObject* look = engine::GameObject::Create("Shadow", object);
    // At the start scale of 150 this box measures 45 by 37.5; at a scale of 174 it has grown to
    // 52.2 by 43.5.
    look->SetLocalScale({0.3f, 0.25f, 1.0f});
    auto* sprite = look->AddComponent<engine::ui::Sprite>();
    sprite->SetSpriteName("shadow");
    sprite->SetDimensions(1, 1);
    sprite->SetColor(engine::Color{0.0f, 0.0f, 0.0f, 0.35f});
    sprite->depth = kSortingOrder;
    return object;
}

// Hands out an active shadow under the parent, or null. It leaves position and scale alone, so
// each creator sets what its kind of movement needs.
ShadowCandy* ShadowCandy::Take(const std::string& key, engine::GameObject* parent) {
    GameObjectPool* pool = GameObjectPool::GetInstance();
    if (!pool) return nullptr;
    // The pool for a key is registered on its first use, with MakeObject as its maker.
    if (!pool->GetWaitingPool(key) && !pool->RegisterObject(key, MakeObject, 1)) return nullptr;
    engine::GameObject* object = pool->GetObject(key);
    if (!object) return nullptr;
    object->SetParent(parent, false);
    object->SetActive(true);
    auto* shadow = object->GetComponent<ShadowCandy>();
    if (!shadow) {
        // An object without the component goes straight back, so it is not lost to the pool.
        pool->ReturnObject(key, object);
        return nullptr;
    }
    // Release needs both: the key names the pool to return to, and the flag lets the return happen
    // once.
    shadow->_strFileName = key;
    shadow->_taken = true;
    return shadow;
}

ShadowCandy* ShadowCandy::CreateShadow(engine::GameObject* parent, CandyType kind, float time, float height) {
    ShadowCandy* shadow = Take(PoolKeyOf(kind), parent);
    if (!shadow) return nullptr;
    shadow->_candyType = kind;
    shadow->_height = height;
    shadow->_time = time;
    // Splits the time evenly: 0.6 s gives 0.3 s up and 0.3 s down, with no waiting time.
    shadow->PlayMissionGo();
    return shadow;
}

ShadowCandy* ShadowCandy::CreateSteppedShadow(engine::GameObject* parent, CandyType kind, float time,
                                              float height) {
    ShadowCandy* shadow = Take(PoolKeyOf(kind), parent);
    if (!shadow) return nullptr;
    shadow->_candyType = kind;
    shadow->_height = height;
    shadow->_time = time;
    // Only the caller may step this hop; a routine still running would advance it a second time in
    // each frame.
    shadow->StopCoroutine(shadow->_missionGoUpdate);
    shadow->BeginHop(time / 2.0f, 0.0f, time / 2.0f);
    shadow->HopStep();
    return shadow;
}

ShadowCandy* ShadowCandy::CreateShadowButterfly(engine::GameObject* parent, CandyType kind, float time,
                                                float height) {
    // Uses the normal shadow whatever the kind; the kind is only recorded. No hop starts here, so
    // the user moves the shadow through UpdateButterFlyPos.
    ShadowCandy* shadow = Take(kShadowNormal, parent);
    if (!shadow) return nullptr;
    shadow->_candyType = kind;
    shadow->_height = height;
    shadow->_time = time;
    shadow->PlayButterfly();
    return shadow;
}

ShadowCandy* ShadowCandy::CreateOctopusShadow(engine::GameObject* parent, float time, float height) {
    ShadowCandy* shadow = Take(kShadowNormal, parent);
    if (!shadow) return nullptr;
    shadow->_candyType = CandyType::CandyType_BeachVolleyball;
    shadow->_height = height;
    shadow->_time = time;
    shadow->OctopusSetting();
    return shadow;
}

ShadowCandy* ShadowCandy::CreateBard(engine::GameObject* parent, float height,
                                     engine::anim::SkeletonAnimation* skeleton, std::string boneName) {
    ShadowCandy* shadow = Take(kShadowBard, parent);
    if (!shadow) return nullptr;
    shadow->_candyType = CandyType::CandyType_Empty;
    shadow->_height = height;
    // There is no duration: the shadow follows the bone until it is released or disabled.
    shadow->_time = -1.0f;
    // Holds only until BoneUpdate finds the bone, which then sets the position each frame.
    shadow->gameObject()->SetLocalPosition({height, -height, 1.0f});
    shadow->PlaySpineBone(skeleton, std::move(boneName));
    return shadow;
}

void ShadowCandy::Start() {
    _render = gameObject()->GetComponentInChildren<engine::ui::Widget>(true);
    if (engine::ui::Widget* render = _render.get()) render->depth = kSortingOrder;
}

void ShadowCandy::OnDisable() {
    // Routines stop with the object; the handles are only forgotten.
    EndHop();
    _missionGoUpdate = {};
    _boneUpdate = {};
}

void ShadowCandy::PlayMissionGo() {
    // A hop started over a running one replaces it; two routines would share the same phase and
    // time and run it too fast.
    StopCoroutine(_missionGoUpdate);
    BeginHop(_time / 2.0f, 0.0f, _time / 2.0f);
    _missionGoUpdate = StartCoroutine(MissionGoUpdate());
}

void ShadowCandy::PlayButterfly() {
    gameObject()->SetLocalPosition(_shadowLocalPos);
    gameObject()->SetLocalScale(_shadowStartScale);
}

void ShadowCandy::OctopusSetting() {
    gameObject()->SetLocalPosition({20.0f, -20.0f, 5.0f});
}

void ShadowCandy::SetColorShadow(float height, float duration) {
    // Has to come before the name is cleared, because Release needs the name to return a pooled
    // shadow. With the name empty, later releases give back at most a trail.
    Release();
    _height = height;
    _time = duration;
    _strFileName.clear();
    PlayMissionGo();
}

void ShadowCandy::SetPopcornShadow(float upTime, float waitingTime, float lifeTime) {
    // Up 0.2 s, waiting 0.5 s and down 0.3 s record a total of 1.0 s; the hop itself uses the
    // three parts.
    _time = upTime + waitingTime + lifeTime;
    _candyType = CandyType::CandyType_Popcorn;
    // Naming the pool does not make a piece's own shadow returnable: the taken flag is untouched,
    // and Release checks that too.
    _strFileName = kShadowPopcorn;
    _height = 30.0f;
    PlayPopcornMissionGo(upTime, waitingTime, lifeTime);
}

void ShadowCandy::PlayPopcornMissionGo(float upTime, float waitingTime, float missionTime) {
    StopCoroutine(_missionGoUpdate);
    BeginHop(upTime, waitingTime, missionTime);
    _missionGoUpdate = StartCoroutine(MissionGoUpdate());
}

void ShadowCandy::UpdateCollectAnimation(float value) {
    // Caps the value at the height. With a height of 30, a value of 20 gives the offset (16, -20)
    // and a scale of 166 from a start of 150; a value of 40 counts as 30 and gives (24, -30) and
    // 174.
    const float h = std::min(_height, value);
    _posShadowCandy = {0.8f * h, -h, _posShadowCandy.z};
    _shadowScale = {_shadowStartScale.x + 0.8f * h, _shadowStartScale.y + 0.8f * h, _shadowScale.z};
    gameObject()->SetLocalPosition(_posShadowCandy);
    gameObject()->SetLocalScale(_shadowScale);
}

// Resets the place and the clock but not _height, which the callers set beforehand because the
// first step already reads it.
void ShadowCandy::BeginHop(float upTime, float waitingTime, float downTime) {
    gameObject()->SetLocalPosition(_shadowLocalPos);
    gameObject()->SetLocalScale(_shadowStartScale);
    _hopPhase = HopPhase::Up;
    _hopTime = 0.0f;
    _hopUp = upTime;
    _hopWaiting = waitingTime;
    _hopDown = downTime;
}

void ShadowCandy::EndHop() {
    _hopPhase = HopPhase::None;
}

// Each call does the work of one phase at most, so a long frame never skips the top. A return of
// true means another call is needed.
bool ShadowCandy::HopStep() {
    switch (_hopPhase) {
        case HopPhase::None:
            return false;
        case HopPhase::Up:
            // From 0 to the height over the up time.
            _hopTime = _hopUp > 0.0f ? std::min(_hopTime + engine::Time::deltaTime(), _hopUp) : _hopUp;
            UpdateCollectAnimation(
                EaseUtil::easeInSine(0.0f, _height, _hopUp > 0.0f ? _hopTime / _hopUp : 1.0f));
            if (_hopTime >= _hopUp) {
                if (_hopWaiting > 0.0f) {
                    // The wait is an end point on the world clock, not a sum of frame times.
                    _hopWaitEnd =
                        engine::World::Current().timeMicros() + engine::detail::SecondsToMicros(_hopWaiting);
                    _hopPhase = HopPhase::Waiting;
                } else {
                    _hopPhase = HopPhase::AtTop;
                }
            }
            return true;
        case HopPhase::AtTop:
            // One frame still at the top.
            _hopPhase = HopPhase::Down;
            _hopTime = 0.0f;
            return true;
        case HopPhase::Waiting:
            // At the top until the waiting time has passed (checked from the next frame on).
            if (engine::World::Current().timeMicros() >= _hopWaitEnd) {
                _hopPhase = HopPhase::Down;
                _hopTime = 0.0f;
            }
            return true;
        case HopPhase::Down:
            // Back to 0 over the down time.
            _hopTime = _hopDown > 0.0f ? std::min(_hopTime + engine::Time::deltaTime(), _hopDown) : _hopDown;
            UpdateCollectAnimation(
                EaseUtil::easeInSine(_height, 0.0f, _hopDown > 0.0f ? _hopTime / _hopDown : 1.0f));
            // The last step has already put the shadow back at value 0 with its start scale when
            // it reports the end.
            if (_hopTime < _hopDown) return true;
            _hopPhase = HopPhase::None;
            return false;
    }
    return false;
}

engine::Routine ShadowCandy::MissionGoUpdate() {
    while (HopStep())
        co_await engine::WaitFrame();
}

void ShadowCandy::PlaySpineBone(engine::anim::SkeletonAnimation* skeleton, std::string boneName) {
    _spineSkeleton = skeleton;
    _spineBone = std::move(boneName);
    if (EffectManager* effects = EffectManager::GetInstance()) {
        // The trail hangs on the shadow's parent, not on the shadow, so the shadow's growing scale
        // does not reach it; BoneUpdate therefore moves it separately.
        _trail = effects->PlayPoolEffect(EffectType::fx_Bird_fly_trail_001, gameObject()->parent(),
                                         {0.0f, 0.0f, 1.0f}, "", 89, false, true);
    }
    // Hidden until the growth in BoneUpdate begins.
    gameObject()->SetLocalScale(Vector3::Zero());
    StopCoroutine(_boneUpdate);
    _boneUpdate = StartCoroutine(BoneUpdate());
}

engine::Routine ShadowCandy::BoneUpdate() {
    constexpr float kGrowDelay = 0.03f;
    constexpr float kGrowTime = 0.3f;
    constexpr float kFullScale = 300.0f;
    float elapsed = 0.0f;
    for (;;) {
        engine::anim::SkeletonAnimation* skeleton = _spineSkeleton.get();
        // Looked up again every frame, as the skeleton may go away while the shadow lives. Without
        // a bone the shadow stays where it was but goes on growing.
        const engine::anim::Bone* bone = skeleton ? skeleton->skeleton().FindBone(_spineBone) : nullptr;
        if (bone) {
            const Vector3 at{bone->worldX, bone->worldY, 1.0f};
            gameObject()->SetLocalPosition(at);
            if (EffectControl* trail = _trail.get()) trail->gameObject()->SetLocalPosition(at);
        }
        // Nothing shows for the first 0.03 s, then the scale rises evenly: at 0.18 s it is half,
        // 150, and from 0.33 s on it stays at 300.
        const float grown = std::clamp((elapsed - kGrowDelay) / kGrowTime, 0.0f, 1.0f);
        gameObject()->SetLocalScale({kFullScale * grown, kFullScale * grown, grown});
        co_await engine::WaitFrame();
        elapsed += engine::Time::deltaTime();
    }
}

void ShadowCandy::Release() {
    // The trail goes back before the pool test, so a shadow that is not returned itself still
    // gives up its trail.
    if (EffectControl* trail = _trail.get()) {
        if (EffectManager* effects = EffectManager::GetInstance())
            effects->ReturnObject(kBirdTrail, trail->gameObject());
    }
    _trail.reset();
    if (_strFileName.empty() || !_taken) return;
    // Cleared first, so a repeated call stops at the test above and cannot put the object into the
    // pool twice.
    _taken = false;
    EndHop();
    StopCoroutine(_missionGoUpdate);
    StopCoroutine(_boneUpdate);
    // Leaves the piece before it is pooled, so the shadow no longer shares the fate of its old
    // parent.
    gameObject()->SetParent(PieceFactory::PoolRoot(), false);
    if (GameObjectPool* pool = GameObjectPool::GetInstance()) pool->ReturnObject(_strFileName, gameObject());
}
