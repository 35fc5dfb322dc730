#pragma once

// The game run in process against a development server, as the binary runs it: its arguments
// go through `GameEntry`, the run's standard output and error and its trace are kept, and the
// process-wide state one run leaves (ResetGameProcess) is cleared before the next.
//
// The test target needs what tests/support/DevServer.h needs, and GAME_CONTENT_DIR (the
// build's content folder, which the server serves).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/BuildSetting.h"
#include "app/GameMain.h"
#include "app/Messenger.h"
#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "core/Util.h"
#include "devtools/DebugManager.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/services/Ads.h"
#include "engine/services/DesktopSocialAccount.h"
#include "engine/services/SocialAccount.h"
#include "fx/SoundManager.h"
#include "net/NetworkConnector.h"
#include "tests/support/DevServer.h"
#include "tests/support/TempFolder.h"
#include "ui/LocalizedString.h"
#include "ui/UISetting.h"

#ifndef GAME_CONTENT_DIR
#error "GAME_CONTENT_DIR must name the build's content folder"
#endif

namespace testsupport {

// One finished run of the game.
struct GameRun {
    int code = -1;
    std::string out;                    // what it printed on standard output
    std::string err;                    // and on standard error
    std::vector<nlohmann::json> trace;  // its --trace records, in order
    std::string traceText;              // and the trace file's bytes

    // The trace records of an event name, in order.
    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::vector<nlohmann::json> found;
        for (const nlohmann::json& line : trace)
            if (line.value("ev", "") == name) found.push_back(line);
        return found;
    }
    // Whether the trace holds an event of that name whose fields include all of `fields`.
    bool Traced(const std::string& name, const nlohmann::json& fields) const {
        for (const nlohmann::json& event : Events(name)) {
            bool all = true;
            for (const auto& [key, value] : fields.items())
                all = all && event.contains(key) && event[key] == value;
            if (all) return true;
        }
        return false;
    }
    // The frame of the first event of a name whose field holds the value; -1 without one.
    int FrameOf(const std::string& name, const std::string& field, const nlohmann::json& value) const {
        for (const nlohmann::json& line : Events(name))
            if (line.contains(field) && line[field] == value) return line.value("f", -1);
        return -1;
    }
    // The one-line JSON objects of standard output, in order.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> found;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            if (line.empty() || line[0] != '{') continue;
            nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
            if (!record.is_discarded()) found.push_back(std::move(record));
        }
        return found;
    }
    // The values of the JSON lines of standard output that hold `key` ({"finish": ...}), in order.
    std::vector<nlohmann::json> Printed(const std::string& key) const {
        std::vector<nlohmann::json> found;
        for (const nlohmann::json& record : Lines())
            if (record.contains(key)) found.push_back(record[key]);
        return found;
    }
};

// The views, popups, presses and requests of a run, for the message of a failed step: where the
// run stopped, and what it printed on standard error.
inline std::string Story(const GameRun& run) {
    std::string story = "\nthe run's views, popups, presses and requests:\n";
    for (const nlohmann::json& event : run.trace) {
        const std::string name = event.value("ev", "");
        if (name.rfind("view.", 0) == 0 || name.rfind("ui.popup", 0) == 0 || name == "ui.click" ||
            name == "net.request" || name == "net.reply" || name == "connect.step" ||
            name == "autoplay.answer")
            story += event.dump() + "\n";
    }
    if (!run.err.empty()) story += "standard error:\n" + run.err;
    return story;
}

// Whether the social account's login that a run kept in its data folder holds for the next run.
// Runs start logged out (Forget) unless a test restarts the game on purpose (Keep), as a person
// starts it again on the same device.
enum class SocialLogin { Forget, Keep };

