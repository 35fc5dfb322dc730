#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "HandMadeStage.h"
#include "devtools/StageRunner.h"
#include "engine/scene/Trace.h"

// Helpers of the hand-made special-piece runs: a stage played through the single-stage runner,
// drawings of plain groups and specials, and the trace events a tap leaves.
namespace specialrun {

// Starts the place-th stage (0 for 101) of the file and waits for its board.
inline std::unique_ptr<StageRunner> Play(const handmade::StageFile& file, int place, uint64_t seed = 1,
                                         int skipScoring = -1) {
    StageRunner::Options options;
    options.stage = 101 + place;
    options.stageFile = file.path();
    options.seed = seed;
    options.skipScoring = skipScoring;
    auto runner = std::make_unique<StageRunner>(options);
    EXPECT_TRUE(runner->Start()) << runner->error();
    EXPECT_TRUE(runner->WaitIdle() || runner->IsFinished()) << runner->Busy().dump();
    return runner;
}

inline handmade::Stage Drawn(std::vector<std::string> drawing, int generateType = 1, std::string drop = "y") {
    handmade::Stage stage;
    stage.drawing = std::move(drawing);
    stage.generateType = generateType;
    stage.drop = std::move(drop);
    return stage;
}

// A line of n reds.
inline std::string Reds(int n) {
    std::string line;
    for (int i = 0; i < n; ++i)
        line += i == 0 ? "r" : " r";
    return line;
}

// The stage's counted removals of one mission key in a tap record.
inline int KeyOf(const nlohmann::json& record, int key) {
    const nlohmann::json& removed = record["counters"]["stage"]["removedByKey"];
    const std::string name = std::to_string(key);
    return removed.contains(name) ? removed[name].get<int>() : 0;
}

// The trace events of one name among captured ones.
inline std::vector<nlohmann::json> Events(const std::vector<nlohmann::json>& events,
                                          const std::string& name) {
    std::vector<nlohmann::json> found;
    for (const auto& event : events)
        if (event["ev"] == name) found.push_back(event);
    return found;
}

// Runs with the trace captured.
class SpecialPieceRun : public ::testing::Test {
protected:
    void SetUp() override { engine::Trace::CaptureForTests(true); }
    void TearDown() override { engine::Trace::CaptureForTests(false); }
};

}  // namespace specialrun
