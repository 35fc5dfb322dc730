#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "HandMadeStage.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "devtools/StageRunner.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "missions/LineStageItem.h"
#include "missions/UseStageItem.h"
#include "pieces/BigMonsterNode.h"
#include "pieces/CanBoxNode.h"
#include "pieces/Candy.h"
#include "pieces/LineDestroyerCandy.h"
#include "tests/support/TempFolder.h"
#include "tools/stagetool/StageTool.h"
#include "ui/UIManager.h"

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
    // The shuffle's figure carries its effect; the second bursts as the board is shuffled.
    int shuffled = -1;
    std::vector<std::pair<std::string, int>> effects;
    for (const auto& event : engine::Trace::TakeCaptured()) {
        if (event["ev"] == "booster.shuffle") shuffled = event["f"].get<int>();
        if (event["ev"] == "fx" && event["name"].get<std::string>().rfind("fx_block_Shuffle_", 0) == 0)
            effects.emplace_back(event["name"], event["f"].get<int>());
    }
    ASSERT_GE(shuffled, 0);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].first, "fx_block_Shuffle_001");
    EXPECT_LT(effects[0].second, shuffled);
    EXPECT_EQ(effects[1], std::make_pair(std::string("fx_block_Shuffle_002"), shuffled));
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

// The line boosters fire a pooled line special at the aimed cell without its score: its hits clear
// the whole line, its two flying pieces leave the board, and the booster adds 1000 at once.
TEST(BoosterRun, LinesFireALineSpecialAcrossTheBoard) {
    engine::Trace::CaptureForTests(true);
    const handmade::StageFile file({TwoColourStage()});
    ASSERT_TRUE(file.packed());
    auto runner = Play(file, 0);
    for (const int type : {2, 3}) {
        SCOPED_TRACE("booster " + std::to_string(type));
        const nlohmann::json before = runner->Counters();
        const int score = runner->Result()["score"].get<int>();
        auto* panel =
            dynamic_cast<UseStageItem*>(UIManager::GetInstance()->GetpnlView(UI_VIEW::PopupUseStageItem));
        ASSERT_NE(panel, nullptr);
        const nlohmann::json record = runner->UseBooster(Booster(type, 0, 2, 2));
        EXPECT_EQ(record["outcome"], "applied") << record.dump();
        // The five candies of the aimed line, and the two flying pieces that end counted; the
        // special itself is neither counted nor scored.
        const auto count = [](const nlohmann::json& counters, const char* key) {
            const nlohmann::json& removed = counters["stage"]["removedByKey"];
            return removed.contains(key) ? removed[key].get<int>() : 0;
        };
        EXPECT_EQ(count(record["counters"], "110") - count(before, "110"), 5) << record.dump();
        EXPECT_EQ(record["counters"]["stage"]["removed"].get<int>() - before["stage"]["removed"].get<int>(),
                  7);
        EXPECT_EQ(count(record["counters"], "54") + count(record["counters"], "55"), 0);
        EXPECT_GE(record["score"].get<int>(), score + 1000);
        int fired = 0;
        for (const auto& event : engine::Trace::TakeCaptured())
            if (event["ev"] == "booster.line") ++fired;
        EXPECT_EQ(fired, 1);
        // The special went back to its pool; the next opening takes a new one.
        auto* item = dynamic_cast<LineStageItem*>(panel->StageItem(static_cast<StageItemType>(type)));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->activeCandy(), nullptr);
        EXPECT_EQ(panel->lineAimEffect(), nullptr);
        EXPECT_EQ(record["state"], "Started");
    }
    engine::Trace::CaptureForTests(false);
}

// A tutorial opening of the panel: the finger on the target cell, no cancel, activate greyed until
// the target is tapped; taps elsewhere do nothing. The description hand shows 0.3 s after opening.
TEST(BoosterRun, TutorialOpeningWaitsForTheTargetCell) {
    const handmade::StageFile file({TwoColourStage()});
    ASSERT_TRUE(file.packed());
    auto runner = Play(file, 0);
    UIManager* views = UIManager::GetInstance();
    auto* panel = dynamic_cast<UseStageItem*>(views->ShowPanel(UI_VIEW::PopupUseStageItem));
    ASSERT_NE(panel, nullptr);
    bool finished = false;
    ASSERT_TRUE(panel->SetTutorialItemType(
        StageItemType::StageItemType_DestroyOneCandy, 3, 1, [&finished] { finished = true; },
        ColorType::ColorType_None));
    engine::GameObject* activate = panel->gameObject()->Find("btnActivate");
    engine::GameObject* cancel = panel->gameObject()->Find("btnCancel");
    ASSERT_TRUE(activate && cancel);
    EXPECT_FALSE(cancel->activeSelf());
    EXPECT_FALSE(activate->GetComponent<engine::ui::Button>()->isEnabled());
    EXPECT_FLOAT_EQ(activate->localPosition().x, 0.0f);
    ASSERT_NE(panel->spineHand(), nullptr);
    EXPECT_TRUE(panel->spineHand()->gameObject()->activeSelf());
    const engine::Vector3 target = StageManager::GetInstance()->GetCurPhaseState()->CandyWorldPosition(3, 1);
    EXPECT_FLOAT_EQ(panel->spineHand()->gameObject()->position().x, target.x);

    panel->OnClickPos(0, 0);
    EXPECT_FALSE(activate->GetComponent<engine::ui::Button>()->isEnabled()) << "not the target";
    panel->OnClickPos(3, 1);
    EXPECT_TRUE(activate->GetComponent<engine::ui::Button>()->isEnabled());
    EXPECT_EQ(panel->savedRow(), 3);
    EXPECT_EQ(panel->savedColumn(), 1);

    EXPECT_EQ(panel->spineDescHand(), nullptr);
    ASSERT_TRUE(runner->RunUntilFrame(runner->frames() + 16));
    ASSERT_NE(panel->spineDescHand(), nullptr);
    EXPECT_TRUE(panel->spineDescHand()->gameObject()->activeSelf());

    // Closing the panel runs the tutorial's callback once.
    panel->Close();
    ASSERT_TRUE(runner->RunUntilFrame(runner->frames() + 2));
    EXPECT_TRUE(finished);
    EXPECT_EQ(panel->tutorialTargetRow(), -1);
}

