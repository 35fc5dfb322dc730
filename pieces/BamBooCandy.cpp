/*
 * Keeps a bamboo's remaining segments in _level and takes one away per hit. The level comes from
 * the board record, picks the skin, and decides whether a hit shortens the piece or makes it leave
 * the board.
 */
#include "pieces/BamBooCandy.h"

#include "board/GenerateCandyData.h"
#include "core/Util.h"
#include "fx/SoundManager.h"

BamBooCandy::BamBooCandy() : BlockerCandy(CandyType::CandyType_Bamboo) {
    _isImpact = true;
    _isPassable = true;
    _isFixed = true;
}

void BamBooCandy::DataReset() {
    BlockerCandy::DataReset();
    _level = 0;
}

int BamBooCandy::LevelOf(const GenerateCandyData& data) {
    const auto index = static_cast<size_t>(GenerateCandyData::NewDataList::BamBoo);
    // A text of "3" gives 3, while "7" or a missing entry gives 1.
    const int level = data.lstNewData.size() > index ? Util::StringToInt(data.lstNewData[index]) : 1;
    return level >= 1 && level <= 3 ? level : 1;
}

void BamBooCandy::SetCandyData(const GenerateCandyData& data) {
    if (data.candyType == CandyType::CandyType_Empty) return;
    // DataReset leaves the level at 0, which DisplaySprite would turn into 1, so the record's
    // level must be stored before the sprite is shown.
    _level = LevelOf(data);
    BlockerCandy::SetCandyData(data);
}

void BamBooCandy::ActivateCandy(ccFinishAnimation /*callback*/) {
    if (_isPlayingAnimation) return;
    _isPlayingAnimation = true;
    SetCandyDepth(CandyDepth::Animation, -1.0f);
    IsMissionNotGo(true);
    // The last segment leaves _isPlayingAnimation set, so further hits are ignored while the piece
    // goes.
    if (_level < 2) {
        PlayEffectHere(EffectType::fx_bamboo_explo_01);
        LeaveBoard();
        SoundManager::PlayEffectSound(EffectSound::sound_block_amboo1);
        return;
    }
    --_level;
    DisplaySprite();
    _isPlayingAnimation = false;
    SoundManager::PlayEffectSound(EffectSound::sound_block_amboo2);
    // The level is already lowered here: a hit on 3 segments plays the 2line effect, one on 2
    // plays 1line.
    PlayEffectHere(_level == 2 ? EffectType::fx_bamboo_explo_2line : EffectType::fx_bamboo_explo_1line);
}

void BamBooCandy::DisplaySprite() {
    BlockerCandy::DisplaySprite();
    if (_level < 1 || _level > 3) _level = 1;
    _skinName = "sprite" + std::to_string(_level);
}
