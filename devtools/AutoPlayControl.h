#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/StageManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Random.h"
#include "pieces/CandyType.h"

class Candy;
class PhaseState;
namespace engine {
class GameObject;
}

// The auto-play bot: plays stages unattended while DebugManager::IsAutoPlay (an auto-play run).
// In the lobby it hides the lobby's popups, opens the head stage and presses Play (out of lives,
// with the heart popup up and no life to play with, it closes that popup and stops); in a stage it
// waits a drawn pause (0.1 to 3 s; 2 s in a tutorial, 3 s while the stage popup is in the view
// stack), then taps one piece by the rule of the stage's goal; it answers the stage popup
// (retry on a failure, next on a success), the continue offer and the bonus scoring, and leaves a
// stage after kTurnCap turns. Its draws come from a source of its own, seeded by the run, so the
// same seed and board give the same road; the boss rule's shuffle is seeded with the current
// millisecond of the world clock.
//
// With a mouse (UseMouse, the game's road in the window) the bot is a player at the window: every
// piece it taps and every button it presses is a click at that cell's or widget's screen point,
// posted into the window once the widget is touchable and stands still; a lobby popup without a
// close button it can click is closed with the back key (Escape). It then calls no handler, no
// view and no request of the game itself: in a tutorial it follows the hand (the click area, or
// a piece the step lets through), the bonus scoring is skipped with a click, the cat rule
// declares no win, stages start only from the lobby's stage popup, and the turn cap leaves
// through the pause button, its exit and the exit question's yes. Each answer is traced
// "autoplay.answer" {view, press, click: the widget's path}, each tap "autoplay.decision"
// {rule, row, column, click: {x, y}}.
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
    // Called once, with the stage it could not play, when the bot in the lobby finds the heart
    // popup up and no life to play with: it has closed the popup and does nothing more.
    std::function<void(int stage)> onOutOfLives;

    // How the bot's clicks and back key reach the game in the window.
    struct Mouse {
        std::function<void(engine::Vector2 screenPoint)> click;
        // The left button pressed and released at a point (a held touch).
        std::function<void(engine::Vector2 screenPoint)> press;
        std::function<void(engine::Vector2 screenPoint)> release;
        std::function<void()> back;
    };

    AutoPlayControl();
    // The mouse the bot plays with; without one it calls the game directly.
    void UseMouse(Mouse mouse) { _mouse = std::move(mouse); }
    bool usesMouse() const { return static_cast<bool>(_mouse.click); }
    // A click (or the back key, or a held button) of the bot's is still on its way.
    bool clicking() const { return _mouseWait > 0 || _held.has_value(); }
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

    // Starts the stage at _stageIndex of the stage list itself, without its popup (the lobby's
    // last way on, outside a stage with no start request in flight): the start request in the
    // stage's play mode (StartPopup::PlayMode), and on its ToC_PLAY_GAME the stage.
    void StartStageFromLobby();

    // The rule of the last tap ("general", "random", "boss", "colour", "eater", "bottom",
    // "jack").
    const std::string& lastRule() const { return _lastRule; }
    // Whether the current try was declared won by the cat rule.
    bool catDeclared() const { return _catDeclared; }
    // The bot has stopped: it ran out of lives.
    bool outOfLives() const { return _outOfLives; }

private:
    // The stage's view, when it is not in a scene switch: the bot acts there.
    void UpdateLobby();
    bool ScoringConvert();
    void OldPlayNextStage();
    // Answers the view over the board; true (with a mouse only) while the button to press is not
    // touchable yet, so the bot looks again in the next frame.
    bool AnswerViews();
    // Out of lives with the heart popup on top of the lobby: closes it (true once pressed) and
    // stops the bot.
    bool CloseHeartPopupOutOfLives();
    bool IsBoardBusy() const;
    bool NoMovesLeft() const;
    void Tap(Candy* candy, const char* rule);
    // Reports the end of a try; true when the caller wants the stage left.
    bool EndTry(bool success, const char* how);
    void LeaveStage();
    std::vector<Candy*> WindowPieces(bool columnsOuter) const;
    int GroupSize(Candy* candy, std::vector<int>& found) const;

    // ---- The mouse ----
    // The widget at `path` below `root` (a bare name: the first below it of that name) when it can
    // take a click now: touchable and where it was
    // when last asked for (a view sliding in is clicked once it stands still).
    engine::GameObject* Pressable(engine::GameObject* root, std::string_view path);
    // Presses a button of a view: traced "autoplay.answer" {view, press}; with a mouse a click on
    // the widget at `path` below `root` (false while it cannot take one), else `handler`.
    bool Press(int view, const char* press, engine::GameObject* root, std::string_view path,
               const std::function<void()>& handler);
    // A click at a screen point, or the back key; the bot then waits `frames` frames for it.
    void Click(engine::Vector2 screenPoint, int frames);
    void BackKey(int frames);
    // Closes the top lobby popup with the mouse: a click on its close button, else the back key.
    void CloseLobbyPopup(int view);
    // The tutorial's next move with the mouse; false when the step ends by itself.
    bool FollowTutorial();
    // The turn cap's way out with the mouse.
    void LeaveByMouse();

    Mouse _mouse;
    // Frames left until the bot's last click (or back key) has gone through.
    int _mouseWait = 0;
    engine::Ref<engine::GameObject> _pressCandidate;
    engine::Vector2 _pressPoint;
    // Frames the top lobby popup has stood with no close button to click.
    int _popupFrames = 0;
    bool _leaving = false;
    // The button is held down at this point (the bonus scoring's skip).
    std::optional<engine::Vector2> _held;
    // The ruby shop came up over the continue offer: the offer is declined next.
    bool _declineOffer = false;

    engine::Random _random;
    std::string _lastRule;
    bool _catDeclared = false;
    // The stage the bot last pressed Play for or lost: the one a lack of lives stops.
    int _wantedStage = 0;
    bool _outOfLives = false;
};
