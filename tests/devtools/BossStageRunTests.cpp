#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "HandMadeStage.h"
#include "board/StageManager.h"
#include "board/SumBlockRuleManager.h"
#include "devtools/StageRunner.h"
#include "engine/scene/Trace.h"
#include "ingame_ui/IngameScoringPopup.h"
#include "missions/BossMissionNode.h"
#include "ui/UIManager.h"

// Boss stages played through the single-stage runner: the shield rule, the charge and its skins,
// the attack and its shot, eating and the damage bar, with the timings of the boss's states.

namespace {

using handmade::Stage;

// A 9 x 9 board without pairs (four colours in a diagonal pattern) with red columns standing on
// rows 0, 2 and 4 (four high) and on row 6 (five high); refills are yellow.
std::vector<std::string> BossBoard() {
    const char* palette[] = {"g", "p", "o", "b"};
    std::vector<std::string> lines;
    for (int column = 8; column >= 0; --column) {
        std::string line;
        for (int row = 0; row < 9; ++row) {
            const bool red = ((row == 0 || row == 2 || row == 4) && column <= 3) || (row == 6 && column <= 4);
            if (!line.empty()) line += ' ';
            line += red ? "r" : palette[(row + 2 * column) % 4];
        }
        lines.push_back(line);
    }
    return lines;
}

Stage BossStage(int counterType) {
    Stage stage;
    stage.drawing = BossBoard();
    stage.moves = 30;
    stage.bossShield = 5;
    stage.bossMaxHp = 20;
    stage.bossCounterType = counterType;
    stage.bossCounterNum = 3;
    return stage;
}

// A boss of 5 hit points: the group of five on row 6 beats it.
Stage OneGroupBoss() {
    Stage stage = BossStage(0);
    stage.bossMaxHp = 5;
    return stage;
}

class BossStageRun : public ::testing::Test {
protected:
    void SetUp() override { engine::Trace::CaptureForTests(true); }
    void TearDown() override { engine::Trace::CaptureForTests(false); }

