/*
 * Runs one explosion from trigger to removal. ActivateCandy marks the piece busy, plays the
 * effect, starts a timer as long as the boom animation and then sends the blast over the offsets
 * in cBombList. Each piece reached goes to the stage manager as a chain, an immediate removal or a
 * delayed hit, and the bomb's own removal is queued last. When the timer fires, _finish is set and
 * the stored callback runs; from then on only DataReset makes the piece usable again.
 */
#include "pieces/BombCandy.h"

#include <cmath>

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/IngameConstData.h"
#include "engine/anim/AnimationTable.h"
#include "engine/scene/GameObject.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"

namespace {

// Kinds a blast sets off instead of hitting them.
bool IsChainedByBlast(CandyType type) {
    switch (type) {
        case CandyType::CandyType_Bomb:
        case CandyType::CandyType_WidthDestroyer:
        case CandyType::CandyType_HeightDestroyer:
        case CandyType::CandyType_TopDestroyer:
        case CandyType::CandyType_RightDestroyer:
        case CandyType::CandyType_BottomDestroyer:
        case CandyType::CandyType_LeftDestroyer:
        case CandyType::CandyType_PopcornBox:
        case CandyType::CandyType_Octopus:
        case CandyType::CandyType_Balloon:
            return true;
        default:
            return false;
    }
}

}  // namespace

BombCandy::BombCandy() : Candy(CandyType::CandyType_Bomb) {
    _isBossFakeCandyWaiting = true;
    _isFusion = true;
    _isTouch = true;
}

void BombCandy::OnEnable() {
    _isMissionNotGo = true;
}

void BombCandy::DataReset() {
    // The timer's lambda holds this piece, so a timer left running could end the explosion of its
    // next use. 0 means that no timer is pending.
    if (_boomInvoke != 0) CancelInvoke(_boomInvoke);
    _boomInvoke = 0;
    _finish = false;
    _isVisible = true;
    Candy::DataReset();
}

void BombCandy::ActivateCandy(ccFinishAnimation callback) {
    // A second hit, during the blast or after it, returns here without running or keeping its
    // callback.
    if (_isPlayingAnimation || _finish) return;
    TweenStop();
    StageManager* manager = StageManager::PeekInstance();
    // Tested before the busy flag is set. StartBombMoveBackAnimation gives up without a stage or
    // board, which would leave the bomb busy with no removal queued.
    if (!manager || !CurrentPhaseState()) return;
    _isPlayingAnimation = true;
    _ccFinishAnimation = std::move(callback);
    SetCandyDepth(CandyDepth::Animation, -1.0f);
    if (EffectManager* effects = EffectManager::GetInstance())
        effects->PlayPoolEffect(EffectType::item_boom_01, effects->gameObject(), gameObject()->position(), "",
                                111, true, true);
    const float boom = engine::anim::AnimationTable::Duration("item_newboom", _animationName_Boom);
    _boomInvoke = Invoke(boom, [this] {
        // Cleared first, so that a DataReset reached from the callback doesn't cancel a timer that
        // has already fired.
        _boomInvoke = 0;
        OnEndedBombAnimation(_animationName_Boom);
    });
    manager->AddActivityCandy(this);
    SoundManager::PlayEffectSound(EffectSound::sound_block_bomb_use, 0.1f);
    StartBombMoveBackAnimation();
}

