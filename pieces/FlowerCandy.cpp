/*
 * A blocker that opens over two hits and on the third sends out three butterflies and is removed.
 * _level holds the stage: ActivateCandy steps it from 0 to 2, and DataReset puts it back. The
 * butterflies are real pieces made through the rule manager and handed to flying copies, each with
 * a target of its own choosing round.
 */
#include "pieces/FlowerCandy.h"

#include "board/PhaseState.h"
#include "board/SumBlockRuleManager.h"
#include "fx/SoundManager.h"
#include "pieces/ButterflyFakeCandy.h"

FlowerCandy::FlowerCandy() : BlockerCandy(CandyType::CandyType_Flower) {
    _isImpact = true;
}

void FlowerCandy::Awake() {
    BlockerCandy::Awake();
    LoadSpineCandy();
}

void FlowerCandy::DataReset() {
    BlockerCandy::DataReset();
    _level = 0;
}

// The first two hits only advance the stage and return; the callback is used by the third alone,
// which passes it to the removal step.
void FlowerCandy::ActivateCandy(ccFinishAnimation callback) {
    if (_level == 0) {
        _level = 1;
        PlayLevel1();
        return;
    }
    if (_level == 1) {
        _level = 2;
        PlayLevel2();
        return;
    }
    IsMissionNotGo(true);
    // Stops a further hit during a running animation from releasing another three butterflies.
    if (_isPlayingAnimation) return;
    const RemovalSteps steps{.depth = false, .activity = false};
    SoundManager::PlayEffectSound(EffectSound::sound_block_bud3);
    SoundManager::PlayEffectSound(EffectSound::sound_block_bud3_fly);
    PlayEffectHere(EffectType::fx_Flower_Bud_03);
    // Reads the flower's cell, index and position, so it comes before the removal step.
    CreateButterfly();
    // Effect and sound are None because the final ones were already started above.
    RunRemovalStep(std::move(callback), steps, EffectType::None, EffectSound::None);
}

void FlowerCandy::PlayLevel1() {
    PlayEffectHere(EffectType::fx_Flower_Bud_01);
    PlayAnimation(_animName_1Open, false, _animName_2Idle);
    SoundManager::PlayEffectSound(EffectSound::sound_block_bud1);
}

void FlowerCandy::PlayLevel2() {
    PlayEffectHere(EffectType::fx_Flower_Bud_02);
    PlayAnimation(_animName_2Open, false, _animName_3Idle);
    SoundManager::PlayEffectSound(EffectSound::sound_block_bud2);
}

void FlowerCandy::CreateButterfly() {
    SumBlockRuleManager* rules = SumBlockRuleManager::GetInstance();
    const PhaseState* board = CurrentPhaseState();
    for (int i = 0; i < 3; ++i) {
        Candy* butterfly =
            CreateCandy(CandyType::CandyType_Butterfly, _row, _column, ColorType::ColorType_None, true);
        if (!butterfly) continue;
        butterfly->SetFusionChildActive(true);
        ButterflyFakeCandy* copy = rules && board ? ButterflyFakeCandy::MakeFakeCandy() : nullptr;
        if (!copy) {
            // Without a board or a flying copy the new piece has nothing to carry it, so it is
            // given back at once.
            butterfly->RemoveCandyData();
            continue;
        }
        // Each copy is registered before the next target is chosen, so the three aim apart.
        const CandyMatrix target = rules->GetButterFlyTarget(_row, _column, _index);
        Candy* targetCandy = board->GetCandy(target.row, target.column);
        copy->CopyCandy(butterfly);
        // Set after CopyCandy so that the flight starts at the flower, whatever place the copy
        // took from the piece.
        copy->gameObject()->SetPosition(gameObject()->position());
        copy->gameObject()->SetActive(true);
        copy->ThreeButterflyAttackAnimation(i, target, targetCandy, false, nullptr);
        if (Candy* shown = copy->GetCandy()) shown->SetCandyDepth(CandyDepth::Fly, -1.0f);
        rules->AddPlayingButterfly(copy);
    }
}

// Gives null when there is no rule manager, so callers must test the result.
Candy* FlowerCandy::CreateCandy(CandyType kind, int row, int column, ColorType colour, bool recordAdd) {
    SumBlockRuleManager* rules = SumBlockRuleManager::GetInstance();
    return rules ? rules->CreateCandy(kind, row, column, colour, recordAdd) : nullptr;
}

// Starts the first stage's idle loop without reading _level, which fits the level 0 set by
// DataReset.
void FlowerCandy::DisplaySprite() {
    BlockerCandy::DisplaySprite();
    PlayAnimation(_animName_1Idle, true);
}
