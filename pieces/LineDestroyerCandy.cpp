/*
 * Clears a whole line of the board by two routes that share the same sweep. ActivateCandy is the
 * scored use on the board; ActivateCandyNoScore skips the score and the activity list. Both launch
 * the pair of one-direction pieces, let DelayRemoveCandys queue hits outward from the special's
 * own cell, finish the animation and then take the special away. GetExpectRemove lists the pieces
 * of the line without hitting them, and the idle glow is borrowed from the effect pool and handed
 * back.
 */
#include "pieces/LineDestroyerCandy.h"

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "board/SumBlockRuleManager.h"
#include "engine/scene/GameObject.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "pieces/CandySweep.h"
#include "pieces/OneDirectionDestroyerCandy.h"

LineDestroyerCandy::LineDestroyerCandy(CandyType type) : Candy(type) {
    _isBossFakeCandyWaiting = true;
    _isFusion = true;
    _isTouch = true;
}

void LineDestroyerCandy::OnEnable() {
    _isMissionNotGo = true;
}

void LineDestroyerCandy::DataReset() {
    ReleaseIdleEffect();
    _booster = false;
    Candy::DataReset();
}

std::string LineDestroyerCandy::GetIdleAnimName() const {
    return OneDirectionDestroyerCandy::IdleAnimName(_animName_Idle, _animName_Last);
}

void LineDestroyerCandy::LaunchFireworks() {
    SumBlockRuleManager* rules = SumBlockRuleManager::GetInstance();
    if (!rules || !CurrentPhaseState()) return;
    const CandyType pair[2] = {
        IsHorizontal() ? CandyType::CandyType_RightDestroyer : CandyType::CandyType_TopDestroyer,
        IsHorizontal() ? CandyType::CandyType_LeftDestroyer : CandyType::CandyType_BottomDestroyer};
    const engine::Vector3 here = gameObject()->position();
    for (CandyType kind : pair) {
        auto* piece = dynamic_cast<OneDirectionDestroyerCandy*>(
            rules->CreateCandy(kind, _row, _column, ColorType::ColorType_None, false));
        if (!piece) continue;
        piece->gameObject()->SetPosition(here);
        piece->SetDestroyerAction();
        // The pieces carry this special's index, the same one DelayRemoveCandys passes with its
        // hits.
        piece->SetIndex(_index);
        piece->ActivateCandyNoScore(nullptr);
    }
}

void LineDestroyerCandy::ActivateCandy(ccFinishAnimation callback) {
    StageManager* manager = StageManager::PeekInstance();
    // A second hit during the animation is ignored, so the line fires and scores once.
    if (_isPlayingAnimation || !manager) return;
    if (!IsHorizontal() && !CurrentPhaseState()) return;
    const engine::Ref<Candy> self(this);
    _ccFinishAnimation = std::move(callback);
    _isPlayingAnimation = true;
    LaunchFireworks();
    SetDestroyerAction();
    manager->AddActivityCandy(this);
    SoundManager::PlayEffectSound(EffectSound::sound_block_firecracker_use);
    manager->AddScore2(GetBaseScore());
    DelayRemoveCandys();
    FinishAnimation();
    // FinishAnimation may already have let this piece go, so the reference and IsTaken are checked
    // before touching it again.
    if (!self || !IsTaken()) return;
    manager->RemoveCandy(this, false, !GetFusionChildActive(), 0, true, true);
}

void LineDestroyerCandy::ActivateCandyNoScore(ccFinishAnimation callback) {
    _booster = true;
    _ccFinishAnimation = std::move(callback);
    LaunchFireworks();
    SoundManager::PlayEffectSound(EffectSound::sound_block_firecracker_use);
    if (IsHorizontal() && !CurrentPhaseState()) return;
    const engine::Ref<Candy> self(this);
    DelayRemoveCandys();
    FinishAnimation();
    if (self && IsTaken()) RemoveCandyData();
}

void LineDestroyerCandy::DelayRemoveCandys() {
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* board = CurrentPhaseState();
    if (!manager || !board) return;
    if (IsHorizontal()) {
        // The first run starts on the special's own row and the second on the one beside it, so
        // its cell lies in one run only: at row 4 they start at 4 and 5.
        CandySweep::Row(*manager, _index, _row, 0, -1, _column, kWidthFirst, kStep);
        CandySweep::Row(*manager, _index, _row + 1, board->GetCandyRowCount(), 1, _column, kWidthFirst,
                        kStep);
        return;
    }
    const int upEnd = OneDirectionDestroyerCandy::UpSweepEnd(board->GetEnableColumnMaxCount());
    // From column 3 the upward run starts at 3 and the downward one at 2, each with its own first
    // delay.
    CandySweep::Column(*manager, _index, _row, _column, upEnd - 1, 1, kUpFirst, kStep);
    CandySweep::Column(*manager, _index, _row, _column - 1, board->GetEnableColumnCount(), -1, kDownFirst,
                       kStep);
}

std::vector<Candy*> LineDestroyerCandy::GetExpectRemove() {
    std::vector<Candy*> found;
    const PhaseState* board = CurrentPhaseState();
    if (!board) return found;
    const auto take = [&](int row, int column) {
        Candy* candy = board->GetCandy(row, column);
        if (!candy || candy->IsPlayingAnimation() || candy->IsLockState()) return;
        // The horizontal line leaves out any piece that has an owner; the vertical one keeps a
        // piece owned by this special's index but leaves out fixed pieces.
        if (IsHorizontal() && candy->GetPreoccufiedOwner() >= 0) return;
        if (!IsHorizontal() && (candy->IsFixed() || (candy->GetPreoccufiedOwner() >= 0 &&
                                                     candy->GetPreoccufiedOwner() != _index)))
            return;
        found.push_back(candy);
    };
    if (IsHorizontal()) {
        for (int r = 0; r < board->GetCandyRowCount(); ++r)
            take(r, _column);
    } else {
        for (int c = board->GetEnableColumnCount(); c < board->GetEnableColumnMaxCount(); ++c)
            take(_row, c);
    }
    return found;
}

void LineDestroyerCandy::ShowIdleEffect() {
    const StageManager* manager = StageManager::PeekInstance();
    if (!manager || manager->GetGameState() < StageManager::GameState::ScoringStartPopup) return;
    // A glow already made is switched on again instead of playing a second one.
    if (EffectControl* glow = _effectIdle.get()) {
        glow->gameObject()->SetActive(true);
        return;
    }
    // Set even if no effect can be played, so GetEffectIdle reports true until the release.
    _idleShown = true;
    if (EffectManager* effects = EffectManager::GetInstance()) {
        engine::Vector3 at = gameObject()->position();
        at.z = 0.83f;
        _effectIdle = effects->PlayPoolEffect(EffectType::fx_backlight_clear_fork, gameObject(), at, "",
                                              GetSortOrder(), true, true);
    }
}

void LineDestroyerCandy::ReleaseIdleEffect() {
    _idleShown = false;
    // The pointer is read before the reference is cleared, as the return to the pool still needs
    // it. The name given there must match the effect ShowIdleEffect plays.
    EffectControl* glow = _effectIdle.get();
    _effectIdle.reset();
    if (!glow) return;
    if (EffectManager* effects = EffectManager::PeekInstance())
        effects->ReturnObject("fx_backlight_clear_fork", glow->gameObject());
}
