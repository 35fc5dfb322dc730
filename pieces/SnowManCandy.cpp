/*
 * The monster's shot runs as a timed chain. ActivateCandy starts a short countdown, Update runs it
 * down and calls AfterSnowManAnimation, which picks a random reachable piece for SnowMove, and a
 * timer then ends the flight in FinishMove. While the ball flies, _shooting marks that the
 * StageManager's collect animation count was raised, and FinishMove or DataReset, whichever comes
 * first, lowers it again. IsPossibleSnowMan and FindSnowTargets share one search, so the question
 * and the choice follow the same rule.
 */
#include "pieces/SnowManCandy.h"

#include <cmath>
#include <unordered_set>

#include "board/EndTurnActionManager.h"
#include "board/EndTurnActions.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Ease.h"
#include "engine/ui/Tweens.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"

namespace {

// Whether the monster can freeze this piece (one without ice).
bool IsSnowTarget(const Candy& candy) {
    // Ice is not tested here because Search asks only about pieces whose ice count is zero and
    // sends iced ones to its queue instead.
    const CandyType type = candy.GetCandyType();
    return type != CandyType::CandyType_FixedCandy && type != CandyType::CandyType_Monster_SnowMan &&
           candy.IsCanUsingIce() && candy.GetPrezelCount() <= 0;
}

}  // namespace

SnowManCandy::SnowManCandy() : BlockerCandy(CandyType::CandyType_Monster_SnowMan) {
    _isDestroyable = false;
    _isButterflyTarget = false;
    _isButterflyFind = false;
    _isTargetForkBooster = false;
    _isCanUsingIce = false;
    _isFixed = true;
    _isPassable = true;
}

void SnowManCandy::Awake() {
    BlockerCandy::Awake();
    LoadSpineCandy();
    PlayAnimation(_animation_Idle, true);
    // The guard keeps a repeated Awake from putting a second effect on the monster while the first
    // still exists.
    if (!_effect) _effect = PlayEffectOn(EffectType::Ice_fan_1, {0.0f, 0.0f, -1.0f}, GetSortOrder(), false);
}

void SnowManCandy::DataReset() {
    // The timer has to go first: left pending, it would run FinishMove on a piece that was already
    // reset.
    if (_shotInvoke != 0) CancelInvoke(_shotInvoke);
    _shotInvoke = 0;
    if (_shooting) {
        // A monster taken back mid-shot gives its flight back to the board.
        if (StageManager* manager = StageManager::PeekInstance()) manager->AddCollectAnimationCount(-1);
        _shooting = false;
    }
    ReturnShot();
    BlockerCandy::DataReset();
    // Update returns at once for values of zero or less, so this also ends a countdown still
    // running.
    _curShotTime = -1.0f;
}

// The pool is addressed by the effect's type name. The reference is dropped even when there is no
// manager, so a second call finds nothing to return.
void SnowManCandy::ReturnShot() {
    if (EffectControl* shot = _effectShot.get()) {
        if (EffectManager* effects = EffectManager::GetInstance())
            effects->ReturnObject(std::string(EffectTypeName(EffectType::Ice_fan_2)), shot->gameObject());
    }
    _effectShot.reset();
}

void SnowManCandy::DisplaySprite() {
    BlockerCandy::DisplaySprite();
    PlayAnimation(_animation_Idle, true);
}

void SnowManCandy::SetCandyDepth(CandyDepth eDepth, float depthZ) {
    BlockerCandy::SetCandyDepth(eDepth, depthZ);
    // The sort order is read after the base call, so the effect follows the depth just set.
    if (EffectControl* effect = _effect.get()) effect->SetSortLayer(GetSortOrder());
}

void SnowManCandy::ActivateCandy(ccFinishAnimation callback) {
    SetCandyDepth(CandyDepth::Animation, -1.0f);
    _isPlayingAnimation = true;
    _ccFinishAnimation = std::move(callback);
    PlayAnimation(_animation_Freeze, true);
    _curShotTime = _shotTime;
    SoundManager::PlayEffectSound(EffectSound::sound_block_yeti_attack);
    PlayEffectOn(EffectType::Ice_fan_2_a, {0.0f, 0.0f, -2.0f}, GetSortOrder(), true);
}

// With _curShotTime at 0.06 and frames of 0.016 s the value goes 0.044, 0.028, 0.012, -0.004, and
// the shot comes on the fourth frame. Setting -1 before the call makes it happen once per
// activation.
void SnowManCandy::Update() {
    if (_curShotTime <= 0.0f) return;
    _curShotTime -= engine::Time::deltaTime();
    if (_curShotTime > 0.0f) return;
    _curShotTime = -1.0f;
    AfterSnowManAnimation();
}