    std::unique_ptr<StageRunner> Play(const handmade::StageFile& file, int place = 0) {
        StageRunner::Options options;
        options.stage = 101 + place;
        options.stageFile = file.path();
        options.seed = 5;
        auto runner = std::make_unique<StageRunner>(options);
        EXPECT_TRUE(runner->Start()) << runner->error();
        EXPECT_TRUE(runner->WaitIdle()) << runner->Busy().dump();
        engine::Trace::TakeCaptured();
        return runner;
    }
    // Frames from the last accepted tap to the first event of that name (and state), or nullopt.
    static std::optional<int64_t> FramesAfterTap(const std::vector<nlohmann::json>& events,
                                                 const std::string& name, const std::string& key = "",
                                                 const std::string& value = "") {
        std::optional<int64_t> tap;
        for (const nlohmann::json& event : events) {
            if (event["ev"] == "stage.tap" && event.value("accepted", false)) tap = event["f"].get<int64_t>();
            if (!tap || event["ev"] != name) continue;
            if (!key.empty() && event.value(key, std::string()) != value) continue;
            return event["f"].get<int64_t>() - *tap;
        }
        return std::nullopt;
    }
};

TEST_F(BossStageRun, EatingDefendingChargingAndTheShot) {
    const handmade::StageFile file({BossStage(1)});
    ASSERT_TRUE(file.packed());
    auto runner = Play(file);

    // A group of 5 pierces the shield: the boss eats 0.2 s after the tap, five copies reach its
    // mouth and take 5 of its 20 hit points.
    nlohmann::json eat = runner->Tap(6, 0);
    std::vector<nlohmann::json> events = engine::Trace::TakeCaptured();
    ASSERT_TRUE(eat["accepted"].get<bool>()) << eat.dump();
    EXPECT_EQ(FramesAfterTap(events, "boss.state", "state", "Eat"), 10);
    int damages = 0;
    for (const auto& event : events)
        damages += event["ev"] == "boss.damage" ? 1 : 0;
    EXPECT_EQ(damages, 5);
    EXPECT_EQ(eat["boss"]["hp"], 15);
    EXPECT_EQ(eat["boss"]["label"], "25");
    EXPECT_EQ(eat["boss"]["charge"], 0);

    // Groups of 4 stay below the shield: charge 1 and the defence 0.5 s after the tap, the skin
    // 0.7 s after it; then charge 2 and the red skin.
    nlohmann::json first = runner->Tap(0, 0);
    events = engine::Trace::TakeCaptured();
    EXPECT_EQ(first["boss"]["charge"], 1) << first.dump();
    EXPECT_EQ(first["boss"]["hp"], 15);
    EXPECT_EQ(FramesAfterTap(events, "boss.state", "state", "Defense"), 25);
    EXPECT_EQ(FramesAfterTap(events, "boss.skin", "skin", "fire_yeloow"), 35);
    EXPECT_EQ(first["boss"]["skin"], "fire_yeloow");

    nlohmann::json second = runner->Tap(2, 0);
    EXPECT_EQ(second["boss"]["charge"], 2);
    EXPECT_EQ(second["boss"]["skin"], "fire_red");
    engine::Trace::TakeCaptured();

    // The third makes it attack 0.5 s after the tap and shoot 0.7 s later: three plain candies
    // take two ice layers each, the charge goes back to 0 and the skin to blue.
    nlohmann::json third = runner->Tap(4, 0);
    events = engine::Trace::TakeCaptured();
    EXPECT_EQ(FramesAfterTap(events, "boss.state", "state", "Attack"), 25) << third.dump();
    // The shot is asked for on the frame after the attack starts.
    EXPECT_EQ(FramesAfterTap(events, "boss.state", "state", "Attack_Shot"), 61);
    const nlohmann::json& hits = third["boss"]["lastAttack"];
    ASSERT_EQ(hits.size(), 3u) << third.dump();
    for (const auto& hit : hits)
        EXPECT_EQ(hit["ice"], 2);
    EXPECT_EQ(third["boss"]["charge"], 0);
    EXPECT_EQ(third["boss"]["skin"], "fire_blue");
    EXPECT_EQ(third["boss"]["hp"], 15);
}

// Every eat flashes the bar's end once, when its last copy lands, though the turn has ended
// while the copies flew and a defended tap came first.
TEST_F(BossStageRun, AnEatFlashesTheBarsEndOnceAtItsLastLanding) {
    const handmade::StageFile file({BossStage(1)});
    ASSERT_TRUE(file.packed());
    auto runner = Play(file);
    ASSERT_EQ(runner->Tap(0, 0)["boss"]["charge"], 1);
    engine::Trace::TakeCaptured();
    ASSERT_EQ(runner->Tap(6, 0)["boss"]["hp"], 15);
    std::vector<int64_t> damages;
    std::vector<int64_t> flashes;
    for (const nlohmann::json& event : engine::Trace::TakeCaptured()) {
        if (event["ev"] == "boss.damage") damages.push_back(event["f"].get<int64_t>());
        if (event["ev"] == "fx" && event.value("name", "") == "boss_gauge_02") flashes.push_back(event["f"]);
    }
    ASSERT_EQ(damages.size(), 5u);
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_EQ(flashes.front(), damages.back());
}

// The boss's looks: the bird comes out with "appear" as the boss enters; idle shows the aura of
// the charge, one at a time (blue, yellow, red); each eaten copy restarts the bar's hit flash and
// the tip waits at the fill's end once the bar stops; a basket landing plays the basket figure's
// "action" with the gain effect (not again while it still plays).
TEST_F(BossStageRun, TheBossShowsItsBirdAuraGaugeTipAndBasket) {
    const handmade::StageFile file({BossStage(1)});
    ASSERT_TRUE(file.packed());
    StageRunner::Options options;
    options.stage = 101;
    options.stageFile = file.path();
    options.seed = 5;
    StageRunner runner(options);
    ASSERT_TRUE(runner.Start()) << runner.error();
    ASSERT_TRUE(runner.WaitIdle()) << runner.Busy().dump();
    std::vector<nlohmann::json> events = engine::Trace::TakeCaptured();
    const auto frameOf = [&](const char* name, const char* key = "", const char* value = "") {
        for (const auto& event : events)
            if (event["ev"] == name && (!*key || event.value(key, std::string()) == value))
                return event["f"].get<int64_t>();
        return int64_t{-1};
    };
    const int64_t appear = frameOf("boss.state", "state", "Appear");
    ASSERT_GE(appear, 0);
    EXPECT_EQ(frameOf("boss.bird", "animation", "appear"), appear);
    EXPECT_GE(frameOf("fx.spine", "name", "Cha_Boss_bird"), 0);
    EXPECT_LT(frameOf("fx.spine", "name", "Cha_Boss_bird"), appear) << "made hidden at the set-up";
    EXPECT_EQ(frameOf("boss.aura", "name", "fx_boss_aura_blue_01"), frameOf("boss.state", "state", "Idle"));
    BossMissionNode* boss = StageManager::GetInstance()->GetBossMissionNode();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->shownAura(), 0);