// The shades above and below the board grow with the screen's height past the design's, half of
// it each (the local screen height less 1136, halved toward zero), so they reach the screen's edges.
TEST(BoosterRun, TheShadesAroundTheBoardReachTheEdgesOfATallScreen) {
    const handmade::StageFile file({TwoColourStage()});
    ASSERT_TRUE(file.packed());
    struct Case {
        int width;
        int height;
        int shade;
    };
    for (const Case& c :
         {Case{720, 1280, 201}, Case{720, 1560, 325}, Case{1080, 1920, 201}, Case{1536, 2048, 200}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Screen::SetSize(c.width, c.height);
        auto runner = Play(file, 0);
        auto* panel =
            dynamic_cast<UseStageItem*>(UIManager::GetInstance()->ShowPanel(UI_VIEW::PopupUseStageItem));
        ASSERT_NE(panel, nullptr);
        for (const char* path : {"itemBG/bgTop", "itemBG/bgBottom"}) {
            const auto* shade = panel->gameObject()->Find(path)->GetComponent<engine::ui::Sprite>();
            EXPECT_EQ(shade->height(), c.shade) << path;
        }
        // Each keeps its edge at the board: the top shade's bottom, the bottom shade's top.
        const auto* top = panel->gameObject()->Find("itemBG/bgTop")->GetComponent<engine::ui::Sprite>();
        EXPECT_NEAR(top->worldRect().yMin, 568.0f - UseStageItem::kShadeHeight, 0.01f);
        EXPECT_NEAR(top->worldRect().yMax, 568.0f - UseStageItem::kShadeHeight + c.shade, 0.01f);
    }
    engine::Screen::SetSize(720, 1280);
}

// The hammer aimed at a 2x2 piece lights the whole piece (order 6), or on a nest the egg it would
// break (order 90), without the single cell's shine.
TEST(BoosterRun, TheHammerLightsATwoByTwoPieceAsAWhole) {
    engine::Trace::CaptureForTests(true);
    testsupport::TempFolder folder("booster_two_by_two");
    const std::string packed = StageTool::PackChapterAlone(STAGE_SOURCE_DIR, "chapter5.json", folder.Path());
    ASSERT_FALSE(packed.empty());
    StageRunner::Options options;
    options.stage = 113;  // the chapter's 13th stage: a nest and a can box
    options.stageFile = packed;
    options.seed = 3;
    StageRunner runner(options);
    ASSERT_TRUE(runner.Start()) << runner.error();
    ASSERT_TRUE(runner.WaitIdle()) << runner.Busy().dump();
    PhaseState* board = StageManager::GetInstance()->GetCurPhaseState();
    ASSERT_NE(board, nullptr);
    const CanBoxNode* box = nullptr;
    const BigMonsterNode* nest = nullptr;
    for (BigCandy2x2* node : board->GetBigNodeCandys()) {
        if (auto* found = dynamic_cast<const CanBoxNode*>(node); found && !box) box = found;
        if (auto* found = dynamic_cast<const BigMonsterNode*>(node); found && !nest) nest = found;
    }
    ASSERT_NE(box, nullptr);
    ASSERT_NE(nest, nullptr);
    struct Case {
        const char* what;
        int row;
        int column;
        const char* light;
        int order;
    };
    for (const Case& c :
         {Case{"can box", box->GetMainRow() + 1, box->GetMainColumn(), "fx_hammer_area_light_003", 6},
          Case{"nest", nest->GetMainRow(), nest->GetMainColumn() + 1, "fx_hammer_target_01", 90}}) {
        SCOPED_TRACE(c.what);
        engine::Trace::TakeCaptured();
        const nlohmann::json used = runner.UseBooster(Booster(1, 0, c.row, c.column));
        ASSERT_EQ(used["aim"]["row"], c.row) << used.dump();
        ASSERT_EQ(used["aim"]["column"], c.column);
        // The lights of the aim at the piece: between the opening's aim and the tap's.
        std::vector<std::pair<std::string, int>> lights;
        int aims = 0;
        for (const auto& event : engine::Trace::TakeCaptured()) {
            const std::string name = event.value("name", "");
            if (event["ev"] == "booster.aim") ++aims;
            if (aims == 1 && event["ev"] == "fx" &&
                (name.rfind("fx_hammer_", 0) == 0 || name == "block_shine"))
                lights.emplace_back(name, event["order"].get<int>());
        }
        ASSERT_FALSE(lights.empty());
        EXPECT_EQ(lights.front(), (std::pair<std::string, int>{c.light, c.order}));
        for (const auto& light : lights)
            EXPECT_NE(light.first, "block_shine");
    }
    engine::Trace::CaptureForTests(false);
}

}  // namespace
