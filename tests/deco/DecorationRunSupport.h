#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameMain.h"
#include "engine/io/Files.h"
#include "tests/support/DevServer.h"
#include "tests/support/GameRun.h"
#include "tests/support/TempFolder.h"

namespace deco_run {

using nlohmann::json;

// The screen point (pixels, origin bottom-left) of a UI point on the default 720 x 1280 screen,
// whose UI is 640 units wide.
inline std::string ScreenPoint(float uiX, float uiY) {
    const float k = 720.0f / 640.0f;
    return std::to_string(static_cast<int>(360.0f + uiX * k)) + "," +
           std::to_string(static_cast<int>(640.0f + uiY * k));
}

// Where the sample plate's layers stand (UI units), for touches on them.
inline constexpr float kLayer0[2] = {-170.0f, -150.0f};
inline constexpr float kLayer1[2] = {120.0f, -170.0f};

// `game --headless --scene Lobby --login ...` in process against the development server, which
// runs the sample configuration less its login popups and attendance (they would stand over the
// lobby) and its star league (whose icon lengthens the icon column down to the decoration icon),
// with the device's data folder kept across runs of one test.
class DecorationRunTest : public ::testing::Test {
protected:
    DecorationRunTest() {
        json events = json::parse(engine::io::ReadFile(GAME_SAMPLE_EVENTS).value_or("{}"));
        events["popups"] = json::array();
        events.erase("attendance");
        events.erase("seasons");
        EXPECT_TRUE(engine::io::WriteFileAtomic(temp / "events.json", events.dump()));
        server = std::make_unique<testsupport::DevServerProcess>(
            GAME_CONTENT_DIR, std::vector<std::string>{"--events", (temp / "events.json").string(), "--clock",
                                                       std::to_string(clockStart)});
    }
    void TearDown() override { testsupport::ResetGameProcess(); }

    struct Outcome {
        int code = 0;
        std::vector<json> trace;
        std::string out;
        std::string err;
        std::vector<json> Events(const std::string& name) const {
            std::vector<json> found;
            for (const json& line : trace)
                if (line.value("ev", "") == name) found.push_back(line);
            return found;
        }
        // The events of a name whose "what" is the value.
        std::vector<json> What(const std::string& name, const std::string& what) const {
            std::vector<json> found;
            for (const json& line : Events(name))
                if (line.value("what", "") == what) found.push_back(line);
            return found;
        }
        // The "what" of every event of a name, in order.
        std::vector<std::string> Whats(const std::string& name) const {
            std::vector<std::string> found;
            for (const json& line : Events(name))
                found.push_back(line.value("what", ""));
            return found;
        }
        // The last touch steps and decoration events, to show where a run stopped.
        std::string Tail() const {
            std::string tail;
            int kept = 0;
            for (auto it = trace.rbegin(); it != trace.rend() && kept < 12; ++it) {
                const std::string ev = it->value("ev", "");
                if (ev != "touch" && ev.rfind("deco.", 0) != 0 && ev.rfind("net.", 0) != 0 &&
                    ev != "view.open")
                    continue;
                tail = it->dump() + "\n" + tail;
                ++kept;
            }
            return tail;
        }
        std::vector<std::string> Requests() const {
            std::vector<std::string> sent;
            for (const json& line : Events("net.request"))
                sent.push_back(line.value("cmd", ""));
            return sent;
        }
        // The widgets `--dump-ui` printed, by the ending of their path.
        std::optional<json> Widget(const std::string& pathEnd) const {
            const size_t at = out.find("[\n");
            if (at == std::string::npos) return std::nullopt;
            const json widgets = json::parse(out.substr(at), nullptr, false);
            if (!widgets.is_array()) return std::nullopt;
            for (const json& widget : widgets) {
                const std::string path = widget.value("path", "");
                if (path.size() >= pathEnd.size() &&
                    path.compare(path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)
                    return widget;
            }
            return std::nullopt;
        }
    };

    // Logs in (as the device of this test) and switches to the lobby with these extra flags.
    Outcome Run(std::vector<std::string> extra) {
        extra.insert(extra.begin(), {"--scene", "Lobby", "--login"});
        return RunGame(std::move(extra));
    }

    // Runs the game as the device of this test with these flags (the start-up without --scene);
    // clocked (--clock) unless the test waits for a time-out.
    Outcome RunGame(std::vector<std::string> extra) {
        if (clocked) extra.insert(extra.begin(), {"--clock", std::to_string(clockStart)});
        testsupport::ResetGameProcess();
        const std::filesystem::path tracePath = temp / "trace.jsonl";
        std::filesystem::remove(tracePath);
        std::vector<std::string> args = {"game",      "--headless",       "--server",    server->baseUrl(),
                                         "--ca-file", server->caFile(),   "--data-dir",  data.string(),
                                         "--trace",   tracePath.string(), "--log-level", "error"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Outcome outcome;
        outcome.code = GameEntry(static_cast<int>(argv.size()), argv.data());
        outcome.out = testing::internal::GetCapturedStdout();
        outcome.err = testing::internal::GetCapturedStderr();
        std::ifstream in(tracePath);
        for (std::string line; std::getline(in, line);)
            outcome.trace.push_back(json::parse(line));
        return outcome;
    }

    // A first run registers the device's player, whose decoration tutorial is then marked done
    // (and `changes` applied) on the server.
    void RegisterPlayer(json changes = json::object()) {
        const Outcome first = Run({});
        ASSERT_EQ(first.code, 0) << first.err;
        changes["deco_tuto"] = 1;
        ASSERT_TRUE(server->SetPlayer(changes));
    }

    // The runs' clocks (the server's and the game's --clock): the frames wait for every reply, so a
    // run does not depend on how fast the server or the machine is. A test that waits for a
    // request's time-out turns it off: its frames then follow the wall clock while a reply is due.
    const std::int64_t clockStart = testsupport::ClockStartToday();
    bool clocked = true;
    testsupport::TempFolder temp{"deco-run"};
    std::filesystem::path data = temp / "data";
    std::unique_ptr<testsupport::DevServerProcess> server;
};

}  // namespace deco_run
