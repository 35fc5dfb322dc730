#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/StageManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/Random.h"
#include "pieces/CandyType.h"

class Candy;
class PhaseState;

// The auto-play bot: plays stages unattended while DebugManager::IsAutoPlay (an auto-play run).
// In the lobby it hides the lobby's popups, opens the head stage and presses Play; in a stage it
// waits a drawn pause (0.1 to 3 s; 2 s in a tutorial, 3 s while the stage popup is in the view
// stack), then taps one piece by the rule of the stage's goal; it answers the stage popup
// (retry on a failure, next on a success), the continue offer and the bonus scoring, and leaves a
// stage after kTurnCap turns. Its draws come from a source of its own, seeded by the run, so the
// same seed and board give the same road; the boss rule's shuffle is seeded with the current
// millisecond of the world clock.
class AutoPlayControl : public engine::Component {
public:
    static constexpr int kTurnCap = 300;

    // One tap of the bot: the cell, the rule that chose it and the board before it.
    struct BotTap {
        int row = 0;
        int column = 0;
        std::string rule;
        int turnBefore = 0;
        int scoreBefore = 0;
        int removedBefore = 0;
    };
    // How a try ended: "popup" (the stage popup answered), "turnCap" or "cat".
    struct Finish {
        bool success = false;
        std::string how;
    };

    int _turnCount = 0;
    int _stageIndex = 0;
    bool _nextStage = false;
    int _retryCountMax = 1;
    int _retryCount = 0;
    StageManager::GameState backGameState = StageManager::GameState::None;
    float _interval = 0.0f;
    float _intervalMax = 0.0f;
    bool _setInterval = false;
    bool _networkSend = false;
    bool _startPopupOnClickPlay = false;
    std::vector<CandyType> lstNotRemoveCandy;
    float scoringTime = 0.0f;
    float scoringIntervalMax = 0.0f;

    // Called just before the bot leaves a try (the stage's state is still the try's); true
    // makes it leave the stage as the turn cap does instead of retrying.
    std::function<bool(const Finish&)> onFinish;
    // Called after each tap the bot makes.
    std::function<void(const BotTap&)> onTap;

    AutoPlayControl();
    // Seeds the bot's own draws.
    void SetSeed(uint64_t seed) { _random.Seed(seed); }
    void Start() override;
    void Update() override;

    // ---- Decision rules (each taps at most one piece) ----
    void PressedActionable();
    bool CheckJackCandy();
    void FinishTypeBlockCount();
    void FinishTypeKillGuardian();
    void NormalAi(bool flag1, bool flag2);
    void AllRandomClick();
    bool FirstColorCandyClick(const std::vector<std::pair<Candy*, int>>& seeds, bool lowColumn,
                              bool highCount, const char* rule);
    void AIColorCandyBlockCountOnClick(const std::vector<std::pair<int, int>>& goals);
    void AIBottomClickCandy(CandyType type);
    bool DestroyShieldCandy(const std::vector<Candy*>& targets);
    void AIEaterMission();
    bool GetNotRemoveCandyCheck(CandyType type) const;
    // The live goals of a block-count stage: key and the count still needed.
    std::vector<std::pair<int, int>> GetMissionValue();
    int GetCandyTypeCount(CandyType type) const;

    // The rule of the last tap ("general", "random", "boss", "colour", "eater", "bottom",
    // "jack").
    const std::string& lastRule() const { return _lastRule; }
    // Whether the current try was declared won by the cat rule.
    bool catDeclared() const { return _catDeclared; }

private:
    // The stage's view, when it is not in a scene switch: the bot acts there.
    void UpdateLobby();
    bool ScoringConvert();
    void OldPlayNextStage();
    void AnswerViews();
    void StartStageFromLobby();
    bool IsBoardBusy() const;
    bool NoMovesLeft() const;
    void Tap(Candy* candy, const char* rule);
    // Reports the end of a try; true when the caller wants the stage left.
    bool EndTry(bool success, const char* how);
    void LeaveStage();
    std::vector<Candy*> WindowPieces(bool columnsOuter) const;
    int GroupSize(Candy* candy, std::vector<int>& found) const;

    engine::Random _random;
    std::string _lastRule;
    bool _catDeclared = false;
};
