#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameMain.h"
#include "engine/io/Folders.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"

namespace {

namespace fs = std::filesystem;

class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("game-run-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::io::Settings::ResetForTests();
        engine::io::Folders::Reset();
        engine::io::PreferenceStore::ResetForTests();
    }
    void TearDown() override {
        engine::io::Settings::ResetForTests();
        engine::io::Folders::Reset();
        engine::io::PreferenceStore::ResetForTests();
        fs::remove_all(dir);
    }
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), "game");
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        return RunGame(static_cast<int>(argv.size()), argv.data());
    }
    fs::path dir;
};

TEST_F(HeadlessRunTest, RunsTheGivenFramesAndTracesWhatItDid) {
    const fs::path trace = dir / "trace.jsonl";
    ASSERT_EQ(Run({"--headless", "--frames", "10", "--data-dir", (dir / "data").string(), "--trace",
                   trace.string(), "--log-level", "warning"}),
              0);
    std::ifstream in(trace);
    std::vector<nlohmann::ordered_json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::ordered_json::parse(line));
    ASSERT_GE(lines.size(), 3u);
    // Every line starts with the frame, the scaled time and the event name, in that order.
    for (const auto& line : lines) {
        auto it = line.begin();
        EXPECT_EQ(it.key(), "f");
        EXPECT_EQ((++it).key(), "t");
        EXPECT_EQ((++it).key(), "ev");
    }
    EXPECT_EQ(lines.front()["ev"], "scene_loaded");
    EXPECT_EQ(lines.front()["scene"], "Connect");
    EXPECT_EQ(lines.back()["ev"], "exit");
    EXPECT_EQ(lines.back()["f"], 10);
    EXPECT_DOUBLE_EQ(lines.back()["t"].get<double>(), 0.2);
    EXPECT_TRUE(fs::exists(dir / "data" / "prefs.json")) << "preferences are written at quit";
}

TEST_F(HeadlessRunTest, MalformedArgumentsStopTheRunWithExitCodeTwo) {
    EXPECT_EQ(Run({"--frames", "many", "--data-dir", dir.string(), "--log-level", "off"}), 2);
}

}  // namespace
