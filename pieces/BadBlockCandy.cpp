/*
 * Plays a blocker's growth over a neighbouring cell and keeps the counts of blocks on view in step
 * with it. ContagionCandy starts the growth animation, holds the swallowed candy and sets a timer;
 * AfterContagionCandy runs when the timer ends, removes that candy and lets the block act again.
 * _isPlayingAnimation spans the time between the two. Removing the block cancels the timer.
 */
#include "pieces/BadBlockCandy.h"

#include "board/EndTurnActionManager.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "engine/scene/GameObject.h"
#include "fx/EffectControl.h"
#include "fx/SoundManager.h"

namespace {

// Half the size of the growth effect's cell (the settings' badBlockWidth and badBlockHeight).
constexpr float kHalfWidth = 60.0f / 2.0f;
constexpr float kHalfHeight = 70.0f / 2.0f;

}  // namespace

BadBlockCandy::BadBlockCandy() : BlockerCandy(CandyType::CandyType_BadBlock) {
    _isFixed = true;
    _isImpact = true;
}

void BadBlockCandy::Awake() {
    BlockerCandy::Awake();
    LoadSpineCandy();
    SetSkeletonLocal({0.0f, -24.0f, 0.0f});
}

void BadBlockCandy::DisplaySprite() {
    BlockerCandy::DisplaySprite();
    PlayAnimation(_animNameIdle, true);
    IsMissionNotGo(true);
}

// Adds one to both the phase's and the stage's count; StartRemoveCandyData takes one off the same
// two, so a change here needs its match there.
void BadBlockCandy::CalledWhenMakingCandy(bool uiUpdate) {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    if (PhaseState* phase = OwnPhaseState()) phase->RecordAddViewBadBlock(1, uiUpdate);
    manager->GetStageState().RecordAddViewBadBlock(1, uiUpdate);
}

void BadBlockCandy::ActivateCandy(ccFinishAnimation callback) {
    // ContagionCandy sets this flag too, so a hit during the growth does nothing.
    if (_isPlayingAnimation) return;
    RunRemovalStep(std::move(callback), {}, EffectType::fx_rotten_block_02,
                   EffectSound::sound_block_spoiled2);
}

void BadBlockCandy::StartRemoveCandyData(bool /*isNeedRemoveAnimation*/, bool /*playSound*/) {
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* phase = OwnPhaseState();
    if (EndTurnActionManager* actions = EndTurnActionManager::PeekInstance())
        actions->DeleteBadBlockCandy(_index);
    // Cancelled before the data goes, so AfterContagionCandy does not run on a removed block.
    CancelInvoke(_contagionInvoke);
    _contagionInvoke = 0;
    _contagionCandy.reset();
    RemoveCandyData();
    if (!manager) return;
    manager->SaveLastReducedBadBlockTurn();
    if (phase) phase->RecordRemoveViewBadBlock(1, true);
    manager->GetStageState().RecordRemoveViewBadBlock(1, true);
}

// Rows run left to right and columns bottom to top. Growing from (3, 4) to (2, 4) plays move_L
// with the effect at (-30, -35) turned by 90 degrees. An equal cell returns before any state
// changes.
void BadBlockCandy::ContagionCandy(int fromRow, int fromColumn, int toRow, int toColumn, Candy* swallowed) {
    if (fromRow == toRow && fromColumn == toColumn) return;
    _contagionCandy = swallowed;
    _isPlayingAnimation = true;
    SetCandyDepth(CandyDepth::Animation, -1.0f);
    const std::string* animation = &_move_Up;
    float turn = 0.0f;
    if (toRow < fromRow) {
        animation = &_move_Left;
        _effectPos = {-kHalfWidth, -kHalfHeight, 0.0f};
        turn = 90.0f;
    } else if (toRow > fromRow) {
        animation = &_move_Right;
        _effectPos = {kHalfWidth, -kHalfHeight, 0.0f};
        turn = -90.0f;
    } else if (toColumn < fromColumn) {
        animation = &_move_Down;
        _effectPos = {0.0f, -2.0f * kHalfHeight, 0.0f};
        turn = 180.0f;
    } else {
        _effectPos = engine::Vector3::Zero();
    }
    PlayAnimation(*animation, false, _animNameIdle);
    if (EffectControl* effect = PlayEffectOn(EffectType::fx_rotten_block_01, _effectPos, 90)) {
        effect->gameObject()->SetLocalEulerZ(turn);
        _test = effect;
    }
    SoundManager::PlayEffectSound(EffectSound::sound_block_spoiled1);
    const engine::Ref<BadBlockCandy> self(this);
    // The timer lasts as long as the chosen animation; the Ref reads null if the block is gone by
    // then.
    _contagionInvoke = Invoke(AnimationLength(*animation), [self] {
        if (BadBlockCandy* block = self.get()) block->AfterContagionCandy();
    });
}

void BadBlockCandy::AfterContagionCandy() {
    _contagionInvoke = 0;
    if (Candy* swallowed = _contagionCandy.get()) {
        _contagionCandy.reset();
        if (StageManager* manager = StageManager::PeekInstance())
            manager->RemoveCandy(swallowed, false, false, 0, true, true);
    }
    SetCandyDepth(CandyDepth::Normal, -1.0f);
    _isPlayingAnimation = false;
    if (StageManager* manager = StageManager::PeekInstance()) manager->SetLastUpdated(true);
}
