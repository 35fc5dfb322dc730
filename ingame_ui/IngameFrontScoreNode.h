#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "fx/EffectSound.h"
#include "fx/EffectType.h"

class EffectControl;
namespace engine::ui {
class Label;
class Panel;
class Sprite;
}  // namespace engine::ui

// The HUD's score gauge: the stage score as a label that counts up, a ring that fills toward
// the three-star score, and three star marks placed on the ring at the grade scores. It follows
// "RefreshScore" by itself: a count-up routine waits 0.2 s, then each frame (each 0.1 s on a
// low-quality device) moves the shown score toward the stage score so that the gap closes in
// about 0.5 s (0.1 s), fills the ring and lights every star it has reached, lowest first, with
// its stamp sound and two effects ("hud.star" {star, score} in the trace). It only displays:
// the stars a result counts are the board's.
//
// Children (BuildTemplate), under "Pos": "ScoreProgressBar/Background",
// "ScoreProgressBar/Foreground" (the radial-filled ring), "panel" (sorting order 27) with
// "StarGroup1".."StarGroup3" each holding a "Star", "lblScore" and "StartItemEffectPos".
class IngameFrontScoreNode : public engine::Component {
public:
    static constexpr const char* kObjectName = "ScoreProgress";
    static constexpr const char* kSpriteStarBigGray = "sc_star_01_disable";
    static constexpr const char* kSpriteStarYellow = "sc_star_02_enable";
    static constexpr const char* kSpriteStarGray = "sc_star_02_disable";
    static constexpr int kStarPanelSortingOrder = 27;
    // The count-up's first step comes this long after the score changed.
    static constexpr float kStartDelay = 0.2f;
    // Seconds in which a count-up covers its gap (and on a low-quality device).
    static constexpr float kOneTickPlusTime = 0.5f;
    static constexpr float kOneTickPlusTimeLow = 0.1f;
    // Seconds between count-up steps on a low-quality device.
    static constexpr float kDelayRotTimeLow = 0.1f;
    // The step's frame time when the game runs at another time scale.
    static constexpr float kFixedTick = 0.013f;
    // Radius of the ring (design units) at which the marks and the gauge tip sit.
    static constexpr float kScoreEffectDis = 66.0f;

    static IngameFrontScoreNode* BuildTemplate(engine::GameObject* parent);

    void Awake() override { AutoSetting(); }
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Binds the children; the star panel gets sorting order 27.
    void AutoSetting();

    // Stage set-up with the stage's grade scores, highest first (three stars, two, one).
    void SetScoreInfo(const std::vector<int>& lstGradeScore);
    // The "RefreshScore" listener: the count-up follows the stage score.
    void CheckScore();
    // Lights star i (0 to 2) unless it is lit: sound, sprite, two effects, depth.
    void ShowStar(int i, EffectType effect1, EffectType effect2);
    void AutoRotation(const IngameFrontScoreNode& node);

    int targetScore() const { return _targetScore; }
    bool startItemScore() const { return _isStartItmeScore; }
    bool isScoreUpdate() const { return _scoreUpdate; }
    float curScore() const { return _curScore; }
    // The ring's fill fraction.
    float fill() const;
    std::string labelText() const;
    bool IsStarLit(int i) const;
    bool IsStarShown(int i) const;
    // Clockwise turn of star i's mark in degrees (0 to 360).
    float markTurn(int i) const;
    const engine::ui::Sprite* starSprite(int i) const;
    // Count-up routines started so far (one runs at a time).
    int countUpStarts() const { return _countUpStarts; }
    bool isLowQualityDevice() const { return _isLowQualityDevice; }
    // Tests and tools: take the device's class from here instead of the app.
    static void SetLowQualityOverride(int value) { lowQualityOverride = value; }

private:
    engine::Routine OnScoreUpdate();
    void RegisterListener();

    engine::Ref<engine::ui::Sprite> _scoreBar;
    std::array<engine::Ref<engine::GameObject>, 3> _arrStarGroup;
    std::array<engine::Ref<engine::ui::Sprite>, 3> _arrSpStar;
    engine::Ref<engine::ui::Label> _lblScore;
    engine::Ref<engine::GameObject> _effectStartItemPos;
    engine::Ref<engine::GameObject> _pos;
    engine::Ref<engine::ui::Panel> _missionPanel;
    engine::Ref<engine::ui::Panel> _scorePanel;
    int _targetScore = 0;
    int _lastScore = 0;
    float _curScore = 0.0f;
    float _percent = 0.0f;
    float _oneTickPlus = 0.0f;
    bool _scoreUpdate = false;
    bool _isLowQualityDevice = false;
    float _oneTickPlusTime = kOneTickPlusTime;
    engine::Ref<EffectControl> _effectStartItemLoop;
    engine::Ref<EffectControl> _effectProgress;
    bool _isStartItmeScore = false;
    std::vector<int> _lstGradeScore;
    std::array<EffectSound, 3> _arrSound{EffectSound::sound_ui_lobby_star_stamp1,
                                         EffectSound::sound_ui_lobby_star_stamp2,
                                         EffectSound::sound_ui_lobby_star_stamp3};
    engine::RoutineHandle _coroutine;
    uint64_t _listener = 0;
    int _countUpStarts = 0;
    // -1: ask the app; 0 or 1: fixed.
    static inline int lowQualityOverride = -1;
};
