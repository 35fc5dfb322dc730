/*
 * Gives a lemon its two motions, the wobble in the box and the fall off the screen.
 * CollectAnimation receives the flying copy and starts OnLemonDrop, which moves the copy while
 * turning and scaling this lemon's own "Pos" child. When the fall ends, the copy's finish callback
 * returns the glow trail and lowers the pending collect count. Wobble and fall both write to that
 * child, so the wobble is stopped before a fall begins, and DataReset stops both.
 */
#include "pieces/CanBoxMission.h"

#include <cmath>

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/ConfigManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "pieces/FakeCandy.h"

namespace {

engine::Random& Random() {
    return engine::World::Current().random();
}

// Creates the child when the path finds nothing, so the code below can use these nodes without
// null checks.
engine::GameObject* Child(engine::GameObject* parent, const char* path, const char* name) {
    if (engine::GameObject* found = parent->Find(path)) return found;
    engine::GameObject* made = engine::GameObject::Create(name, parent);
    return made;
}

}  // namespace

CanBoxMission::CanBoxMission() : Candy(CandyType::CandyType_CanBoxMission) {
    _isFixed = true;
    _isPassable = true;
    // IncreaseIce tests this flag first, so a lemon never takes on ice.
    _isCanUsingIce = false;
}

void CanBoxMission::Awake() {
    Candy::Awake();
    engine::GameObject* object = gameObject();
    _pos = Child(object, "Pos", "Pos");
    _sprite1 = Child(_pos.get(), "01", "01");
    _sprite2 = Child(_pos.get(), "02", "02");
    _shadow = Child(object, "Shadow", "Shadow");
    // The look is drawn in Awake and left alone by DataReset, so a pooled lemon keeps it from one
    // use to the next.
    const bool second = Random().Range(0, 2) == 1;
    _sprite1->SetActive(!second);
    _sprite2->SetActive(second);
    _shadow->SetActive(false);
}

void CanBoxMission::DataReset() {
    // Both routines write to _pos and have to stop before it is straightened below, or the reused
    // lemon would be turned again.
    if (_rotate.IsRunning()) StopCoroutine(_rotate);
    if (_drop.IsRunning()) StopCoroutine(_drop);
    Candy::DataReset();
    _isPlay = false;
    ReleaseTrail();
    if (engine::GameObject* shadow = _shadow.get()) shadow->SetActive(false);
    if (engine::GameObject* pos = _pos.get()) {
        pos->SetLocalEulerZ(0.0f);
        pos->SetLocalScale(engine::Vector3::One());
    }
}

void CanBoxMission::SetCandyDepth(CandyDepth eDepth, float depthZ) {
    Candy::SetCandyDepth(eDepth, depthZ);
}

bool CanBoxMission::CollectAnimation(FakeCandy* copy, engine::Vector3 /*end*/) {
    // False means that no fall was started and no count was touched.
    if (!copy) return false;
    copy->CollectLemonCandy(nullptr, nullptr);
    // The callback may run after the lemon is gone, so it holds a reference instead of this. The
    // pending count drops by one on either path; otherwise the board would keep waiting for this
    // animation.
    const engine::Ref<CanBoxMission> self(this);
    copy->SetFakeFinishAnimation([self](FakeCandy* fake) {
        if (CanBoxMission* lemon = self.get())
            lemon->FakeCandyFinishAnimation(fake);
        else if (StageManager* manager = StageManager::PeekInstance())
            manager->ReduceCollectAnimationCount(1);
    });
    if (_rotate.IsRunning()) StopCoroutine(_rotate);
    // A stopped wobble never reaches its own last line, so the flag is cleared by hand.
    _isPlay = false;
    if (engine::GameObject* shadow = _shadow.get()) {
        shadow->SetActive(true);
        shadow->SetLocalPosition({20.0f, -20.0f, 1.0f});
    }
    if (StageManager* manager = StageManager::PeekInstance(); manager && manager->IsRemovalCounting()) {
        manager->GetStageState().RecordRemovedCandyCountForUI(_candyType, _colorType, 1);
        if (PhaseState* board = manager->GetCurPhaseState())
            board->RecordRemovedCandyCountForUI(_candyType, _colorType, 1);
    }
    _drop = StartCoroutine(OnLemonDrop(engine::Ref<FakeCandy>(copy)));
    // A trail left from before goes back to its pool before _trail is overwritten.
    ReleaseTrail();
    if (EffectManager* effects = EffectManager::GetInstance()) {
        const Candy* shown = copy->GetCandy();
        engine::GameObject* parent = shown ? shown->gameObject() : copy->gameObject();
        // One order below the shown piece, so that the glow lies behind it.
        const int order = (shown ? shown->GetSortingOrder() : GetSortingOrder()) - 1;
        _trail = effects->PlayPoolEffect(EffectType::fx_lemon_shot_glow_01, parent, {0.0f, 0.0f, -1.0f}, "",
                                         order, false, false);
    }
    return true;
}

