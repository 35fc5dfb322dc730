/*
 * Keeps a blocker's damage as a level that starts at 1. A hit at level 1 or 2 plays that level's
 * effect, raises the level and redraws, while a hit at level 3 or above hands the callback to the
 * removal step. The level also names the looping animation, from "01" to "03".
 */
#include "pieces/CornCandy.h"

#include "board/GenerateCandyData.h"

#include "fx/SoundManager.h"

CornCandy::CornCandy() : BlockerCandy(CandyType::CandyType_Corn) {
    _isImpact = true;
}

void CornCandy::Awake() {
    BlockerCandy::Awake();
    LoadSpineCandy();
    PlayAnimation("01", true);
    SetCandyDepth(CandyDepth::Normal, -1.0f);
}

void CornCandy::OnEnable() {
    IsMissionNotGo(true);
}

void CornCandy::DataReset() {
    BlockerCandy::DataReset();
    _level = 1;
}

void CornCandy::SetCandyData(const GenerateCandyData& data) {
    // Data of the empty type leaves the level as it stands.
    if (data.candyType != CandyType::CandyType_Empty) _level = 1;
    BlockerCandy::SetCandyData(data);
}

void CornCandy::ActivateCandy(ccFinishAnimation callback) {
    if (_isPlayingAnimation) return;
    if (_level == 2) SoundManager::PlayEffectSound(EffectSound::sound_block_corn_dmg1);
    if (_level == 1) SoundManager::PlayEffectSound(EffectSound::sound_block_corn_dmg2);
    if (_level >= 3) {
        RunRemovalStep(std::move(callback), {}, EffectType::fx_corn_smash_03,
                       EffectSound::sound_block_corn_del);
        return;
    }
    // The effect is chosen from _level, not from the argument, so it has to run before the
    // increment: a hit at level 1 plays fx_corn_smash_01 and then shows "02".
    PalyEffect(_level);
    ++_level;
    DisplaySprite();
    ShakeInCell(IngameTweenManager::TweenType::CANDY_BROKE_ICE);
}

void CornCandy::PalyEffect(int /*index*/) {
    PlayEffectHere(_level == 1 ? EffectType::fx_corn_smash_01 : EffectType::fx_corn_smash_02);
}

void CornCandy::DisplaySprite() {
    BlockerCandy::DisplaySprite();
    PlayAnimation("0" + std::to_string(_level), true);
}
