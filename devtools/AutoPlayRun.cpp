/*
 * Parses the plan of an auto-play run and plays it on a StageRunner, writing one JSON line for a
 * tap, for the end of a try and for the summary. Play attaches the bot to the runner's scene
 * object and then steps the frames one by one; the bot reports back through two callbacks that
 * share Play's locals with the loop. A tap is held until its effect can be read from the stage
 * state, so its line comes out later than the tap itself but before the finish that follows it.
 */
#include "devtools/AutoPlayRun.h"

#include <optional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "board/IngameScene.h"
#include "board/StageManager.h"
#include "devtools/AutoPlayControl.h"
#include "devtools/DebugManager.h"
#include "engine/io/CommandLine.h"
#include "engine/scene/GameObject.h"

namespace {

// The bot's draws are its own: they leave the board's random source to the board.
constexpr uint64_t kBotSeedSalt = 0x5eed'b07ULL;

// An absent flag gives the fallback. A present one must hold a whole number from 1 to 100000, so
// the narrowing to int at the end cannot overflow; zero, a negative or an unreadable value gives
// an empty result.
std::optional<int> CountFlag(const engine::io::CommandLine& commandLine, const char* name, int fallback,
                             std::ostream& err) {
    if (!commandLine.Has(name)) return fallback;
    const std::optional<int64_t> value = commandLine.IntValue(name);
    if (!value || *value < 1 || *value > 100000) {
        err << "--" << name << " needs a whole number from 1\n";
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

// Restores the run's switches when the run ends, however it ends.
struct AutoPlaySwitches {
    AutoPlaySwitches() {
        DebugManager::autoPlayRun = true;
        DebugManager::SetNextPlay(true);
    }
    ~AutoPlaySwitches() {
        DebugManager::autoPlayRun = false;
        DebugManager::SetNextPlay(false);
    }
    AutoPlaySwitches(const AutoPlaySwitches&) = delete;
    AutoPlaySwitches& operator=(const AutoPlaySwitches&) = delete;
};

}  // namespace

std::optional<AutoPlayRun::Plan> AutoPlayRun::Parse(const engine::io::CommandLine& commandLine,
                                                    std::ostream& err) {
    // Both flags are read before either result is judged, so one call can report two mistakes.
    const std::optional<int> stages = CountFlag(commandLine, "autoplay-stages", 1, err);
    const std::optional<int> tries = CountFlag(commandLine, "autoplay-tries", 3, err);
    if (!stages || !tries) return std::nullopt;
    return Plan{*stages, *tries};
}

int AutoPlayRun::Play(const StageRunner::Options& options, const Plan& plan, std::ostream& out,
                      std::ostream& err) {
    // Declared ahead of the runner and so destroyed after it: the switches stay on until the
    // runner is gone, on the early return too.
    const AutoPlaySwitches switches;
    StageRunner runner(options);
    if (!runner.Start()) {
        err << runner.error() << "\n";
        return 1;
    }
    // Held by reference: a logged-in run's finish reply leaves the scene, and the bot with it.
    const engine::Ref<AutoPlayControl> botRef(runner.scene()->gameObject()->AddComponent<AutoPlayControl>());
    AutoPlayControl* bot = botRef.get();
    bot->_nextStage = true;
    bot->_retryCountMax = 1;
    bot->SetSeed(options.seed ^ kBotSeedSalt);

    struct Totals {
        int stages = 0;
        int won = 0;
        int tries = 0;
        int stars = 0;
        int turns = 0;
        int64_t frames = 0;
    } totals;
    int tryOfStage = 1;
    int tapIndex = 0;
    int64_t tryStart = runner.frames();
    int64_t lastProgress = runner.frames();
    std::optional<AutoPlayControl::BotTap> pending;

    // Prints the held tap and forgets it. With nothing held it does nothing, so it can be called
    // at any point where a tap might be waiting.
    const auto flushTap = [&] {
        if (!pending) return;
        const StageState& state = StageManager::GetInstance()->GetStageState();
        // The tap carries the turn, score and removed count from before it, and a change in any of
        // the three counts as accepted. With a score of 300 before and 360 now, the tap is
        // accepted even if the turn has not moved.
        const bool accepted =
            state.GetTurn() != pending->turnBefore || state.GetScore() != pending->scoreBefore ||
            state.GetRemovedCandyCount() + state.GetRemovedCandyUnCount() != pending->removedBefore;
        nlohmann::json record = {{"tap", tapIndex++}, {"row", pending->row},   {"column", pending->column},
                                 {"by", "bot"},       {"rule", pending->rule}, {"accepted", accepted}};
        record.update(runner.BoardState());
        out << record.dump() << "\n";
        pending.reset();
    };
    bot->onTap = [&](const AutoPlayControl::BotTap& tap) {
        // A new tap pushes out the one still held, so no tap is lost and the lines keep the order
        // of the taps.
        flushTap();
        pending = tap;
        lastProgress = runner.frames();
    };
    bot->onFinish = [&](const AutoPlayControl::Finish& finish) {
        // Comes first so that the last tap's line precedes the finish line.
        flushTap();
        StageManager* manager = StageManager::GetInstance();
        const StageState& state = manager->GetStageState();
        const int stars = finish.success ? state.GetScoreStarNum() : 0;
        const int64_t frames = runner.frames() - tryStart;
        out << nlohmann::json{{"finish",
                               {{"stage", manager->GetSavedSendStageNum()},
                                {"try", tryOfStage},
                                {"success", finish.success},
                                {"stars", stars},
                                {"score", state.GetScore()},
                                {"turns", state.GetTurn()},
                                {"frames", frames},
                                {"how", finish.how}}}}
                   .dump()
            << "\n";
        ++totals.tries;
        totals.turns += state.GetTurn();
        totals.frames += frames;
        tryStart = runner.frames();
        lastProgress = runner.frames();
        // A won stage, a turn cap or the last try ends the stage; otherwise it is tried again.
        const bool leave = !finish.success && finish.how == "popup" && tryOfStage >= plan.tries;
        // With three tries, popup failures on tries 1 and 2 only raise tryOfStage; the third sets
        // `leave` and counts the stage as ended. A failure with another `how` counts it at once,
        // and `leave` stays false.
        if (finish.success || finish.how != "popup" || leave) {
            ++totals.stages;
            if (finish.success) {
                ++totals.won;
                totals.stars += stars;
            }
            tryOfStage = 1;
        } else {
            ++tryOfStage;
        }
        return leave;
    };

    int code = 0;
    while (totals.stages < plan.stages) {
        if (!runner.RunUntilFrame(runner.frames() + 1)) break;
        // Once the board has settled the held tap can be judged, without waiting for the next tap
        // or the finish.
        if (pending && (runner.IsIdle() || runner.IsFinished())) flushTap();
        // Measures the frames since the last tap or end, not the length of the run: with a bound
        // of 500 and the last tap at frame 1200, the run gives up at frame 1701.
        if (runner.frames() - lastProgress > options.frameBound) {
            err << "the auto-play run made no progress for " << options.frameBound
                << " frames: " << runner.Busy().dump() << "\n";
            code = 1;
            break;
        }
    }
    flushTap();
    // The callbacks refer to locals that are destroyed before the runner, so a bot that is still
    // alive must let go of them here.
    if (AutoPlayControl* live = botRef.get()) {
        live->onTap = nullptr;
        live->onFinish = nullptr;
    }
    // Divides by the planned stages, not the ended ones: 2 won from a plan of 4 gives 0.5 even if
    // the run stopped after 3.
    const double share = plan.stages > 0 ? static_cast<double>(totals.won) / plan.stages : 0.0;
    out << nlohmann::json{{"summary",
                           {{"stages", totals.stages},
                            {"won", totals.won},
                            {"finishedShare", share},
                            {"tries", totals.tries},
                            {"stars", totals.stars},
                            {"turns", totals.turns},
                            {"frames", totals.frames}}}}
               .dump()
        << "\n";
    return code;
}
