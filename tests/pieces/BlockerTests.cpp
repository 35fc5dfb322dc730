#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/SumBlockRuleManager.h"
#include "engine/scene/Trace.h"
#include "fx/SoundManager.h"
#include "pieces/BamBooCandy.h"
#include "pieces/CandyHoney.h"
#include "pieces/CornCandy.h"
#include "pieces/FlowerCandy.h"
#include "pieces/IceSpineComponent.h"
#include "pieces/PumpkinCandy.h"
#include "pieces/WindmillCandy.h"
#include "tests/pieces/BlockerBoardTest.h"

namespace {

using blockers::Entry;
using liveboard::CodeTable;

// The blockers' codes: b barrel (colour by the test), r rock, R iced rock, j iced jewel, h beehive,
// c red carrot, k bamboo "3", x bamboo "x", v red ball, V uncoloured ball, n corn, f flower,
// p pumpkin, w windmill, B iced barrel.
CodeTable Blockers(int barrelKey = 153) {
    return {{'b', Entry(barrelKey)}, {'B', Entry(153, {}, 1)}, {'r', Entry(60)},  {'R', Entry(60, {}, 1)},
            {'j', Entry(78, {}, 1)}, {'h', Entry(79)},         {'c', Entry(193)}, {'k', Entry(80, {"3"})},
            {'x', Entry(80, {"x"})}, {'v', Entry(133)},        {'V', Entry(130)}, {'n', Entry(77)},
            {'f', Entry(85)},        {'p', Entry(88)},         {'w', Entry(66)}};
}

class BlockerTest : public blockers::BlockerBoardTest {
protected:
    PhaseState* Draw(const std::vector<std::string>& lines, const CodeTable& codes = Blockers()) {
        return BlockerBoardTest::Draw(lines, codes);
    }
    void TapAndSettle(int row, int column) {
        Tap(row, column);
        Settle();
    }
    int Kind(int row, int column) { return Code(row, column); }
    int Total() { return manager->GetStageState().GetRemovedCandyCount(); }
};

TEST_F(BlockerTest, ABarrelTakesTheLayersOfItsRecordColourAndCountsUnder151) {
    struct Case {
        int key;
        int hits;
    };
    for (const Case& c : {Case{153, 3}, Case{152, 2}, Case{115, 1}}) {
        SCOPED_TRACE(c.key);
        ASSERT_NE(Draw({"b1"}, Blockers(c.key == 115 ? 155 : c.key)), nullptr);
        EXPECT_EQ(Kind(0, 0), 151);
        int hits = 0;
        while (Kind(0, 0) == 151 && hits < 5) {
            Hit(0, 0);
            ++hits;
        }
        EXPECT_EQ(hits, c.hits);
        EXPECT_EQ(Removed(151), 1);
    }
}

TEST_F(BlockerTest, ALockedBlockerOnlyLosesALayer) {
    ASSERT_NE(Draw({"B1"}), nullptr);
    EXPECT_EQ(Level(0, 0), 3);
    Hit(0, 0);
    EXPECT_EQ(board()->GetCandy(0, 0)->GetIceCount(), 0);
    EXPECT_EQ(Level(0, 0), 3);
}

TEST_F(BlockerTest, ABeehiveFallsUntilItsFirstHitAndTheSecondRemovesItWithoutScore) {
    ASSERT_NE(Draw({"h",  //
                    "1",  //
                    "2"}),
              nullptr);
    Hit(0, 0);
    EXPECT_EQ(Kind(0, 1), 79) << "fell into the gap";
    Hit(0, 1);
    EXPECT_EQ(Level(0, 1), 1);
    Hit(0, 0);
    EXPECT_EQ(Kind(0, 1), 79) << "fixed after its first hit";
    const int score = Score();
    Hit(0, 1);
    EXPECT_EQ(Kind(0, 1), 0);
    EXPECT_EQ(Removed(79), 1);
    EXPECT_EQ(Score(), score);
}

TEST_F(BlockerTest, ARockOrJewelLosesItsIceToAGroupAndOnlyAHitRemovesIt) {
    for (char code : {'R', 'j'}) {
        SCOPED_TRACE(code);
        ASSERT_NE(Draw({std::string(1, code) + "11",  //
                        "2233"}),
                  nullptr);
        const int key = code == 'R' ? 60 : 78;
        TapAndSettle(1, 1);  // the reds beside it
        EXPECT_EQ(board()->GetCandy(0, 1)->GetIceCount(), 0);
        TapAndSettle(0, 0);  // the greens below it
        EXPECT_EQ(Kind(0, code == 'R' ? 0 : 1), key) << "a group never removes it";
        Hit(0, code == 'R' ? 0 : 1);
        EXPECT_EQ(Removed(key), 1);
    }
}

TEST_F(BlockerTest, ColourGatedBlockersIgnoreOtherColours) {
    struct Case {
        char code;
        int key;
        int hitsByGreen;  // state changes from the green group beside it
    };
    // A red carrot and a red ball ignore the greens; an uncoloured ball goes.
    for (const Case& c : {Case{'c', 193, 0}, Case{'v', 133, 0}, Case{'V', 130, 1}}) {
        SCOPED_TRACE(c.code);
        ASSERT_NE(Draw({std::string(1, c.code) + "1",  //
                        "11"}),
                  nullptr);
        TapAndSettle(0, 0);
        EXPECT_EQ(Kind(0, 0) == 0, c.hitsByGreen == 1);
        if (c.hitsByGreen) {
            EXPECT_EQ(Removed(130), 1);
        }
    }
}

TEST_F(BlockerTest, ACarrotComesOutForItsColourThenAnyGroupRemovesIt) {
    ASSERT_NE(Draw({"c11.",  //
                    "c33.",  //
                    "2222"}),
              nullptr);
    TapAndSettle(1, 2);  // greens beside the upper (red) carrot
    EXPECT_EQ(Level(0, 2), 0) << "still in its pot";
    TapAndSettle(1, 1);  // reds beside the lower one
    EXPECT_EQ(Level(0, 1), 1) << "out of its pot";
    TapAndSettle(0, 0);  // purples under it
    EXPECT_EQ(Removed(193), 1);
    EXPECT_EQ(Code(0, 0), 193) << "the upper carrot fell to the bottom";
}

TEST_F(BlockerTest, BambooTakesItsSegmentsAndPiecesFallThroughIt) {
    ASSERT_NE(Draw({"12",  //
                    "kx",  //
                    "33"}),
              nullptr);
    EXPECT_EQ(Level(0, 1), 3);
    EXPECT_EQ(Level(1, 1), 1) << "x reads as 1";
    Hit(1, 0);  // the piece under the bamboo
    EXPECT_EQ(Kind(1, 0), 112) << "fell through the bamboo";
    Hit(1, 1);
    EXPECT_EQ(Removed(80), 1);
    Hit(0, 1);
    Hit(0, 1);
    EXPECT_EQ(Level(0, 1), 1);
    Hit(0, 1);
    EXPECT_EQ(Removed(80), 2);
}

TEST_F(BlockerTest, ACornTakesThreeHitsWithItsSounds) {
    engine::Trace::CaptureForTests(true);
    ASSERT_NE(Draw({"n1"}), nullptr);
    // The sound manager makes its sources in its first frame.
    SoundManager::GetInstance();
    Frame();
    engine::Trace::TakeCaptured();
    for (int i = 0; i < 3; ++i)
        Hit(0, 0);
    std::vector<std::string> sounds;
    for (const nlohmann::json& event : engine::Trace::TakeCaptured()) {
        if (event["ev"] != "sound") continue;
        const std::string name = event["name"];
        if (name.rfind("sound_block_corn", 0) == 0) sounds.push_back(name);
    }
    EXPECT_EQ(sounds, (std::vector<std::string>{"sound_block_corn_dmg2", "sound_block_corn_dmg1",
                                                "sound_block_corn_del"}));
    EXPECT_EQ(Removed(77), 1);
    engine::Trace::CaptureForTests(false);
}

TEST_F(BlockerTest, AFlowerBloomsAtItsThirdHitAndReleasesThreeUncountedButterflies) {
    // Pieces enough for the butterflies to hit and moves still left after them.
    ASSERT_NE(Draw({"2222", "2222", "f122"}), nullptr);
    Hit(0, 0);
    Hit(0, 0);
    EXPECT_EQ(Level(0, 0), 2);
    const int total = Total();
    engine::Trace::CaptureForTests(true);
    Hit(0, 0);
    int flights = 0;
    for (const nlohmann::json& event : engine::Trace::TakeCaptured())
        if (event["ev"] == "stage.butterfly") ++flights;
    engine::Trace::CaptureForTests(false);
    EXPECT_EQ(flights, 3) << "three butterflies fly off, one after the other";
    EXPECT_EQ(Removed(85), 1);
    EXPECT_EQ(Removed(62), 0) << "the butterflies themselves are never counted";
    // The flower counted, three butterflies recorded as added, and what they hit counted.
    EXPECT_GE(Total(), total + 1 - 3);
    ASSERT_NE(SumBlockRuleManager::GetInstance(), nullptr);
    EXPECT_FALSE(SumBlockRuleManager::GetInstance()->IsPlayingButterfly()) << "every butterfly has landed";
}

// A blocker's ice layer is drawn by the ice overlay taken from its pool under the piece, one
// order above it, until the layer breaks.
TEST_F(BlockerTest, AnIcedBlockerDrawsItsIceWithTheOverlayUntilTheLayerBreaks) {
    ASSERT_NE(Draw({"R1"}), nullptr);
    Candy* rock = board()->GetCandy(0, 0);
    ASSERT_NE(rock, nullptr);
    IceSpineComponent* ice = rock->GetIceSpine();
    ASSERT_NE(ice, nullptr) << "the overlay is taken from its pool";
    EXPECT_EQ(ice->gameObject()->parent(), rock->gameObject());
    EXPECT_TRUE(ice->IsShown());
    EXPECT_EQ(ice->GetSortingOrder(), rock->GetSortOrder() + 1);
    Hit(0, 0);
    EXPECT_EQ(rock->GetIceCount(), 0);
    EXPECT_FALSE(ice->IsShown());
}

TEST_F(BlockerTest, AnUnlitPumpkinIgnoresGroupsAndAHitLightsIt) {
    ASSERT_NE(Draw({"p33.",  //
                    "2222"}),
              nullptr);
    TapAndSettle(1, 1);  // reds beside it
    EXPECT_EQ(Level(0, 1), 0) << "unlit: the group passed it by";
    Hit(0, 1);
    EXPECT_EQ(Level(0, 1), 1);
    TapAndSettle(0, 0);  // purples under it
    EXPECT_EQ(Removed(88), 1);
}

TEST_F(BlockerTest, AWindmillIsHitOncePerGroupAndGoesAtItsSecondHit) {
    ASSERT_NE(Draw({"11",  //
                    "w1"}),
              nullptr);
    TapAndSettle(0, 1);  // three reds, two of them touching it
    EXPECT_EQ(Level(0, 0), 1);
    auto* windmill = dynamic_cast<WindmillCandy*>(board()->GetCandy(0, 0));
    ASSERT_NE(windmill, nullptr);
    for (int frame = 0; frame < 120; ++frame)
        Frame();
    EXPECT_FLOAT_EQ(windmill->GetAnimationTimeScale(), 0.25f) << "spun down";
    Hit(0, 0);
    EXPECT_EQ(Removed(66), 1);
}

}  // namespace
