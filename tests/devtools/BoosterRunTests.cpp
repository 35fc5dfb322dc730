#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HandMadeStage.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "devtools/StageRunner.h"
#include "engine/scene/Trace.h"
#include "pieces/Candy.h"

// The five boosters in the developer single-scene mode (unlocked, free, no request), played
// through the runner's booster entries.

namespace {

using handmade::Stage;

std::unique_ptr<StageRunner> Play(const handmade::StageFile& file, int place) {
    StageRunner::Options options;
    options.stage = 101 + place;
    options.stageFile = file.path();
    options.seed = 3;
    auto runner = std::make_unique<StageRunner>(options);
    EXPECT_TRUE(runner->Start()) << runner->error();
    EXPECT_TRUE(runner->WaitIdle()) << runner->Busy().dump();
    return runner;
}

StageRunner::Cell Booster(int type, int color = 0, int row = -1, int column = -1) {
    StageRunner::Cell entry;
    entry.booster = type;
    entry.color = color;
    entry.hasAim = row >= 0;
    entry.row = row;
    entry.column = column;
    return entry;
}

// Red and blue candies only, in a pattern without pairs.
Stage TwoColourStage() {
    Stage stage;
    for (int line = 0; line < 5; ++line) {
        std::string text;
        for (int row = 0; row < 5; ++row)
            text += std::string(text.empty() ? "" : " ") + ((row + line) % 2 ? "r" : "b");
        stage.drawing.push_back(text);
    }
    stage.drop = "b";
    return stage;
}

TEST(BoosterRun, EntriesParseAndMalformedOnesAreRefused) {
    const auto taps = StageRunner::ParseTaps("3,5;B1@4,4;B4:3@2,2;B5;B2+");
    ASSERT_TRUE(taps.has_value());
    ASSERT_EQ(taps->size(), 5u);
    EXPECT_EQ((*taps)[1].booster, 1);
    EXPECT_TRUE((*taps)[1].hasAim);
    EXPECT_EQ((*taps)[2].color, 3);
    EXPECT_EQ((*taps)[2].row, 2);
    EXPECT_TRUE((*taps)[4].buy);
    for (const char* bad : {"B0", "B6", "B1:3", "B4:7", "B1@4", "Bx", "B"})
        EXPECT_FALSE(StageRunner::ParseTaps(bad).has_value()) << bad;
}

TEST(BoosterRun, HammerBrushAndShuffle) {
    engine::Trace::CaptureForTests(true);
    const handmade::StageFile file({TwoColourStage()});
    ASSERT_TRUE(file.packed());
    auto runner = Play(file, 0);
    StageManager* manager = StageManager::GetInstance();

    // Every booster is unlocked and free.
    const nlohmann::json first = runner->UseBooster(Booster(1, 0, 2, 2));
    for (const auto& button : first["boosters"])
        EXPECT_FALSE(button["locked"].get<bool>());
    EXPECT_EQ(first["opened"], "panel") << first.dump();
    EXPECT_EQ(first["outcome"], "applied");
    EXPECT_EQ(first["aim"]["row"], 2);
    EXPECT_EQ(first["aim"]["column"], 2);
    // The hammer adds 300 plus the red candy's pivot (30); the removal then scores the piece.
    int hammerScore = 0;
    bool pushed = false;
    for (const auto& event : engine::Trace::TakeCaptured())
        if (event["ev"] == "booster.hammer") {
            pushed = event["pushed"].size() > 0;
            hammerScore = event["score"].get<int>();
        }
    EXPECT_EQ(hammerScore, 330);
    EXPECT_TRUE(pushed);
    const int afterHammer = first["score"].get<int>();
    EXPECT_EQ(manager->GetIngameFinishOption().at("UseHammer"), "1");

    // The picker offers the two colours the board makes: 180 wide, buttons 3 and 6.
    const nlohmann::json brush = runner->UseBooster(Booster(4, 6, 0, 1));
    EXPECT_EQ(brush["picker"]["width"], 180) << brush.dump();
    EXPECT_EQ(brush["picker"]["colors"], nlohmann::json::array({3, 6}));
    EXPECT_EQ(brush["outcome"], "applied");
    EXPECT_EQ(brush["score"].get<int>(), afterHammer + 1000);

    const nlohmann::json shuffle = runner->UseBooster(Booster(5));
    EXPECT_EQ(shuffle["opened"], "panel") << shuffle.dump();
    EXPECT_EQ(shuffle["outcome"], "applied");
    EXPECT_EQ(shuffle["score"].get<int>(), afterHammer + 1000) << "the shuffle scores nothing";
    EXPECT_EQ(shuffle["state"], "Started");
    engine::Trace::CaptureForTests(false);
}

TEST(BoosterRun, NoMovesLeftNoPress) {
    Stage noMoves;
    noMoves.drawing = {"b r b", "r b r", "r r b"};
    noMoves.moves = 1;
    const handmade::StageFile file({noMoves});
    ASSERT_TRUE(file.packed());
    auto runner = Play(file, 0);
    EXPECT_TRUE(runner->Tap(0, 0)["accepted"].get<bool>());
    const nlohmann::json press = runner->UseBooster(Booster(1, 0, 1, 1));
    EXPECT_EQ(press["opened"], "nothing") << press.dump();
    EXPECT_EQ(press["score"], runner->Result()["score"]);
}

}  // namespace