// Clears what one in-process run of the game leaves behind for the next, as a new process
// would start: the settings, folders, preferences and credentials, the connector's addresses and
// device facts, the message tables, the build setting, the client state and the helpers' clocks
// and text sources, the texts, the social account (and, unless kept, the login it kept in the
// data folder), the ads stand-in, the music's play counts, the debug switches, the view table the run read
// and the loaders its asset tables plugged in, and the log level (a run's --log-level would otherwise hold
// for every later test). The stores and the listeners go first, so that nothing cleared after them is written
// back or heard.
inline void ResetGameProcess(SocialLogin login = SocialLogin::Forget) {
    engine::Log::SetLevel(engine::LogLevel::Info);  // the level a process starts with
    if (login == SocialLogin::Forget) engine::services::DesktopSocialAccount::ForgetKeptLogin();
    engine::io::Settings::ResetForTests();
    engine::io::Folders::Reset();
    engine::io::PreferenceStore::ResetForTests();
    engine::io::CredentialStore::ResetForTests();
    NetworkConnector::ResetForTests();
    Messenger::ResetForTests();
    BuildSetting::ResetForTests();
    LocalData::Reset();
    Util::ResetForTests();
    LocalizedString::ResetForTests();
    // A fresh desktop account: a Facebook login of one run carries into the next only when kept.
    engine::services::SocialAccount::SetCurrent(nullptr);
    engine::services::Ads::SetCurrent(nullptr);  // the desktop stand-in, nothing loaded yet
    SoundManager::ResetStatics();                // the music's play counts
    DebugManager::Reset();
    UISetting::Clear();
    ResourceLoaderManager::UnplugHooks();
}

// A fixture with a development server serving the build's content folder and one device (a
// data folder) that every run of the game uses, as a person starts the game again. The runs are
// clocked (the server's and the game's --clock, from clockStart): the server time stands still
// unless the test steps it (server->AdvanceClock), the device clock follows game time, and every
// frame waits for the replies it asked for, so a run's frames and trace do not depend on how fast
// the server or the machine is.
class GameRunTest : public ::testing::Test {
protected:
    // tempName: the temp folder's name; serverArgs: more devserver flags ({"--events", F}).
    explicit GameRunTest(const std::string& tempName, std::vector<std::string> serverArgs = {})
        : temp(tempName), server(StartServer(std::move(serverArgs))) {}
    void TearDown() override { ResetGameProcess(); }

    // A fresh server (a fresh store) started with these flags in place of the one running.
    void RestartServer(std::vector<std::string> serverArgs = {}) {
        server.reset();
        server = StartServer(std::move(serverArgs));
    }

    // `game --headless --server ... --ca-file ... --data-dir DEVICE --trace T --log-level error
    // --clock S` followed by `extra`, run through the game's entry; with SocialLogin::Keep the
    // social login the last run kept on the device holds.
    GameRun Play(const std::vector<std::string>& extra, SocialLogin login = SocialLogin::Forget) {
        ResetGameProcess(login);
        const std::filesystem::path tracePath = temp.Path() / ("trace" + std::to_string(++runs_) + ".jsonl");
        std::vector<std::string> args = {"game",        "--headless",
                                         "--server",    server->baseUrl(),
                                         "--ca-file",   server->caFile(),
                                         "--data-dir",  device.string(),
                                         "--trace",     tracePath.string(),
                                         "--log-level", "error",
                                         "--clock",     std::to_string(clockStart)};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        GameRun run;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        run.code = GameEntry(static_cast<int>(argv.size()), argv.data());
        run.err = testing::internal::GetCapturedStderr();
        run.out = testing::internal::GetCapturedStdout();
        std::ifstream in(tracePath);
        for (std::string line; std::getline(in, line);) {
            run.traceText += line + "\n";
            run.trace.push_back(nlohmann::json::parse(line));
        }
        return run;
    }

    const std::int64_t clockStart = ClockStartToday();
    TempFolder temp;
    std::filesystem::path device = temp.Path() / "device";
    std::unique_ptr<DevServerProcess> server;

private:
    std::unique_ptr<DevServerProcess> StartServer(std::vector<std::string> serverArgs) const {
        serverArgs.insert(serverArgs.end(), {"--clock", std::to_string(clockStart)});
        return std::make_unique<DevServerProcess>(GAME_CONTENT_DIR, std::move(serverArgs));
    }

    int runs_ = 0;
};

}  // namespace testsupport