// Iced neighbours are walked through but not returned, and ice-free pieces that qualify are
// returned but not walked through. With monster, iced A, plain B, plain C in a line, A is queued
// and B is found from it, while C is not reached. A null phase gives an empty list.
std::vector<Candy*> SnowManCandy::Search(const PhaseState* phase, bool stopAtFirst) const {
    std::vector<Candy*> found;
    if (!phase) return found;
    // Starting with its own index keeps the monster out of its results.
    std::unordered_set<int> seen{_index};
    PhaseState::CandyQueue queue;
    queue.emplace_back(const_cast<SnowManCandy*>(this));
    while (!queue.empty()) {
        const Candy* from = queue.front().get();
        queue.pop_front();
        if (!from) continue;
        for (const engine::Ref<Candy>& ref : phase->GetNearbyCandyQueue(from->GetRow(), from->GetColumn())) {
            Candy* next = ref.get();
            // The index is recorded before the piece is judged, so a piece bordering several iced
            // ones is looked at once and the loop ends.
            if (!next || !seen.insert(next->GetIndex()).second) continue;
            if (next->GetIceCount() > 0) {
                queue.emplace_back(next);
            } else if (IsSnowTarget(*next)) {
                found.push_back(next);
                if (stopAtFirst) return found;
            }
        }
    }
    return found;
}

bool SnowManCandy::IsPossibleSnowMan(const PhaseState* phase) const {
    return !Search(phase, true).empty();
}

std::vector<Candy*> SnowManCandy::FindSnowTargets(const PhaseState* phase) const {
    return Search(phase, false);
}

// The end-of-turn manager is told before the search, so it hears of the end whether or not a
// target is left. The targets come from the phase current at this moment, and without a
// StageManager the list is empty.
void SnowManCandy::AfterSnowManAnimation() {
    if (EndTurnActionManager* actions = EndTurnActionManager::GetInstance())
        actions->SetPlayingSnowManAnimationEnd();
    StageManager* manager = StageManager::PeekInstance();
    const std::vector<Candy*> targets = FindSnowTargets(manager ? manager->GetCurPhaseState() : nullptr);
    if (targets.empty()) {
        // Nothing left to freeze: the action ends here rather than holding the board.
        PlayAnimation(_animation_Idle, true);
        FinishAnimation();
        return;
    }
    auto& random = engine::World::Current().random();
    SnowMove(targets[static_cast<size_t>(random.Range(0, static_cast<int>(targets.size())))]);
}

// The square root makes long throws quicker per cell: one cell width takes 0.3 s and four cell
// widths take 0.6 s.
float SnowManCandy::ShotTime(float distance) {
    return std::sqrt(distance / kCellWidth) * 0.3f;
}

void SnowManCandy::SnowMove(Candy* target) {
    if (!target) return;
    const engine::Vector3 from = LocalPosition();
    const engine::Vector3 to = target->gameObject()->localPosition();
    const float time = ShotTime(std::hypot(to.x - from.x, to.y - from.y));
    // The end point is relative to the monster, with rows along x and columns along y: a target
    // two rows up in number and one column down gives (2 x kCellWidth, -kCellHeight).
    const engine::Vector3 end{static_cast<float>(target->GetRow() - _row) * kCellWidth,
                              static_cast<float>(target->GetColumn() - _column) * kCellHeight, 0.0f};
    _effectShot = PlayEffectOn(EffectType::Ice_fan_2, {0.0f, 0.0f, -20.0f}, 31, false);
    if (EffectControl* shot = _effectShot.get())
        engine::ui::Tweens::LocalMoveTo(shot->gameObject(), end, time).SetEase(engine::ui::Ease::InCubic);
    if (StageManager* manager = StageManager::PeekInstance()) {
        manager->AddCollectAnimationCount(1);
        SnowManEndTurnAction::TraceShot(target->GetRow(), target->GetColumn());
    }
    _shooting = true;
    // The same duration drives the tween, the added ice and the timer below, so the three end
    // together.
    target->DelayIncreaseIce(time);
    // The ball's arrival is timed by the game clock, so it comes whether or not the effect exists.
    _shotInvoke = Invoke(time, [this] {
        _shotInvoke = 0;
        FinishMove();
    });
}

// The reference to itself is taken before FinishAnimation because finishing can remove this piece,
// and the members may be touched only if it still exists. If finishing led to DataReset, _shooting
// is already false and the count is not lowered twice.
void SnowManCandy::FinishMove() {
    ReturnShot();
    const engine::Ref<Candy> self(this);
    FinishAnimation();
    if (!self) return;
    if (_shooting) {
        _shooting = false;
        if (StageManager* manager = StageManager::PeekInstance()) manager->AddCollectAnimationCount(-1);
    }
    PlayAnimation(_animation_Idle, true);
}
