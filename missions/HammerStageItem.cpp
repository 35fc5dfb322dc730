/*
 * Plays the hammer's attack and, after a delay, applies its effect to the struck cell.
 * UseStageItem starts the animation and the Strike coroutine side by side; Strike pushes
 * neighbours back, queues the removal and adds the score. The finish callback is only stored here,
 * and Strike does not call it.
 */
#include "missions/HammerStageItem.h"

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/IngameConstData.h"
#include "core/VariableManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Trace.h"
#include "fx/EffectManager.h"
#include "fx/EffectSound.h"
#include "fx/SoundManager.h"
#include "pieces/Candy.h"

void HammerStageItem::LoadStateItem() {
    LoadAttackLook(kAsset);
}

void HammerStageItem::PlayIdle() {
    PlayIdleLook();
}

void HammerStageItem::UseStageItem(bool /*success*/, FinishCallback callback) {
    // Stored before the attack look starts, since the end of that animation is the end of the
    // item.
    _onFinishAction = std::move(callback);
    PlayAttackLook();
    StartCoroutine(Strike());
    if (EffectManager* effects = EffectManager::GetInstance()) {
        const engine::Vector3 where = _objItem ? _objItem->position() : engine::Vector3::Zero();
        effects->PlayEffect("hammer_shot", nullptr, where, "", 60, true);
    }
}

engine::Routine HammerStageItem::Strike() {
    co_await engine::WaitSeconds{kStrikeDelay};
    // The board is looked up after the wait because the phase or the piece may have changed
    // meanwhile. With no piece in the cell the strike ends without push, removal, sound or score.
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    Candy* target = phase ? phase->GetCandy(_row, _column) : nullptr;
    if (!target) co_return;
    const int firstColumn = phase->GetEnableColumnCount();
    nlohmann::json pushed = nlohmann::json::array();
    for (size_t i = 0; i < IngameConstData::cHammerRow.size(); ++i) {
        Candy* candy = phase->GetCandy(_row + IngameConstData::cHammerRow[i],
                                       _column + IngameConstData::cHammerbColumn[i]);
        if (!candy || candy->IsPlayingAnimation() || candy->IsSubDirectioAniamtion() ||
            candy->GetPreoccufiedOwner() >= 0)
            continue;
        // Pieces in columns below firstColumn stay put: with a value of 3, column 2 is skipped and
        // column 3 can be pushed. Only plain colour candies move.
        if (candy->GetColumn() < firstColumn || candy->GetCandyType() != CandyType::CandyType_Color) continue;
        candy->StartHammerMoveBackAnimation(IngameConstData::cHammerMoveRowGab[i],
                                            IngameConstData::cHammerMoveColumnGab[i], nullptr);
        pushed.push_back({{"row", candy->GetRow()},
                          {"column", candy->GetColumn()},
                          {"rowGab", IngameConstData::cHammerMoveRowGab[i]},
                          {"columnGab", IngameConstData::cHammerMoveColumnGab[i]}});
    }
    // The removal is only queued here, so the target can still be read for its score below.
    manager->AddDelayRemoveVec(-1, _row, _column, nullptr, kRemoveDelay, false, true);
    int score = IngameConstData::cHammerStageItemScore;
    // The base score is given in any case; the pivot is added only for a destroyable piece that is
    // not animating. With a base of 300 and a pivot of 60 the strike gives 360, or 300 when the
    // piece is marked as not adding score.
    if (!target->IsPlayingAnimation() && target->IsDestroyable()) {
        target->StopExpandAnimation();
        if (VariableManager* variables = VariableManager::GetInstance())
            score += target->IsNotAddScore() ? 0 : variables->GetScorePivot(target->GetMissionKey());
    }
    SoundManager::PlayEffectSound(EffectSound::sound_booster_bonkhammer_use);
    manager->AddScore2(score);
    engine::Trace::Event("booster.hammer",
                         {{"row", _row}, {"column", _column}, {"score", score}, {"pushed", pushed}});
}
