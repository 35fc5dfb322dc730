/*
 * Runs a blocker that takes two hits, with _isPot telling which comes next. The first brings the
 * carrot out and switches the impact flags; the second goes through the shared removal step.
 * DataReset puts the pot back, so a reused piece starts from its first state again.
 */
#include "pieces/CarrotCandy.h"

#include "fx/SoundManager.h"

CarrotCandy::CarrotCandy() : BlockerCandy(CandyType::CandyType_Carrot) {
    _isColorImpact = true;
}

void CarrotCandy::Awake() {
    BlockerCandy::Awake();
    LoadSpineCandy();
}

void CarrotCandy::DataReset() {
    // The base reset runs first, so the pot's flags are the ones that stand afterwards.
    BlockerCandy::DataReset();
    SetPotState();
}

void CarrotCandy::SetPotState() {
    _isImpact = false;
    _isColorImpact = true;
    _isPot = true;
}

void CarrotCandy::SetCarrotState() {
    _isImpact = true;
    _isPot = false;
}

void CarrotCandy::ActivateCandy(ccFinishAnimation callback) {
    // A hit during a running animation is dropped, so one burst of hits cannot both open the pot
    // and remove the carrot.
    if (_isPlayingAnimation) return;
    if (_isPot) {
        PlayAnimation(_animNameCarrot, false, _animNameCarrotIdle);
        SetCarrotState();
        ChangeEffect();
        SoundManager::PlayEffectSound(EffectSound::sound_block_pot1);
        return;
    }
    IsMissionNotGo(true);
    const RemovalSteps steps{.depth = false, .activity = false, .score = false};
    SoundManager::PlayEffectSound(EffectSound::sound_block_pot2);
    RunRemovalStep(std::move(callback), steps, EffectType::fx_radish_slices, EffectSound::None);
}

void CarrotCandy::DisplaySprite() {
    BlockerCandy::DisplaySprite();
    // The skin follows the colour and the idle follows _isPot, so a redraw after the first hit
    // still shows the carrot.
    _skinName = TwoDigits(static_cast<int>(_colorType));
    PlayAnimation(_isPot ? _animNamePotIdle : _animNameCarrotIdle, true);
}

void CarrotCandy::ChangeEffect() {
    switch (_colorType) {
        case ColorType::ColorType_Green:
            PlayEffectHere(EffectType::fx_FlowerPot_explo_01_green);
            break;
        case ColorType::ColorType_Purple:
            PlayEffectHere(EffectType::fx_FlowerPot_explo_01_purple);
            break;
        case ColorType::ColorType_Red:
            PlayEffectHere(EffectType::fx_FlowerPot_explo_01_red);
            break;
        case ColorType::ColorType_Orenge:
            PlayEffectHere(EffectType::fx_FlowerPot_explo_01_pink);
            break;
        case ColorType::ColorType_Yellow:
            PlayEffectHere(EffectType::fx_FlowerPot_explo_01_yellow);
            break;
        case ColorType::ColorType_Blue:
            PlayEffectHere(EffectType::fx_FlowerPot_explo_01_blue);
            break;
        default:
            break;
    }
}
