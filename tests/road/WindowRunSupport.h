#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/PictureCodec.h"
#include "tests/support/DevServer.h"
#include "tests/support/StoreReader.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VirtualDisplay.h"

#ifndef GAME_BIN
#error "GAME_BIN must name the game binary"
#endif

// The game in its window on a virtual X display (Xvfb), for the window tests: the display, a game
// run in the window against a development server (its picture, its dump and its trace), and the
// picture's facts. Each game runs as its own process, all of a test's games at once.

namespace {

using nlohmann::json;

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One game process in the window: its arguments, where its output goes, how it ended.
struct WindowRun {
    std::string name;
    std::vector<std::string> args;
    std::filesystem::path folder;
    pid_t pid = -1;
    int code = -1;
    bool ran = false;

    std::filesystem::path picture() const { return folder / "screen.png"; }
    std::filesystem::path traceFile() const { return folder / "trace.jsonl"; }
    std::string out() const { return ReadFile(folder / "out.txt"); }
    std::string err() const { return ReadFile(folder / "err.txt"); }

    // The widgets of the --dump-ui at the end of the run: the game's dump is one JSON array, the
    // stage runner's a line {"ui": [...], "panels": [...]}.
    json Dump() const {
        const std::string text = out();
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("{", 0) != 0) continue;
            const json record = json::parse(line, nullptr, false);
            if (record.is_object() && record.contains("ui")) return record["ui"];
        }
        const size_t open = text.rfind("\n[") != std::string::npos ? text.rfind("\n[") + 1 : text.find('[');
        if (open == std::string::npos) return json::array();
        const json widgets = json::parse(text.substr(open), nullptr, false);
        return widgets.is_array() ? widgets : json::array();
    }

    // The trace's events of one name, in order.
    std::vector<json> Events(const std::string& name) const {
        std::vector<json> events;
        std::ifstream in(traceFile());
        for (std::string line; std::getline(in, line);) {
            json event = json::parse(line, nullptr, false);
            if (!event.is_discarded() && event.value("ev", "") == name) events.push_back(std::move(event));
        }
        return events;
    }

    // The views shown ("ui.show") and hidden ("ui.hide") after the trace's frame `from`, in order,
    // as "+View" and "-View".
    // The lines the run printed that are one JSON object with the key, its values, in order.
    std::vector<json> Printed(const std::string& key) const {
        std::vector<json> values;
        std::istringstream lines(out());
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("{", 0) != 0) continue;
            json record = json::parse(line, nullptr, false);
            if (record.is_object() && record.contains(key)) values.push_back(std::move(record[key]));
        }
        return values;
    }

    std::vector<std::string> ViewSteps(int from) const {
        std::vector<std::string> steps;
        std::ifstream in(traceFile());
        for (std::string line; std::getline(in, line);) {
            const json event = json::parse(line, nullptr, false);
            if (event.is_discarded() || event.value("f", 0) <= from) continue;
            const std::string ev = event.value("ev", "");
            if (ev == "ui.show" || ev == "ui.hide")
                steps.push_back((ev == "ui.show" ? "+" : "-") + event.value("view", std::string()));
        }
        return steps;
    }
};

// Whether a widget of the dump has the path, or a path ending in "/" + the path.
inline bool Names(const json& widgets, const std::string& path) {
    for (const json& widget : widgets) {
        const std::string at = widget.value("path", "");
        if (at == path ||
            (at.size() > path.size() && at.compare(at.size() - path.size(), path.size(), path) == 0 &&
             at[at.size() - path.size() - 1] == '/'))
            return true;
    }
    return false;
}

// What a picture holds: its size, how many colours and the share of its most common colour.
struct PictureFacts {
    int width = 0;
    int height = 0;
    size_t colours = 0;
    double topShare = 1.0;
};

inline std::optional<PictureFacts> ReadPicture(const std::filesystem::path& file) {
    const std::optional<engine::ui::Picture> picture = engine::render::DecodePicture(ReadFile(file));
    if (!picture || picture->width <= 0 || picture->height <= 0) return std::nullopt;
    std::unordered_map<uint32_t, size_t> counts;
    for (size_t i = 0; i + 3 < picture->rgba.size(); i += 4)
        ++counts[(uint32_t{picture->rgba[i]} << 16) | (uint32_t{picture->rgba[i + 1]} << 8) |
                 picture->rgba[i + 2]];
    size_t top = 0;
    for (const auto& [colour, count] : counts)
        top = std::max(top, count);
    PictureFacts facts;
    facts.width = picture->width;
    facts.height = picture->height;
    facts.colours = counts.size();
    facts.topShare = static_cast<double>(top) / static_cast<double>(picture->width * picture->height);
    return facts;
}

