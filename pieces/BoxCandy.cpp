/*
 * Keeps a layer count that hits bring down one at a time. While more than one layer is left, a hit
 * cracks, shakes and redraws the piece; the last one goes to the base class's removal step.
 */
#include "pieces/BoxCandy.h"

#include "board/GenerateCandyData.h"
#include "fx/SoundManager.h"

BoxCandy::BoxCandy() : BlockerCandy(CandyType::CandyType_Box) {
    _isFixed = true;
    _isImpact = true;
}

void BoxCandy::Awake() {
    BlockerCandy::Awake();
    LoadSpineCandy();
    PlayAnimation("idle", true);
    SetCandyDepth(CandyDepth::Normal, -1.0f);
}

void BoxCandy::OnEnable() {
    IsMissionNotGo(true);
}

void BoxCandy::DataReset() {
    BlockerCandy::DataReset();
    _level = 1;
}

void BoxCandy::SetCandyData(const GenerateCandyData& data) {
    // An empty record leaves the level and the base data as they were.
    if (data.candyType == CandyType::CandyType_Empty) return;
    switch (data.colorType) {
        case ColorType::ColorType_Red:
            _level = 3;
            break;
        case ColorType::ColorType_Purple:
            _level = 2;
            break;
        default:
            _level = 1;
            break;
    }
    // Every barrel counts under one goal key, whatever its layers.
    GenerateCandyData own = data;
    // Only the copy is recoloured, after the level was read: a Red record gives level 3 but
    // reaches the base class as Green.
    own.colorType = ColorType::ColorType_Green;
    BlockerCandy::SetCandyData(own);
}

void BoxCandy::ActivateCandy(ccFinishAnimation callback) {
    if (_isPlayingAnimation) return;
    // From level 3, two hits return here without running or keeping their callback; the third
    // passes its own to RunRemovalStep.
    if (_level > 1) {
        PalyEffect(_level);
        MoveTween();
        --_level;
        DisplaySprite();
        SoundManager::PlayEffectSound(EffectSound::sound_block_chest2);
        return;
    }
    PalyEffect(_level);
    RunRemovalStep(std::move(callback), {}, EffectType::None, EffectSound::sound_block_chest);
}

void BoxCandy::PalyEffect(int /*index*/) {
    // The argument is ignored and _level decides, so the call must come before the level drops.
    switch (_level) {
        case 3:
            PlayEffectOn(EffectType::fx_Wine_Barrel_2line, {0.0f, 0.0f, 0.0f}, 100);
            break;
        case 2:
            PlayEffectOn(EffectType::fx_Wine_Barrel_1line, {0.0f, 0.0f, 0.0f}, 100);
            break;
        default:
            PlayEffectHere(EffectType::fx_Wine_Barrel);
            break;
    }
}

void BoxCandy::DisplaySprite() {
    BlockerCandy::DisplaySprite();
    _skinName = _skinNameFormat + TwoDigits(_level);
}

void BoxCandy::DisplayIce(int previousIceCount) {
    BlockerCandy::DisplayIce(previousIceCount);
    SetSkeletonScale(_iceCount > 0 ? engine::Vector3{1.0f, 1.0f, 1.0f} : engine::Vector3{1.0f, 0.98f, 1.0f});
}