void BombCandy::StartBombMoveBackAnimation() {
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* board = CurrentPhaseState();
    if (!manager || !board) return;
    // The usable columns run from first up to, but not including, end: with 9 and 18, columns 8
    // and 18 are both skipped. Rows get no such test here; a null from the board skips the cell.
    const int first = board->GetEnableColumnCount();
    const int end = board->GetEnableColumnMaxCount();
    const engine::Vector3 centre = Candy::CellLocalPosition(_row, _column);
    const bool bossGoal = manager->GetStageInfo().GetFinishType() == Clear1Tag::COMPLETE1_KILLGUARDIAN;

    struct BombLink {
        engine::Ref<Candy> candy;
        int row;
        int column;
    };
    std::vector<BombLink> links;
    // The block is collected before anything is done to it, so the board isn't searched while the
    // second loop removes and moves pieces. The Ref is tested again there, as an earlier step may
    // have cost a piece its life.
    for (const CandyMatrix& offset : IngameConstData::cBombList) {
        const int column = _column + offset.column;
        if (column < first || column >= end) continue;
        const int row = _row + offset.row;
        if (Candy* candy = board->GetCandyAndDropCandy(row, column)) links.push_back({candy, row, column});
    }
    for (const BombLink& link : links) {
        Candy* candy = link.candy.get();
        if (!candy || manager->IsActivateChain(candy->GetIndex()) || candy->IsPlayingAnimation()) continue;
        engine::GameObject* object = candy->gameObject();
        engine::Vector3 local = object->localPosition();
        const float distance = std::hypot(local.x - centre.x, local.y - centre.y);
        // Depth follows the distance from the bomb: 0 gives 2.88 below the base depth, 100 gives
        // 1.88 below it and 288 the base depth itself.
        local.z = IngameConstData::cCandyGimmickHalfZ + (288.0f - distance) * -0.01f;
        object->SetLocalPosition(local);
        candy->SetAttactCandyRowColumn(_row, _column);
        candy->SetExtraData("1|3");
        const CandyType type = candy->GetCandyType();
        // The order of the branches matters for locked pieces: a locked special or a locked plain
        // candy fails the first two tests and ends up with the delayed hit.
        if (!candy->IsLockState() && IsChainedByBlast(type)) {
            manager->AddActivateChain(candy->GetIndex(), kDelayActivateChainMaxTime);
        } else if (type == CandyType::CandyType_Color && !candy->IsLockState() && bossGoal) {
            manager->RemoveCandy(candy, false, true, 0, true, true);
        } else if (type != CandyType::CandyType_NonVisible) {
            manager->AddDelayRemoveVec(_index, link.row, link.column, nullptr, kDelayRemoveMaxTime, false,
                                       true);
            // A piece still on its way is given this cell as its end point before it is pushed.
            if (candy->IsMovingAnimation()) {
                candy->SetMoveColumn(link.column);
                candy->SetMoveFinishPos(Candy::CellLocalPosition(link.row, link.column));
                candy->StartCandyBounce();
            }
            // Uses the position read at the top of the loop. An offset of (30, 40) has length 50
            // and gives the direction (0.6, 0.8); a piece exactly on the centre gets a zero vector
            // instead of a division by zero.
            const float length = std::hypot(local.x - centre.x, local.y - centre.y);
            const engine::Vector3 away = length > 0.0f ? engine::Vector3{(local.x - centre.x) / length,
                                                                         (local.y - centre.y) / length, 0.0f}
                                                       : engine::Vector3::Zero();
            candy->StartMoveBackAnimation1(away, centre, kPushPow, kDelayPushMaxTime, [](Candy* pushed) {
                if (pushed) pushed->OnFinishMoveBack();
            });
        }
    }
    // This entry names the piece and no cell, unlike the hits above, which name a cell and no
    // piece.
    manager->AddDelayRemoveVec(_index, -1, -1, this, kDelayRemoveMaxTime, true, true);
}

void BombCandy::FinishAnimation() {
    // Unlike other pieces the bomb stays busy until it is removed: it goes off once.
    if (_ccFinishAnimation) {
        // Called through a copy, so the function stays alive even if the callback resets this
        // piece or replaces the member.
        ccFinishAnimation callback = _ccFinishAnimation;
        callback(this);
    }
    _isPushAnimation = false;
    _isGenerator = false;
    _isSubDirectionAnimation = false;
    MakeCandyZOrder();
    if (StageManager* manager = StageManager::PeekInstance()) manager->CandyAnimationFinished();
}

void BombCandy::OnEndedBombAnimation(const std::string& animation) {
    if (animation != _animationName_Boom || !IsTaken()) return;
    // Set before the callback runs, so code asking IsFinish from inside it already gets true.
    _finish = true;
    FinishAnimation();
    _isVisible = false;
    if (StageManager* manager = StageManager::PeekInstance()) manager->CandyAnimationFinished();
}

void BombCandy::OnAfterCandyAnimation(Candy* /*target*/) {
    if (StageManager* manager = StageManager::PeekInstance())
        manager->RemoveCandy(this, false, !GetFusionChildActive(), 0, true, true);
}

void BombCandy::StartRemoveCandyData(bool /*isNeedRemoveAnimation*/, bool /*playSound*/) {
    RemoveCandyData();
}

// Reads the board without changing it. Locked pieces are left out of this list, although the blast
// itself gives them a delayed hit.
std::vector<Candy*> BombCandy::GetExpectRemove() {
    std::vector<Candy*> found;
    const PhaseState* board = CurrentPhaseState();
    if (!board) return found;
    for (const CandyMatrix& offset : IngameConstData::cBombList) {
        const int column = _column + offset.column;
        if (column < board->GetEnableColumnCount() || column >= board->GetEnableColumnMaxCount()) continue;
        Candy* candy = board->GetCandy(_row + offset.row, column);
        if (candy && !candy->IsLockState()) found.push_back(candy);
    }
    return found;
}