// One game process run to its end without a window (a device's preparation, or the state tool),
// at most `limit`: its exit code (-1 when it was killed) and what it printed.
struct ToolRun {
    int code = -1;
    std::string out;
    std::string err;
};
inline ToolRun RunTool(std::vector<std::string> args, const std::filesystem::path& folder,
                       std::chrono::seconds limit = std::chrono::seconds(120)) {
    std::filesystem::create_directories(folder);
    args.insert(args.begin(), GAME_BIN);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string out = (folder / "tool-out.txt").string();
    const std::string err = (folder / "tool-err.txt").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (o >= 0) ::dup2(o, STDOUT_FILENO);
        if (e >= 0) ::dup2(e, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ToolRun run;
    if (pid < 0) return run;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    run.code = status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    return run;
}

class WindowScreensTest : public ::testing::Test {
protected:
    // The lobby after a fresh player's login, its start-up popups closed by clicks: the image
    // notice, the day's attendance calendar (whose close button takes a click once its stamp and
    // reward are over) and the star league's announcement of the player's first login in its
    // season.
    static constexpr const char* kLobbyOpened =
        "idle;press ImagePopup/btn/btnClose;wait 30;press "
        "AttandancePopup/btnClose;press StarLeaguePopup/btnClose;"
        "idle";

    void SetUp() override {
        if (Display().display().empty()) GTEST_SKIP() << "no virtual X display: " << Display().problem();
        // Clocked (the server's and the game's --clock): a window's frame waits for its replies, so
        // a loaded machine or a slow download costs the runs no frames.
        server_.emplace(
            std::filesystem::path(GAME_CONTENT_DIR),
            std::vector<std::string>{"--events", GAME_EVENTS_FILE, "--clock", std::to_string(clockStart_)});
    }

    // A game run in the window against the server, on a fresh device of its own, traced, with
    // the picture and the dump at its end.
    // The device is the run's own unless `device` names another run's (a start of the same device).
    WindowRun& Add(const std::string& name, std::vector<std::string> args, const std::string& device = "") {
        WindowRun run;
        run.name = name;
        run.folder = temp_ / name;
        std::filesystem::create_directories(run.folder);
        std::vector<std::string> all = {GAME_BIN,
                                        "--window",
                                        "--server",
                                        server_->baseUrl(),
                                        "--ca-file",
                                        server_->caFile(),
                                        "--data-dir",
                                        (temp_ / (device.empty() ? name : device) / "data").string(),
                                        "--trace",
                                        run.traceFile().string(),
                                        "--screenshot",
                                        run.picture().string(),
                                        "--dump-ui",
                                        "--log-level",
                                        "warning",
                                        "--clock",
                                        std::to_string(clockStart_)};
        all.insert(all.end(), args.begin(), args.end());
        run.args = std::move(all);
        runs_.push_back(std::move(run));
        return runs_.back();
    }

    // Starts every run not yet run at once and waits for them all (each at most `limit`; a run
    // still going then is killed and fails).
    void RunAll(std::chrono::seconds limit = std::chrono::seconds(150)) {
        const std::string display = "DISPLAY=" + Display().display();
        std::vector<std::string> environment = {display, "SDL_AUDIODRIVER=dummy",
                                                "HOME=" + temp_.Path().string()};
        if (const char* path = std::getenv("PATH")) environment.push_back(std::string("PATH=") + path);
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        for (WindowRun& run : runs_) {
            if (run.ran) continue;
            run.ran = true;
            std::vector<char*> argv;
            for (std::string& arg : run.args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            const std::string out = (run.folder / "out.txt").string();
            const std::string err = (run.folder / "err.txt").string();
            run.pid = ::fork();
            if (run.pid == 0) {
                const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (o >= 0) ::dup2(o, STDOUT_FILENO);
                if (e >= 0) ::dup2(e, STDERR_FILENO);
                ::execve(argv[0], argv.data(), envp.data());
                ::_exit(127);
            }
        }
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (WindowRun& run : runs_) {
            if (run.pid <= 0) continue;
            int status = 0;
            while (::waitpid(run.pid, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > deadline) {
                    ::kill(run.pid, SIGKILL);
                    ::waitpid(run.pid, &status, 0);
                    status = -1;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            run.code = status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            run.pid = -1;
        }
    }

    const WindowRun& Find(const std::string& name) const {
        for (const WindowRun& run : runs_)
            if (run.name == name) return run;
        throw std::runtime_error("no run " + name);
    }

    static std::string Story(const WindowRun& run) {
        std::string story =
            "\n" + run.name + " exited " + std::to_string(run.code) + "\n" + run.err() + "\nviews:";
        for (const std::string& step : run.ViewSteps(0))
            story += " " + step;
        return story;
    }

    // One display for the whole test program, started when a test first asks for it.
    static testsupport::VirtualDisplay& Display() {
        static testsupport::VirtualDisplay display;
        return display;
    }

    testsupport::TempFolder temp_{"window-screens"};
    const std::int64_t clockStart_ = testsupport::ClockStartToday();
    std::optional<testsupport::DevServerProcess> server_;
    std::vector<WindowRun> runs_;
};

}  // namespace
