/*
 * Runs a lantern that is lit by one hit and removed by the next. ActivateCandy raises _level, and
 * the level setters switch _isImpact, which is on only while the lantern is lit. The looping glow
 * is kept in _effectLoop from the lighting until DataReset gives it back to EffectManager.
 */
#include "pieces/PumpkinCandy.h"

#include "engine/scene/GameObject.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"

namespace {
constexpr const char* kGlowName = "fx_Pumpkin_p";
}

PumpkinCandy::PumpkinCandy() : BlockerCandy(CandyType::CandyType_Pumpkin) {}

void PumpkinCandy::Awake() {
    BlockerCandy::Awake();
    LoadSpineCandy();
}

void PumpkinCandy::DataReset() {
    BlockerCandy::DataReset();
    SetStateLevelZero();
    if (EffectControl* glow = _effectLoop.get()) {
        if (EffectManager* effects = EffectManager::PeekInstance())
            effects->ReturnObject(glow->gameObject()->name(), glow->gameObject());
    }
    // Cleared even without an EffectManager; a glow still held here would keep SetStateLevelOne
    // from starting a new one.
    _effectLoop.reset();
}

void PumpkinCandy::SetStateLevelZero() {
    _isImpact = false;
    _level = 0;
}

void PumpkinCandy::SetStateLevelOne() {
    _isImpact = true;
    PlayEffectHere(EffectType::fx_Pumpkin_smash_01);
    PlayAnimation(_animNameAction, false);
    SoundManager::PlayEffectSound(EffectSound::sound_block_lantern1);
    if (IsLowQualityEffect() || _effectLoop.get()) return;
    if (EffectControl* glow =
            PlayEffectOn(EffectType::fx_Pumpkin_p, engine::Vector3::Zero(), GetSortOrder() + 1, false)) {
        // DataReset passes the object's name to ReturnObject, so the name set here is the one the
        // glow goes back under.
        glow->gameObject()->SetName(kGlowName);
        _effectLoop = glow;
    }
}

void PumpkinCandy::ActivateCandy(ccFinishAnimation callback) {
    // Hits during an animation are dropped before the level is raised. Otherwise the level goes 0
    // to 1 and returns lit, then 1 to 2 and on to the removal.
    if (_isPlayingAnimation) return;
    ++_level;
    if (_level == 1) {
        SetStateLevelOne();
        return;
    }
    IsMissionNotGo(true);
    const RemovalSteps steps{.playing = false, .activity = false, .score = false, .finish = false};
    SetFinishAnimationCallback(std::move(callback));
    SoundManager::PlayEffectSound(EffectSound::sound_block_lantern2);
    RunRemovalStep(nullptr, steps, EffectType::fx_Pumpkin_smash_02, EffectSound::None);
}

void PumpkinCandy::DisplaySprite() {
    BlockerCandy::DisplaySprite();
    PlayAnimation(_animNameIdle, true);
}
