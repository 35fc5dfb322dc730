// The player's road as the client's CPU sees it, each figure a share of its budget, beside the
// machine's floor (a reading on a loaded machine can be told from a slower client):
// - BM_StartToLobby: the game started as a process against the development server on loopback,
//   on a device whose player has played the first stage and whose content is downloaded, from
//   process start to the lobby shown (the title's play pressed, the saved login, the content
//   check, the switch to the lobby ended; the process then quits). The time is the process's CPU
//   (user and system, from wait4); share_of_1s_budget divides it by 1 s. The server's CPU is not
//   in it.
// - BM_LobbyGlideFrame: one lobby frame (world-map benchmarks' lobby: the sample layout, three
//   chapters of nodes, the HUD view) while the wheel glides between two chapters, with its draw
//   list; share_of_frame is its thread CPU time over the 20 ms frame, worst_share_of_frame the
//   slowest frame's.
// - BM_StageWorstCascadeFrame: the frames of a stage during its worst cascade (the board
//   benchmarks' full 9 x 9 board of specials going off in one chain); share_of_frame is the mean
//   frame's thread CPU time over the 20 ms frame, worst_share_of_frame the slowest frame's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/BoardBenchSupport.h"
#include "bench/LobbyBenchSupport.h"
#include "bench/MachineFloor.h"
#include "engine/io/Log.h"
#include "tests/support/DevServer.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

constexpr double kStartBudgetSeconds = 1.0;

// One run of the game binary with these flags; its exit code and its CPU time (user + system),
// or nullopt when it could not be started.
struct ProcessRun {
    int code = -1;
    double cpuSeconds = 0.0;
};

std::optional<ProcessRun> RunGame(const std::vector<std::string>& flags) {
    std::vector<std::string> args = {GAME_BIN};
    args.insert(args.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, GAME_BIN, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return std::nullopt;
    const auto seconds = [](const timeval& tv) {
        return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 1e-6;
    };
    ProcessRun run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return run;
}

// The development server with the sample content and events, and a device on it whose player
// has played stage 101 (consent, terms, guest login, the stage) and then taken the content.
class RoadDevice {
public:
    // An empty answer when the device is ready to start straight into the lobby; else why not.
    std::string Prepare() {
        const std::optional<ProcessRun> first =
            RunGame(Flags({"--press", "btnAccept;btnAgree;btnPlay", "--autoplay", "--autoplay-stages", "1"}));
        if (!first || first->code != 0) return "the first start did not play stage 101";
        // The second start asks for the content ("0.1 MB will be downloaded."), and takes it.
        RunGame(Flags({"--press", "btnPlay;CommonPopup/btnOk"}));
        const std::filesystem::path trace = temp_.Path() / "trace.jsonl";
        const std::optional<ProcessRun> check =
            RunGame(Flags({"--press", "btnPlay", "--trace", trace.string()}));
        if (!check || check->code != 0)
            return "a start with the content on the device did not reach the lobby";
        bool lobby = false;
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
            if (!event.is_object()) continue;
            if (event.value("ev", "") == "scene_loaded" && event.value("scene", "") == "LobbyScene")
                lobby = true;
            // The bundle list itself is asked for at every start; a bundle fetched means the
            // content was not all on the device.
            if (event.value("ev", "") == "content.bundle" && event.value("state", "") == "downloading" &&
                event.value("name", "") != "Android")
                return "the start still downloaded " + event.value("name", std::string("a bundle"));
        }
        return lobby ? "" : "the start ended elsewhere than in the lobby";
    }

    std::vector<std::string> Flags(std::vector<std::string> extra) const {
        std::vector<std::string> flags = {"--headless",
                                          "--server",
                                          server_.baseUrl(),
                                          "--ca-file",
                                          server_.caFile(),
                                          "--data-dir",
                                          (temp_.Path() / "device").string(),
                                          "--log-level",
                                          "error"};
        flags.insert(flags.end(), extra.begin(), extra.end());
        return flags;
    }

private:
    testsupport::DevServerProcess server_{GAME_CONTENT_DIR, {"--events", GAME_EVENTS_FILE}};
    testsupport::TempFolder temp_{"road-bench"};
};

void BM_StartToLobby(benchmark::State& state) {
    RoadDevice device;
    const std::string notReady = device.Prepare();
    if (!notReady.empty()) {
        state.SkipWithError(notReady.c_str());
        return;
    }
    const std::vector<std::string> flags = device.Flags({"--press", "btnPlay"});
    double cpu = 0.0;
    double worst = 0.0;
    for (auto _ : state) {
        const std::optional<ProcessRun> run = RunGame(flags);
        if (!run || run->code != 0) {
            state.SkipWithError("a start did not reach the lobby");
            return;
        }
        state.SetIterationTime(run->cpuSeconds);
        cpu += run->cpuSeconds;
        worst = std::max(worst, run->cpuSeconds);
    }
    const double starts = static_cast<double>(state.iterations());
    state.counters["share_of_1s_budget"] = cpu / starts / kStartBudgetSeconds;
    state.counters["worst_share_of_1s_budget"] = worst / kStartBudgetSeconds;
}
BENCHMARK(BM_StartToLobby)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_LobbyGlideFrame(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Warning);
    lobby_bench::Lobby lobby;
    if (!lobby.Build()) {
        state.SkipWithError("the lobby could not be built");
        return;
    }
    double cpu = 0.0;
    double worst = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        lobby.NextMoveIfResting();
        state.ResumeTiming();
        const double start = board_bench::ThreadCpuSeconds();
        lobby.Frame();
        const double spent = board_bench::ThreadCpuSeconds() - start;
        cpu += spent;
        worst = std::max(worst, spent);
    }
    state.counters["share_of_frame"] =
        cpu / static_cast<double>(state.iterations()) / lobby_bench::kFrameSeconds;
    state.counters["worst_share_of_frame"] = worst / lobby_bench::kFrameSeconds;
}
BENCHMARK(BM_LobbyGlideFrame)->Unit(benchmark::kMicrosecond);

void BM_StageWorstCascadeFrame(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Warning);
    const std::string file = board_bench::SpecialsStageFile();
    if (file.empty()) {
        state.SkipWithError("the specials stage did not pack");
        return;
    }
    uint64_t seed = 1;
    board_bench::ChainFigure figure;
    for (auto _ : state)
        if (!board_bench::RunSpecialChain(
                file, seed++, figure, [&] { state.PauseTiming(); }, [&] { state.ResumeTiming(); })) {
            state.SkipWithError("the specials stage did not start");
            return;
        }
    state.counters["frames_per_cascade"] =
        static_cast<double>(figure.frames) / static_cast<double>(state.iterations());
    state.counters["share_of_frame"] =
        figure.frames > 0 ? figure.cpu / static_cast<double>(figure.frames) / lobby_bench::kFrameSeconds
                          : 0.0;
    state.counters["worst_share_of_frame"] = figure.worst / lobby_bench::kFrameSeconds;
}
BENCHMARK(BM_StageWorstCascadeFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
