/*
 * Plays a parsed list of cell taps into the running stage, one at a time, from a hook at the end
 * of each world frame. Parse supplies the cells, Install attaches the hook, and Step then acts as
 * a small state machine: wait out the last touch, answer popups, report the settled tap, then
 * finish or send the next one. The turn and score saved when a tap goes out are what ReportTap
 * later compares with, so a tap has to be reported before the next one overwrites them.
 */
#include "devtools/StartupTapScript.h"

#include <utility>

#include "app/SceneManager.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "engine/ui/UIRoot.h"
#include "ingame_ui/IngameLadybugExitPopup.h"
#include "ingame_ui/IngameMissionItemPopup.h"
#include "ui/UIManager.h"

namespace {

// Frames after a touch before the board is looked at: the press lands in the next frame and the
// release in the one after.
constexpr int kTapFrames = 2;

bool InStage() {
    const SceneManager* scenes = SceneManager::PeekInstance();
    // Holds Step back during a scene change. It also ensures that a stage manager exists before
    // Step uses GetInstance further down.
    return scenes && scenes->IsIdle() && scenes->currentScene() == SceneManager::SceneName::InGame &&
           StageManager::PeekInstance();
}

bool Finished() {
    const StageManager* manager = StageManager::PeekInstance();
    return manager && manager->GetGameState() == StageManager::GameState::Finished;
}

// A scripted player buys nothing: a continue offer is declined once it is up (once per offer),
// and the crown warning after it is confirmed.
void DeclineContinue(engine::Ref<IngameMissionItemPopup>& declined) {
    UIManager* views = UIManager::PeekInstance();
    if (!views) return;
    // The warning is checked first and ends the call, so an offer is looked at only on a later
    // frame.
    if (auto* warning = dynamic_cast<IngameLadybugExitPopup*>(views->GetTopViewPanel())) {
        warning->OnClickOK();
        return;
    }
    if (!views->IsTopView(UI_VIEW::PopupIngameMissionItem)) return;
    auto* offer = dynamic_cast<IngameMissionItemPopup*>(views->GetTopViewPanel());
    // An offer that is still animating, already answered or inactive is left alone and looked at
    // again on a later check. The comparison with the last declined offer keeps one offer from
    // being closed twice.
    if (!offer || offer == declined.get() || offer->isPlayAnimation() || !offer->answer().empty() ||
        !offer->gameObject()->activeInHierarchy())
        return;
    declined = engine::Ref<IngameMissionItemPopup>(offer);
    engine::Trace::Event("runner.declineContinue");
    offer->OnClickClose();
}

}  // namespace

std::optional<std::vector<StageRunner::Cell>> StartupTapScript::Parse(const std::string& text,
                                                                      std::string& error) {
    std::optional<std::vector<StageRunner::Cell>> cells = StageRunner::ParseTaps(text);
    if (!cells) {
        error = "--taps needs \"r,c;r,c;...\", not '" + text + "'";
        return std::nullopt;
    }
    // An empty list passes, and the script is then done at the first idle board with 0 taps
    // played.
    for (const StageRunner::Cell& cell : *cells)
        if (cell.booster != 0) {
            error = "--taps in the start-up takes cells only (\"r,c\"), no boosters";
            return std::nullopt;
        }
    return cells;
}

StartupTapScript::StartupTapScript(std::vector<StageRunner::Cell> cells) : _cells(std::move(cells)) {}

StartupTapScript::~StartupTapScript() {
    // The hook's lambda holds this object's pointer, so it must not outlive the script.
    if (_world && _hookToken.live()) _world->RemoveFrameHook(_hookId);
}

void StartupTapScript::Install(engine::World& world, Clicker clicker) {
    // A repeated Install moves the hook rather than adding a second one, which would step the
    // script twice a frame. Progress through the cells is kept.
    if (_world && _hookToken.live()) _world->RemoveFrameHook(_hookId);
    _world = &world;
    _clicker = std::move(clicker);
    _hookId = _hookToken.Hook(world, engine::FramePhase::EndOfFrame, [this] { Step(); });
}

void StartupTapScript::ReportTap() {
    _reportPending = false;
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    const StageState& state = manager->GetStageState();
    // Step has already advanced _next, so the tap being reported is one behind it.
    const StageRunner::Cell& cell = _cells[_next - 1];
    engine::Trace::Event("flow.tap",
                         {{"tap", _next - 1},
                          {"row", cell.row},
                          {"column", cell.column},
                          {"accepted", state.GetTurn() != _turnBefore || state.GetScore() != _scoreBefore},
                          {"turn", state.GetTurn()},
                          {"score", state.GetScore()},
                          {"board", StageRunner::Board()}});
}

void StartupTapScript::Step() {
    if (_done || !InStage()) return;
    // With kTapFrames at 2, a tap sent in frame 10 skips the checks in frames 11 and 12, and the
    // board is looked at again in frame 13. Without the wait, a board that has not yet received
    // the touch would pass as settled.
    if (_settleFrames > 0) {
        --_settleFrames;
        return;
    }
    DeclineContinue(_declined);
    const bool finished = Finished();
    const bool idle = !finished && StageRunner::IsBoardIdle(false);
    // Comes before the end check so that the last tap's record precedes the closing "flow.taps"
    // event.
    if (_reportPending && (idle || finished)) ReportTap();
    // A finished stage ends the script even with cells left: if it finishes after 3 of 5 taps,
    // "played" is 3.
    if (finished || (idle && _next >= _cells.size())) {
        _done = true;
        StageManager* manager = StageManager::GetInstance();
        engine::Trace::Event("flow.taps", {{"played", _next},
                                           {"state", StageManager::GameStateName(manager->GetGameState())},
                                           {"stars", manager->GetStageState().GetScoreStarNum()}});
        return;
    }
    if (!idle) return;
    const StageRunner::Cell& cell = _cells[_next++];
    StageManager* manager = StageManager::GetInstance();
    _turnBefore = manager->GetStageState().GetTurn();
    _scoreBefore = manager->GetStageState().GetScore();
    _reportPending = true;
    _settleFrames = kTapFrames;
    const PhaseState* phase = manager->GetCurPhaseState();
    // The entry is already used up and its report pending, so an empty cell still gets its
    // "flow.tap" record after the settle frames.
    if (!phase || !phase->GetCandy(cell.row, cell.column)) return;  // a tap on nothing
    const engine::Vector3 world = phase->CandyWorldPosition(cell.row, cell.column);
    const engine::Vector2 screen = engine::ui::UIRoot::UiToScreen({world.x, world.y});
    if (_clicker)
        _clicker(screen);
    else
        engine::ui::Input::Tap(screen);
}