    // Five copies eaten: five hit flashes (the first made, then restarted), the tip at the end.
    runner.Tap(6, 0);
    events = engine::Trace::TakeCaptured();
    int hits = 0;
    int restarts = 0;
    for (const auto& event : events)
        if (event["ev"] == "fx" && event["name"] == "boss_gauge_03") {
            ++hits;
            restarts += event.value("restart", false) ? 1 : 0;
        }
    EXPECT_EQ(hits, 5);
    EXPECT_EQ(restarts, 4) << "made once, then restarted";
    ASSERT_NE(boss->gaugeTip(), nullptr);
    EXPECT_TRUE(boss->gaugeTip()->gameObject()->activeSelf());
    EXPECT_NEAR(boss->gaugeTip()->gameObject()->localPosition().x, 300.0f * boss->barValue() - 150.0f, 1e-3f);

    // Each defence raises the charge; the next idle shows its aura.
    for (const auto& [row, aura] : {std::pair{0, 1}, std::pair{2, 2}}) {
        runner.Tap(row, 0);
        runner.RunUntilFrame(runner.frames() + 60);
        events = engine::Trace::TakeCaptured();
        EXPECT_EQ(boss->shownAura(), aura) << row;
    }

    // Two pieces land in the basket at once: one "action" each, one gain effect.
    boss->AfterMoveCandyBasket(nullptr);
    boss->AfterMoveCandyBasket(nullptr);
    events = engine::Trace::TakeCaptured();
    int actions = 0;
    int gains = 0;
    for (const auto& event : events) {
        if (event["ev"] == "boss.basket" && event["animation"] == "action") ++actions;
        if (event["ev"] == "fx" && event["name"] == "fx_block_gain_001") ++gains;
    }
    EXPECT_EQ(actions, 2);
    EXPECT_EQ(gains, 1);
    ASSERT_NE(boss->basketFigure(), nullptr);
    EXPECT_TRUE(boss->basketFigure()->activeSelf());
}

// The basket is fed only once no fusion plays.
TEST_F(BossStageRun, TheBasketWaitsForAFusionToEnd) {
    const handmade::StageFile file({BossStage(1)});
    ASSERT_TRUE(file.packed());
    auto runner = Play(file);
    BossMissionNode* boss = StageManager::GetInstance()->GetBossMissionNode();
    ASSERT_NE(boss, nullptr);
    boss->AfterMoveCandyBasket(nullptr);
    boss->AfterMoveCandyBasket(nullptr);
    boss->SetBasketState(true);
    SumBlockRuleManager* rules = SumBlockRuleManager::GetInstance();
    rules->SetFusionLock(true);
    runner->RunUntilFrame(runner->frames() + 10);
    EXPECT_EQ(boss->basketCount(), 2);
    EXPECT_TRUE(boss->BasketState());
    rules->SetFusionLock(false);
    runner->RunUntilFrame(runner->frames() + 10);
    EXPECT_FALSE(boss->BasketState()) << "the bite of 2 was judged";
}

TEST_F(BossStageRun, ReachingTheHitPointsEndsInHappyAndSuccess) {
    const handmade::StageFile file({OneGroupBoss()});
    ASSERT_TRUE(file.packed());
    auto runner = Play(file);
    const nlohmann::json tap = runner->Tap(6, 0);
    EXPECT_EQ(tap["boss"]["hp"], 0) << tap.dump();
    const nlohmann::json result = runner->Result();
    EXPECT_EQ(result["reserved"], "FinishSuccessed") << result.dump();
    EXPECT_EQ(BossMissionNode::StateName(StageManager::GetInstance()->GetBossMissionNode()->bossState()),
              std::string("Happy"));
}

