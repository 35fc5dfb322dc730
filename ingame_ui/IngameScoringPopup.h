#pragma once

#include <cstdint>

#include "board/StageInfo.h"
#include "engine/anim/SkeletonAnimation.h"
#include "fx/EffectControl.h"
#include "missions/FinishInfo.h"
#include "ui/UIPnlView.h"

// The stage-clear banner (view 30). Opened for the stage's game mode, it makes the HUD
// character happy, shows the clear character of the mode (taken from the in-game pool) with its
// light effects, stops the music and plays the clear sound; when the character's "idle" has
// played once the bonus scoring starts (StageManager::StartScoring) and the banner hides.
//
// Characters: "Character_clear_normal" (mode 0), "Character_clear_league" (a champions-league
// stage of mode 0), "Character_clear_boss" (mode 3, under "PosBose"); modes 1 and 2 take their
// pooled "Character_clear_earthquake" and "Character_clear_balance" without effects or sound.
// Without any character the scoring still starts, after the banner's table length.
class IngameScoringPopup : public UIPnlView {
public:
    static constexpr const char* kAnimation = "idle";
    static constexpr const char* kBoneFx = "fx_01";
    static constexpr float kClearEffectDelay = 0.3f;

    // The character template of a mode (the league one for a champions-league stage of mode 0).
    static const char* CharacterAsset(GameMode gameMode, bool championsLeague);
    // The banner's character for the stage being played.
    static const char* BannerAsset();

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnDisable() override;

    // Shows the banner for the mode; once per showing (Show opens it for the stage's mode).
    void Open(GameMode gameMode);
    // Stops the music and plays the clear sound of the mode.
    void PlaySound(GameMode gameMode);
    // The end of the character's "idle": the scoring starts and the banner hides (not in a
    // developer preview).
    void OnEndedAnimation();
    // Developer previews: play the banner of a mode without handing over to the scoring.
    void StartNormal() { StartTest(GameMode::GAMEMODE_NORMAL); }
    void StartEarthquake() { StartTest(GameMode::GAMEMODE_EARTHQUAKE); }
    void StartBalance() { StartTest(GameMode::GAMEMODE_BALANCE); }
    void StartKillguardian() { StartTest(GameMode::GAMEMODE_KILLGUARDIAN); }

    engine::anim::SkeletonAnimation* character() const { return _animation.get(); }

private:
    void StartTest(GameMode gameMode);
    void PlayEffects(GameMode gameMode, bool championsLeague);
    void ReturnEffect(engine::Ref<EffectControl>& effect);

    engine::Ref<engine::anim::SkeletonAnimation> _animation;
    engine::Ref<engine::GameObject> _posNormal;
    engine::Ref<engine::GameObject> _posBose;
    engine::Ref<EffectControl> _effectShine;
    engine::Ref<EffectControl> _effectShine1;
    Clear1Tag _clearType = Clear1Tag::COMPLETE1_NONE;
    bool _isTest = false;
    bool _openedThisShow = false;
    bool _waitingEnd = false;
    uint64_t _fallbackTimer = 0;
};
