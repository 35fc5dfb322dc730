/*
 * Rescues a piece by where it rests, not by hits. StartCandyBounce and ReduceIce both end in
 * CheckFInish, which compares the piece's cell with the rescue cells of its own phase and calls
 * ActivateCandy on a match. ActivateCandy sets _finish, ends the balloon and goes straight on to
 * AfterAnimationRemoveCandy, which scores the piece and takes it off the board. The balloon
 * follows the piece's state: started at rest, ended by ice or rescue, and sorted again whenever
 * the depth changes.
 */
#include "pieces/RescueCandy.h"

#include "board/PhaseInfo.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/VariableManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "fx/SoundManager.h"
#include "pieces/RescueBalloonTip.h"

RescueCandy::RescueCandy() : RescueCandy(CandyType::CandyType_RescueCandy) {}

RescueCandy::RescueCandy(CandyType kind) : SpineLookCandy(kind) {
    _isDestroyable = false;
    _isButterflyTarget = false;
    _isTargetForkBooster = false;
}

void RescueCandy::Awake() {
    SpineLookCandy::Awake();
    LoadSpineCandy();
    engine::Random& random = engine::World::Current().random();
    // The upper bound of Range is left out, so this draws 0 or 1, and the skin below is 1, 2 or 3.
    // Both are drawn in Awake, so a reused piece keeps its character.
    _charType = random.Range(0, 2) == 1 ? CharType::B_ : CharType::A_;
    _charTypeString = _charType == CharType::B_ ? "B_" : "A_";
    _skinName = TwoDigits(random.Range(1, 4));
    PlayRandomIdle();
    RescueBalloonTip* balloon = gameObject()->AddComponent<RescueBalloonTip>();
    balloon->Init(_candyType);
    balloon->StartIdleAni();
    balloon->SetDepth(GetSortingOrder());
    _balloonTip = balloon;
}

void RescueCandy::PlayRandomIdle() {
    PlayAnimation(_charTypeString + _arrAnimationName_Idle[_idleIndex], true);
    // Steps on at every call and wraps: idle1, idle2, idle3, then idle1 again.
    _idleIndex = (_idleIndex + 1) % _arrAnimationName_Idle.size();
}

engine::Vector3 RescueCandy::GetCamerLocalPositionScore() const {
    engine::Vector3 position = GetCamerLocalPosition();
    position.y += 100.0f;
    return position;
}

void RescueCandy::DataReset() {
    SpineLookCandy::DataReset();
    // A reused piece with this still set would be turned away by ActivateCandy and could not be
    // rescued.
    _finish = false;
}

void RescueCandy::DisplaySprite() {
    SpineLookCandy::DisplaySprite();
    PlayRandomIdle();
    if (!IsLockState())
        if (RescueBalloonTip* balloon = _balloonTip.get()) balloon->StartIdleAni();
}

void RescueCandy::SetCandyDepth(CandyDepth eDepth, float depthZ) {
    SpineLookCandy::SetCandyDepth(eDepth, depthZ);
    // Runs after the base call so that GetSortingOrder already gives the new order.
    if (RescueBalloonTip* balloon = _balloonTip.get()) balloon->SetDepth(GetSortingOrder());
}

void RescueCandy::AfterIceEvent() {
    SpineLookCandy::AfterIceEvent();
    engine::anim::SkeletonAnimation* skeleton = GetSkeletonAnimation();
    RescueBalloonTip* balloon = _balloonTip.get();
    if (_iceCount <= 0) {
        if (skeleton) skeleton->timeScale = 1.0f;
        SetLocalScale({1.0f, 1.0f, 1.0f});
        if (balloon) balloon->StartIdleAni();
    } else {
        // A time scale of 0 holds the animation in its current pose under the ice; the branch
        // above lets it run on.
        if (skeleton) skeleton->timeScale = 0.0f;
        SetLocalScale({0.9f, 0.9f, 1.0f});
        if (balloon) balloon->EndAni();
    }
}

void RescueCandy::StartCandyBounce() {
    SpineLookCandy::StartCandyBounce();
    CheckFInish();
}

void RescueCandy::ReduceIce(bool isForced) {
    SpineLookCandy::ReduceIce(isForced);
    // Comes after the base call because CheckFInish tests the lock, which the ice just removed may
    // have opened.
    CheckFInish();
}

void RescueCandy::MoveFinished() {
    SpineLookCandy::MoveFinished();
    PlayRandomIdle();
    if (RescueBalloonTip* balloon = _balloonTip.get()) balloon->StartIdleAni();
}

void RescueCandy::MoveAnimation() {
    if (_iceCount <= 0) PlayAnimation(GetAnimationNameMove(), true);
}

bool RescueCandy::CollectAnimation(FakeCandy* /*copy*/, engine::Vector3 /*end*/) {
    PlayAnimation(GetAnimationNameSuccessStart2(), false);
    return false;
}

void RescueCandy::CheckFInish() {
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* phase = OwnPhaseState();
    const PhaseInfo* info = manager && phase ? manager->GetPhaseInfo(phase->GetIndex()) : nullptr;
    if (!info) return;
    for (const CandyMatrix& cell : info->GetRescueMatrixVec()) {
        if (cell.row != _row || cell.column != _column) continue;
        // On a rescue cell but still moving or locked: nothing is used up, and a later landing or
        // ice loss checks again.
        if (_isPlayingAnimation || IsLockState()) return;
        ActivateCandy({});
        SoundManager::PlayEffectSound(EffectSound::sound_block_bird_del);
        return;
    }
}

void RescueCandy::CandyScreenIn() {
    const PhaseState* phase = OwnPhaseState();
    if (!phase) return;
    engine::Vector3 local = LocalPosition();
    // The shift is along x although the row is tested. Row 0 moves 22 to the right only when the
    // phase has exactly 9 rows, so x = -300 becomes -278; in an 8-row phase it stays put.
    if (phase->GetCandyRowCount() == 9 && _row == 0) {
        local.x += 22.0f;
    } else if (_row == 8) {
        local.x -= 40.0f;
    } else {
        return;
    }
    SetLocalPosition(local);
}

void RescueCandy::ActivateCandy(ccFinishAnimation callback) {
    // Keeps a piece from being scored and removed twice when a second call comes after its rescue.
    if (_finish || !IsTaken()) return;
    // Stopped before CandyScreenIn, since a running move could overwrite the position set there.
    TweenStop();
    _finish = true;
    _ccFinishAnimation = std::move(callback);
    SetCandyDepth(CandyDepth::Animation, -1.0f);
    CandyScreenIn();
    SoundManager::PlayEffectSound(EffectSound::sound_block_bird_del);
    if (RescueBalloonTip* balloon = _balloonTip.get()) balloon->EndAni();
    AfterAnimationRemoveCandy();
}

void RescueCandy::AfterAnimationRemoveCandy() {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    const VariableManager* variables = VariableManager::PeekInstance();
    // Without a VariableManager the rescue scores 0 but the piece is still removed.
    const int score = variables ? variables->GetScorePivot(GetMissionKey()) : 0;
    manager->RemoveActivityCandy(this);
    manager->SetLastUpdated(true);
    manager->AddScore2(score);
    manager->RemoveCandy(this, false, true, 0, true, true);
}
