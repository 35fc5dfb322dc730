/*
 * Moves a balloon up its column at the end of a turn and takes it off the board once nothing below
 * can carry it further down. Column numbers are heights here, with 0 at the bottom.
 * CandyActiveAtEndTrun swaps it with the cell above, while CheckFInish, called after a bounce or
 * when the last ice or pretzel layer goes, looks down the column and hands over to EndCandy.
 * _isPlayingAnimation links the two: it is raised for a move, holds EndCandy back, and is lowered
 * by StartCandyBounce.
 */
#include "pieces/HotAirBalloonCandy.h"

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "engine/scene/GameObject.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "pieces/FakeCandy.h"

HotAirBalloonCandy::HotAirBalloonCandy() : BlockerCandy(CandyType::CandyType_HotAirBalloon) {
    _isDestroyable = false;
}

void HotAirBalloonCandy::Start() {
    DisplaySprite();
    DisplayLife();
}

// Ends only the trace of the effect started by EndCandy. Both references and ids are then
// forgotten, so a reused piece starts with none.
void HotAirBalloonCandy::ReleaseEffects() {
    EffectManager* effects = EffectManager::PeekInstance();
    // The copy's trail belongs to its flight, which outlives the piece: it follows the copy to
    // the goal icon and ends there by itself.
    if (_effectLink2 && effects) effects->DeleteTraceEffect(_linkEffectID2, 1.0f);
    _effectLink1.reset();
    _effectLink2.reset();
    _linkEffectID1 = -1;
    _linkEffectID2 = -1;
}

void HotAirBalloonCandy::DataReset() {
    BlockerCandy::DataReset();
    ReleaseEffects();
}

void HotAirBalloonCandy::DisplaySprite() {
    BlockerCandy::DisplaySprite();
    PlayAnimation(_anim_idle, true);
}

// The flag raised here stays up until StartCandyBounce; until then EndCandy does nothing.
void HotAirBalloonCandy::MoveAnimation() {
    RecordActivateTurn();
    _isPlayingAnimation = true;
}

void HotAirBalloonCandy::StartCandyBounce() {
    BlockerCandy::StartCandyBounce();
    // The check comes before the flag is lowered, so a bounce that closes a flagged move does not
    // remove the balloon, while one after an unflagged fall can.
    CheckFInish();
    _isPlayingAnimation = false;
}

void HotAirBalloonCandy::DisplayIce(int previousIceCount) {
    BlockerCandy::DisplayIce(previousIceCount);
    if (_iceCount > 0) PlayAnimation(_anim_idle, true);
    // EndCandy refuses while the piece is locked, so a balloon already at the bottom needs a fresh
    // check when its last layer goes. Only the step from 1 to 0 triggers it.
    if (previousIceCount == 1 && _iceCount == 0) CheckFInish();
}

void HotAirBalloonCandy::DisplayBrezel(int previousPrezelCount) {
    BlockerCandy::DisplayBrezel(previousPrezelCount);
    if (previousPrezelCount == 1 && _prezelCount == 0) CheckFInish();
}

// Walks down from the cell below. An empty cell or an ordinary piece means the balloon can still
// sink, so the answer is false; a fixed, impassable, indestructible piece counts as the floor.
// True means that it rests on the bottom, even when EndCandy declines to remove it.
bool HotAirBalloonCandy::CheckFInish() {
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* board = manager ? manager->GetCurPhaseState() : nullptr;
    if (!board) return false;
    bool finished = _column == 0;
    if (!finished) {
        bool filler = false;
        const Candy* lowest = nullptr;
        for (int c = _column - 1; c >= 0; --c) {
            const Candy* below = board->GetCandy(_row, c);
            if (!below) return false;
            if (below->IsFixed() && !below->IsPassable() && !below->IsDestroyable()) {
                finished = true;
                break;
            }
            if (below->GetCandyType() == CandyType::CandyType_NonVisible) {
                filler = true;
            } else if (!below->IsPassable()) {
                return false;
            }
            lowest = below;
        }
        // Reached when the walk got to column 0 without a verdict: for a balloon at column 3 with
        // fillers at 2, 1 and 0 this is true. Without fillers, only passable pieces were passed,
        // and the lowest one must be indestructible to count as floor.
        if (!finished) finished = filler || (lowest && !lowest->IsDestroyable());
    }
    if (!finished) return false;
    EndCandy();
    return true;
}

