#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameMain.h"
#include "engine/codec/Base64.h"
#include "tests/support/GameRun.h"

// Runs the game's command line in process against a scratch folder (`dir`, with "replies" for
// reply envelopes and "data" as the data folder), logging off, with the globals reset around it.
class GameRunTest : public ::testing::Test {
protected:
    explicit GameRunTest(std::string name)
        : dir(std::filesystem::temp_directory_path() / (std::move(name) + "-" + std::to_string(::getpid()))) {
    }

    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "replies");
        ResetAll();
    }
    void TearDown() override {
        ResetAll();
        std::filesystem::remove_all(dir);
    }
    static void ResetAll() { testsupport::ResetGameProcess(); }

    // A reply envelope as the server sends it, in the replies folder.
    void Envelope(const std::string& name, const std::string& cmd, const nlohmann::json& reply) {
        std::ofstream(dir / "replies" / name)
            << nlohmann::json{{"cmd", cmd}, {"data", engine::codec::Base64Encode(reply.dump())}}.dump();
    }

    // The events of one name in a trace file (JSON lines), in order.
    static std::vector<nlohmann::json> TraceFileEvents(const std::filesystem::path& file,
                                                       const std::string& name) {
        std::vector<nlohmann::json> events;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
            if (!event.is_discarded() && event.value("ev", "") == name) events.push_back(event);
        }
        return events;
    }

    struct Result {
        int code = 0;
        std::string out;
        std::string err;
    };
    // `game ARGS --data-dir DIR/data --log-level off` with stdout and stderr captured.
    Result Run(std::vector<std::string> args) { return Invoke(RunGame, std::move(args)); }
    // The same through the game's entry (which also runs the single-stage runner).
    Result RunEntry(std::vector<std::string> args) { return Invoke(GameEntry, std::move(args)); }
    // `game ARGS` through `entry`, on the scratch data folder, logging off, with stdout and
    // stderr captured.
    Result Invoke(int (*entry)(int, const char* const*), std::vector<std::string> args) {
        args.insert(args.begin(), "game");
        for (const std::string& extra : {std::string("--data-dir"), (dir / "data").string(),
                                         std::string("--log-level"), std::string("off")})
            args.push_back(extra);
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Result result;
        result.code = entry(static_cast<int>(argv.size()), argv.data());
        result.out = testing::internal::GetCapturedStdout();
        result.err = testing::internal::GetCapturedStderr();
        return result;
    }
    // `game --headless ARGS` against a development server, tracing into TracePath(); clocked
    // (--clock), so that every frame waits for the replies it asked for however slowly a loaded
    // machine's server answers.
    Result RunAgainst(const testsupport::DevServerProcess& server, std::vector<std::string> args) {
        args.insert(args.begin(),
                    {"--headless", "--server", server.baseUrl(), "--ca-file", server.caFile(), "--trace",
                     TracePath().string(), "--clock", std::to_string(testsupport::ClockStartToday())});
        return Run(std::move(args));
    }
    std::filesystem::path TracePath() const { return dir / "trace.jsonl"; }
    // The events of one name in the trace of the last RunAgainst.
    std::vector<nlohmann::json> Trace(const std::string& name) const {
        return TraceFileEvents(TracePath(), name);
    }

    // The widgets a --dump-ui printed (only what is shown): text by path below "UI Root/Camera/".
    static std::map<std::string, std::string> ShownWidgets(const std::string& out) {
        std::map<std::string, std::string> shown;
        const size_t from = out.find('[');
        const nlohmann::json ui = from == std::string::npos
                                      ? nlohmann::json()
                                      : nlohmann::json::parse(out.substr(from), nullptr, false);
        for (const nlohmann::json& widget : ui.is_array() ? ui : nlohmann::json::array()) {
            std::string path = widget.value("path", "");
            if (path.starts_with("UI Root/Camera/")) path.erase(0, 15);
            shown[path] = widget.value("text", "");
        }
        return shown;
    }

    std::filesystem::path dir;
};