// Can be called repeatedly: the reference is emptied first, so a second call, such as DataReset
// after a finished fall, returns nothing twice.
void CanBoxMission::ReleaseTrail() {
    EffectControl* trail = _trail.get();
    _trail.reset();
    if (!trail) return;
    if (EffectManager* effects = EffectManager::GetInstance())
        effects->ReturnObject(std::string(EffectTypeName(EffectType::fx_lemon_shot_glow_01)),
                              trail->gameObject());
}

void CanBoxMission::FakeCandyFinishAnimation(FakeCandy* /*copy*/) {
    // The trail leaves with the fall, before the copy hands its piece back to the pool.
    ReleaseTrail();
    if (StageManager* manager = StageManager::PeekInstance()) manager->ReduceCollectAnimationCount(1);
}

engine::Routine CanBoxMission::OnLemonDrop(engine::Ref<FakeCandy> copy) {
    const LemonCandyConfig& config = ConfigManager::GetLemonConfig();
    float fX = Random().Range(config._moveSideswayMin, config._moveSideswayMax);
    float fY = Random().Range(config._moveUpRandomMin, config._moveUpRandomMax);
    // Successive lemons should rise differently, so a speed within 30% of the range of the last
    // one is redrawn, at most three times. With a range of 1 to 2 and a last value of 1.5, 1.6 is
    // drawn again and 1.9 is kept.
    const float spacing = (config._moveUpRandomMax - config._moveUpRandomMin) * 0.3f;
    for (int retry = 0; retry < 3 && std::fabs(fY - _backlemonDataY) < spacing; ++retry)
        fY = Random().Range(config._moveUpRandomMin, config._moveUpRandomMax);
    _backlemonDataY = fY;
    if (Random().Range(0, 2) == 0) fX = -fX;

    FakeCandy* first = copy.get();
    if (!first) co_return;
    engine::Vector3 position = first->gameObject()->position();
    float rotation = 0.0f;
    float spinSum = 0.0f;
    float fall = Random().Range(config._speedDropMin, config._speedDropMax);
    const float side = config._speed;
    float up = fY;
    float scale = 1.3f;
    const float spin = Random().Range(config._rotMin, config._rotMax);
    // A lemon thrown to the right spins clockwise, one thrown to the left counter-clockwise.
    const float turn = fX > 0.0f ? -1.0f : 1.0f;
    // A lemon that never falls (settings without speeds) ends after a bounded time all the same.
    constexpr float kLongestFall = 10.0f;
    float elapsed = 0.0f;
    while (position.y > kDropEndY && elapsed < kLongestFall) {
        co_await engine::WaitFrame();
        // The copy can vanish between frames, so it is fetched anew after each wait.
        FakeCandy* fake = copy.get();
        if (!fake) co_return;
        const float dt = engine::Time::deltaTime();
        elapsed += dt;
        // fall is itself a growing pull: it is subtracted from the upward speed, so the lemon
        // rises while up is positive and then drops ever faster.
        fall += config._speedAcc * dt;
        up -= fall * dt;
        position.x += side * fX * dt;
        position.y += up * dt;
        spinSum -= config._rotAcc * dt;
        rotation += turn * (spin * dt + spinSum * dt);
        fake->gameObject()->SetPosition(position);
        if (up > 0.0f) scale += config._sizeAcc * dt;
        if (engine::GameObject* pos = _pos.get()) {
            pos->SetLocalEulerZ(rotation);
            pos->SetLocalScale({scale, scale, scale});
        }
        if (engine::GameObject* shadow = _shadow.get()) shadow->SetLocalEulerZ(rotation);
    }
    // Triggers the callback set in CollectAnimation, which lowers the pending count.
    if (FakeCandy* fake = copy.get()) fake->FinishFakeAnimation();
}

void CanBoxMission::PlayAnimationIdle(int /*index*/) {
    if (_isPlay) return;
    _isPlay = true;
    if (_rotate.IsRunning()) StopCoroutine(_rotate);
    _rotate = StartCoroutine(OnRotateZ());
}

// Four swings that die out. _action2_time and _action3_time serve as factors here, not as seconds:
// for a = 30 the angle goes 0 to 30 in 0.2 s, then to -21, to 9 and back to 0 in 0.1 s each.
engine::Routine CanBoxMission::OnRotateZ() {
    float a = Random().Range(_randomMinRot, _randomMaxRot);
    if (Random().Range(0, 2) == 0) a = -a;
    const struct {
        float from, to, time;
    } phases[] = {{0.0f, a, _action1_time},
                  {a, -_action2_time * a, 0.1f},
                  {-_action2_time * a, _action3_time * a, 0.1f},
                  {_action3_time * a, 0.0f, 0.1f}};
    for (const auto& phase : phases) {
        float t = 0.0f;
        while (t < phase.time) {
            if (engine::GameObject* pos = _pos.get())
                pos->SetLocalEulerZ(phase.from + (phase.to - phase.from) * (t / phase.time));
            t += engine::Time::deltaTime();
            co_await engine::WaitFrame();
        }
    }
    // The last step of a phase stops short of its end value, so the exact rest angle is set here.
    if (engine::GameObject* pos = _pos.get()) pos->SetLocalEulerZ(0.0f);
    _isPlay = false;
}