// A boss beaten through the whole flow: the boss's clear banner with its own character, lights
// and sound, the end of its "idle" starting the bonus scoring and hiding
// the banner, and the stage popup of the success at the end.
TEST_F(BossStageRun, ABeatenBossPlaysItsClearBannerIntoTheScoringAndTheStagePopup) {
    const handmade::StageFile file({OneGroupBoss()});
    ASSERT_TRUE(file.packed());
    auto runner = Play(file);
    ASSERT_EQ(runner->Tap(6, 0)["boss"]["hp"], 0);
    const nlohmann::json result = runner->Result();
    ASSERT_EQ(result["reserved"], "FinishSuccessed") << result.dump();
    EXPECT_EQ(result["popup"]["mode"], "success") << result.dump();

    std::vector<std::string> sounds;
    std::vector<std::string> effects;
    std::optional<int64_t> bannerShown, bannerHidden, scoring;
    for (const nlohmann::json& event : engine::Trace::TakeCaptured()) {
        const std::string ev = event["ev"];
        const int64_t frame = event["f"];
        if (ev == "sound") sounds.push_back(event.value("name", ""));
        if (ev == "fx") effects.push_back(event.value("name", ""));
        if (ev == "ui.show" && event["view"] == "IngameScoringPopup" && !bannerShown) bannerShown = frame;
        if (ev == "ui.hide" && event["view"] == "IngameScoringPopup" && !bannerHidden) bannerHidden = frame;
        if (ev == "stage.state" && event.value("name", "") == "ScoringConvert" && !scoring) scoring = frame;
    }
    const auto has = [](const std::vector<std::string>& names, const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    EXPECT_TRUE(has(sounds, "sound_mission_clear_boss"));
    EXPECT_FALSE(has(sounds, "sound_mission_clear"));
    EXPECT_TRUE(has(effects, "clear_shine"));
    EXPECT_FALSE(has(effects, "normal_clear_shine"));
    ASSERT_TRUE(bannerShown && bannerHidden && scoring);
    EXPECT_EQ(*scoring, *bannerHidden);
    EXPECT_NEAR(static_cast<double>(*bannerHidden - *bannerShown), 50.0, 2.0);  // "idle", 1 s
    auto* banner = UIManager::GetInstance()->GetpnlView<IngameScoringPopup>(UI_VIEW::IngameScoringPopup);
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(banner->character(), nullptr);
    EXPECT_EQ(banner->character()->skeletonDataAsset, "Character_clear_boss");
    EXPECT_EQ(banner->character()->gameObject()->parent()->name(), "PosBose");
}

TEST(BossBar, PercentTextAndShare) {
    EXPECT_EQ(BossMissionNode::PercentText(0.01f), "1");
    EXPECT_EQ(BossMissionNode::PercentText(0.996f), "99");
    EXPECT_EQ(BossMissionNode::PercentText(1.0f), "100");
    EXPECT_EQ(BossMissionNode::PercentText(0.25f), "25");
}

}  // namespace

namespace {

// Boss stages the file should not hold: a maximum of 0, an unknown counter kind, a piece attack
// without a counter preset. Each plays a few groups and a hammer, and ends or stays playable.
TEST_F(BossStageRun, OddBossStagesPlayWithoutCrashing) {
    Stage noHp = BossStage(1);
    noHp.bossMaxHp = 0;
    Stage unknownCounter = BossStage(7);
    Stage noPreset = BossStage(2);
    noPreset.bossShield = 9;
    const handmade::StageFile file({noHp, unknownCounter, noPreset});
    ASSERT_TRUE(file.packed());
    for (int place = 0; place < 3; ++place) {
        SCOPED_TRACE("stage " + std::to_string(place));
        auto runner = Play(file, place);
        for (const auto& [row, column] : std::vector<std::pair<int, int>>{{0, 0}, {2, 0}, {4, 1}, {6, 0}}) {
            const nlohmann::json record = runner->Tap(row, column);
            ASSERT_FALSE(runner->timedOut()) << record.dump();
            if (runner->IsFinished()) break;
        }
        if (!runner->IsFinished()) {
            StageRunner::Cell hammer;
            hammer.booster = 1;
            const nlohmann::json record = runner->UseBooster(hammer);
            ASSERT_FALSE(runner->timedOut()) << record.dump();
            if (record.contains("boss")) {
                EXPECT_GE(record["boss"]["charge"].get<int>(), 0);
                EXPECT_LE(record["boss"]["charge"].get<int>(), 3);
            }
        }
        runner->Result();
        EXPECT_FALSE(runner->timedOut()) << runner->Busy().dump();
    }
}

}  // namespace
