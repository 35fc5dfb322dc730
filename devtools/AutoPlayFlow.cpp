/*
 * Runs the auto-play bot over the game's normal road and reports it as JSON lines. The constructor
 * raises the auto-play flags in DebugManager, Install creates the bot and hooks its callbacks, and
 * the destructor undoes both. Those callbacks note the frame of the latest progress, print one
 * line per finished try and keep the totals that PrintSummary writes at the end.
 */
#include "devtools/AutoPlayFlow.h"

#include <ostream>
#include <utility>

#include <nlohmann/json.hpp>

#include "board/StageManager.h"
#include "devtools/AutoPlayControl.h"
#include "devtools/DebugManager.h"
#include "engine/io/CommandLine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

// The bot's draws are its own, apart from the board's random source.
constexpr uint64_t kBotSeedSalt = 0x5eed'f10eULL;

}  // namespace

bool AutoPlayFlow::Wants(const engine::io::CommandLine& commandLine) {
    return commandLine.Has("autoplay") && !commandLine.Has("test-stage");
}

std::optional<int> AutoPlayFlow::ParseStages(const engine::io::CommandLine& commandLine, std::ostream& err) {
    // Checked before the stage count, so this option is refused even beside a valid
    // --autoplay-stages.
    if (commandLine.Has("autoplay-tries")) {
        err << "--autoplay-tries goes with --test-stage; on the game's road a failed stage is retried\n";
        return std::nullopt;
    }
    if (!commandLine.Has("autoplay-stages")) return kDefaultStages;
    const std::optional<int64_t> value = commandLine.IntValue("autoplay-stages");
    // The upper bound also keeps the cast to int below lossless.
    if (!value || *value < 1 || *value > 100000) {
        err << "--autoplay-stages needs a whole number from 1\n";
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

AutoPlayFlow::AutoPlayFlow(int stages, uint64_t seed, std::ostream& out)
    : _stages(stages), _seed(seed), _out(out) {
    DebugManager::autoPlayRun = true;
    DebugManager::SetNextPlay(true);
}

AutoPlayFlow::~AutoPlayFlow() {
    // The callbacks capture this, and the bot's object survives scene loads, so they must be
    // cleared before the flow goes away. The test covers a flow that was never installed.
    if (_bot) {
        _bot->onFinish = nullptr;
        _bot->onTap = nullptr;
        _bot->onOutOfLives = nullptr;
    }
    DebugManager::autoPlayRun = false;
    DebugManager::SetNextPlay(false);
}

void AutoPlayFlow::Install(engine::World& world, AutoPlayControl::Mouse mouse) {
    engine::GameObject* object = engine::GameObject::Create("AutoPlayControl");
    engine::DontDestroyOnLoad(object);
    _bot = object->AddComponent<AutoPlayControl>();
    // Without a click function the bot keeps its empty mouse and calls the game directly.
    if (mouse.click) _bot->UseMouse(std::move(mouse));
    _bot->_nextStage = true;
    _bot->_retryCountMax = 1;
    _bot->SetSeed(_seed ^ kBotSeedSalt);
    engine::World* run = &world;
    _bot->onTap = [this, run](const AutoPlayControl::BotTap&) { _lastProgress = run->frameCount(); };
    _bot->onOutOfLives = [this, run](int stage) {
        _lastProgress = run->frameCount();
        _outOfLives = stage;
    };
    _bot->onFinish = [this, run](const AutoPlayControl::Finish& finish) {
        _lastProgress = run->frameCount();
        // With no stage manager the line is still printed, with zeros for stage, stars, score and
        // turns.
        StageManager* manager = StageManager::PeekInstance();
        const StageState* state = manager ? &manager->GetStageState() : nullptr;
        _out << nlohmann::json{{"finish",
                                {{"stage", manager ? manager->GetSavedSendStageNum() : 0},
                                 {"success", finish.success},
                                 {"stars", finish.success && state ? state->GetScoreStarNum() : 0},
                                 {"score", state ? state->GetScore() : 0},
                                 {"turns", state ? state->GetTurn() : 0},
                                 {"how", finish.how}}}}
                    .dump()
             << "\n";
        // Counts tries, not distinct stages: one lost and then won on the retry adds 2 here and 1
        // to _won.
        ++_finishes;
        _won += finish.success ? 1 : 0;
        // False lets the bot carry on with its own retry or next stage instead of leaving.
        return false;
    };
}

void AutoPlayFlow::PrintSummary() {
    nlohmann::json summary = {{"stages", _finishes}, {"won", _won}};
    // The key appears only when the bot stopped for lack of lives.
    if (_outOfLives) summary["outOfLives"] = *_outOfLives;
    _out << nlohmann::json{{"summary", summary}}.dump() << "\n";
}