// Does nothing during a move or while locked; a later CheckFInish has to try again.
void HotAirBalloonCandy::EndCandy() {
    if (_isPlayingAnimation || IsLockState()) return;
    if (EffectManager* effects = EffectManager::GetInstance()) {
        if (EffectControl* effect = PlayEffectOn(EffectType::fx_airballoon_001, {0.0f, 0.0f, -1.0f}, 100)) {
            _effectLink2 = effect;
            _linkEffectID2 = effects->SetTraceEffect(effect, gameObject());
        }
    }
    LeaveBoard();
    PlayAnimation(_anim_end, true);
    PlaySoundDelete();
}

bool HotAirBalloonCandy::Blocks(const Candy* candy) {
    return candy->IsPassable() || candy->IsFixed() || candy->GetPrezelCount() > 0 ||
           candy->GetCandyType() == CandyType::CandyType_NonVisible ||
           candy->GetCandyType() == CandyType::CandyType_HotAirBalloon;
}

// The first test looks above the balloon's own cell, whatever the arguments, and there even a
// fixed passable piece blocks. In the span from (row, column) up, such pieces and empty cells are
// skipped, and one blocker anywhere refuses the move.
bool HotAirBalloonCandy::IsUpMoveCandy(int row, int column) const {
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* board = manager ? manager->GetCurPhaseState() : nullptr;
    if (!board) return false;
    if (const Candy* above = board->GetCandyAndDropCandy(_row, _column + 1); above && Blocks(above))
        return false;
    for (int c = column; c < board->GetCandyColumnCount(); ++c) {
        const Candy* candy = board->GetCandyAndDropCandy(row, c);
        if (!candy) continue;
        if (candy->IsPassable() && candy->IsFixed()) continue;
        if (Blocks(candy)) return false;
    }
    return true;
}

void HotAirBalloonCandy::CandyActiveAtEndTrun() {
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* board = manager ? manager->GetCurPhaseState() : nullptr;
    if (IsActivatedTurn() || IsLockState() || _isMovingAnimation || !board) return;
    // The top cell has nothing above it: with 8 columns, a balloon at 7 stays.
    if (_column >= board->GetCandyColumnCount() - 1) return;
    // Only the first piece that counts decides. Empty cells are skipped, and so are fixed passable
    // ones, except directly above, where they block. What stands beyond that first piece does not
    // matter.
    for (int c = _column + 1; c < board->GetCandyColumnCount(); ++c) {
        const Candy* candy = board->GetCandyAndDropCandy(_row, c);
        if (!candy) continue;
        if (candy->IsPassable() && candy->IsFixed() && c != _column + 1) continue;
        if (Blocks(candy)) return;
        break;
    }
    // Raised before the swap, so that any finish check made during it cannot remove the balloon.
    _isPlayingAnimation = true;
    if (!manager->SwitchCandy(_row, _column, _row, _column + 1, AnimationType::AnimationType_Change)) {
        // Nothing to swap with right above: no rise this turn (a retry would hold the settle
        // until a piece happened to come).
        _isPlayingAnimation = false;
        return;
    }
    PlaySoundUP();
    ClearTurnValues();
    PlayAnimation(_anim_up, false, _anim_idle);
}

// Only adds the trail; the result is false with or without one, so it does not tell whether a
// trail was started.
bool HotAirBalloonCandy::CollectAnimation(FakeCandy* copy, engine::Vector3 /*end*/) {
    // The copy flies to its goal icon with a trail. The trail waits under the effect manager and
    // follows the copy's piece there, so nothing of it stays behind in the piece's pool.
    Candy* shown = copy ? copy->GetCandy() : nullptr;
    EffectManager* effects = EffectManager::GetInstance();
    if (!shown || !effects) return false;
    const engine::Vector3 at = shown->gameObject()->TransformPoint({0.0f, 0.0f, -1.0f});
    if (EffectControl* trail = effects->PlayEffect(EffectType::fx_airballoon_002, effects->gameObject(), at,
                                                   "", kCopyTrailOrder, true)) {
        _effectLink1 = trail;
        _linkEffectID1 = effects->SetTraceEffect(trail, shown->gameObject());
    }
    return false;
}

void HotAirBalloonCandy::PlaySoundUP() {
    SoundManager::PlayEffectSound(EffectSound::sound_block_airballoon1);
}

void HotAirBalloonCandy::PlaySoundDelete() {
    SoundManager::PlayEffectSound(EffectSound::sound_block_airballoon2);
}
