// Colour monsters and dice: the jack's dive, the eater's life, the slime's paint and the dice.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Trace.h"
#include "missions/DiceFinishInfo.h"
#include "pieces/ColorCandy.h"
#include "pieces/DarkDiceCandy.h"
#include "pieces/EaterCandy.h"
#include "pieces/IngameCandyNumberImage.h"
#include "pieces/JackCandy.h"
#include "pieces/SlimeCandy.h"
#include "tests/pieces/BlockerBoardTest.h"

namespace {

using blockers::Entry;

// Only the life count differs from the plain entry, so one code can be drawn at several strengths:
// E, e and X below are all 1023, with lives 10, 3 and 120.
GenerateWeight Life(int key, int life) {
    GenerateWeight entry = Entry(key);
    entry.lifeCount = life;
    return entry;
}

// For the dice the last digit of the code is the face shown: 170 is blank, 173 shows three, and
// 182 and 183 are the dark two and the dark three.
const liveboard::CodeTable kCodes = {{'J', Entry(1013)},     {'E', Life(1023, 10)}, {'e', Life(1023, 3)},
                                     {'X', Life(1023, 120)}, {'s', Entry(166)},     {'d', Entry(173)},
                                     {'D', Entry(183)},      {'k', Entry(184)},     {'b', Entry(170)},
                                     {'t', Entry(182)}};

// The frames at which the named trace events came, in order.
std::vector<nlohmann::json> EventsNamed(const std::vector<nlohmann::json>& events, const std::string& name) {
    std::vector<nlohmann::json> found;
    // An event without an "ev" field reads as an empty string and is skipped. No match gives an
    // empty vector, so the tests check the size before they index it.
    for (const nlohmann::json& event : events)
        if (event.value("ev", "") == name) found.push_back(event);
    return found;
}

// Boards are drawn top line first. A cell is then named by its row, counted from the left along a
// line, and its column, counted upwards from the bottom line. In a board of five lines a piece
// that opens the first line is therefore at (0, 4).
class MonsterTest : public blockers::BlockerBoardTest {
protected:
    // The default goal of a million points is far above what these few moves score, so a board is
    // not won while a test is still reading it.
    PhaseState* Draw(const std::vector<std::string>& lines,
                     std::unique_ptr<FinishInfo> goal = mechanics::ScoreGoal(1000000)) {
        return BlockerBoardTest::Draw(lines, kCodes, std::move(goal));
    }
    // Drawn exactly, without the helper's extra rows.
    PhaseState* DrawExactly(const std::vector<std::string>& lines,
                            std::unique_ptr<FinishInfo> goal = mechanics::ScoreGoal(1000000)) {
        // The drawn lines are the full height here, so a test can name the exact start and landing
        // of a dive, and "the top row" is the first line drawn.
        return PlayWith(liveboard::DrawnGenerator(blockers::kNoRefill, lines, {111}, kCodes),
                        mechanics::MoveLimit(30), std::move(goal));
    }
    // Gives null both for an empty cell and for a piece of another class, so a caller that is not
    // sure of the piece must check before using it.
    template <class T>
    T* At(int row, int column) {
        return dynamic_cast<T*>(board()->GetCandy(row, column));
    }
    // The total runs over the whole stage, so a test reads it before acting and compares the
    // difference.
    int Uncounted() { return manager->GetStageState().GetRemovedCandyUnCount(); }
};

// Nine lines put the jack at height 8. It ends at height 0 in place of the candy there, while the
// seven candies at heights 1 to 7 stay on the board and play their drop animation.
TEST_F(MonsterTest, AJackDivesToTheWindowBottomCrushingTheCandyThere) {
    // A red column beside it keeps a move on the board.
    std::vector<std::string> lines = {"J23"};
    // Even heights read 123 and odd ones 213, so the two left rows alternate and form no group
    // along the jack's way.
    for (int column = 7; column >= 0; --column)
        lines.push_back(column % 2 == 0 ? "123" : "213");
    ASSERT_NE(DrawExactly(lines), nullptr);
    // The landing is checked at height 0 below, which holds only while this count is 0.
    ASSERT_EQ(board()->GetEnableColumnCount(), 0);
    const int uncounted = Uncounted();
    manager->ActivateCandy(board()->GetCandy(0, 8), false, -1);
    Settle();
    EXPECT_EQ(Code(0, 0), 1013);
    EXPECT_EQ(Uncounted(), uncounted + 1) << "the candy under it went uncounted";
    for (int column = 1; column <= 7; ++column) {
        // A cell left empty, or filled by something other than a colour candy, fails here before
        // the animation is read.
        auto* passed = At<ColorCandy>(0, column);
        ASSERT_NE(passed, nullptr) << column;
        EXPECT_EQ(passed->GetReactionAnimation(), "block_drop") << column;
    }
}

// In both boards one plain candy stands between the jack and the F: heights 3, 2 and 1 in the
// first, 2, 1 and 0 in the second. The nearest free landing is a single cell down, which is too
// short for a dive.
TEST_F(MonsterTest, AJackStaysAboveABlockerOrALandingOneCellDown) {
    ASSERT_NE(DrawExactly({"J23", "123", "F13", "213"}), nullptr);  // blocker right below
    manager->ActivateCandy(board()->GetCandy(0, 3), false, -1);
    Settle();
    EXPECT_EQ(Code(0, 3), 1013);

    ASSERT_NE(DrawExactly({"J23", "123", "F13"}), nullptr);  // the landing would be one cell down
    manager->ActivateCandy(board()->GetCandy(0, 2), false, -1);
    Settle();
    EXPECT_EQ(Code(0, 2), 1013);
    // The candy under the jack is still there, so a refused dive crushes nothing.
    EXPECT_EQ(Code(0, 1), 111);
}

// The three eaters share code 1023: life 10 at (0, 0), life 120 at (1, 0) and life 3 at (1, 1).
// Life is kept in full while the number drawn stops at 99.
TEST_F(MonsterTest, AnEaterLosesLifeAndLeavesCountedAtZero) {
    ASSERT_NE(Draw({"212", "1e2", "EX1"}), nullptr);
    auto* eater = At<EaterCandy>(0, 0);
    ASSERT_NE(eater, nullptr);
    EXPECT_EQ(eater->GetLifeCount(), 10);
    ASSERT_NE(At<EaterCandy>(1, 0)->GetNumberImage(), nullptr);
    EXPECT_EQ(At<EaterCandy>(1, 0)->GetNumberImage()->GetShownNumber(), 99) << "life 120 shows 99";

    // The extra data has to be set before the activation that uses it. Its second number is the
    // damage: 10 - 3 leaves 7.
    eater->SetExtraData("1|3");
    eater->ActivateCandy(nullptr);
    EXPECT_EQ(eater->GetLifeCount(), 7);
    EXPECT_EQ(eater->GetTrackAnimation(2), "damage");
    // The board counts as busy while the damage animation plays, so the same call is made again
    // after settling to see that the state was released.
    EXPECT_TRUE(manager->IsActivityCandys());
    Settle();
    EXPECT_FALSE(manager->IsActivityCandys()) << "the damage ended";

    // A special's hit takes 3: the eater of life 3 goes.
    Hit(1, 1);
    int frames = 0;
    // Steps one frame at a time until the board is idle and no fake candy is left in flight. The
    // cap of 200 turns a piece that never finishes into a failure and not a hang.
    while ((!RunUntilIdle(1) || manager->IsFakeCandy()) && frames < 200)
        ++frames;
    EXPECT_LT(frames, 200);
    // The eater is drawn as 1023 but its removal is counted under 1020, so a goal for eaters has
    // to look at that code.
    EXPECT_EQ(Removed(1020), 1);
    EXPECT_NE(Code(1, 1), 1023);
}

// The steps of a turn are called by hand here: the activation leaves the slime waiting, the spit
// call gives it a colour and a number of drops, and the end of the eating animation picks the
// targets. The order matters, since the targets are read straight after that last call.
TEST_F(MonsterTest, ABlueSlimeThatAteGreenPaintsTheGreenCandyAndOneRed) {
    ASSERT_NE(DrawExactly({"s1333"}), nullptr);
    auto* slime = At<SlimeCandy>(0, 0);
    ASSERT_NE(slime, nullptr);
    slime->ActivateCandy(nullptr);
    EXPECT_TRUE(slime->IsWatingAction());
    slime->AdvancedSpitSlimeColor(ColorType::ColorType_Green, 2, nullptr);
    slime->AfterSlimeEatAnimation(slime);
    const std::vector<CandyMatrix>& painted = slime->GetLastPainted();
    ASSERT_EQ(painted.size(), 2u);
    EXPECT_EQ(painted[0].row, 1) << "the eaten colour first";
    // The second target is one of the three equal candies at rows 2 to 4. Which one is left open,
    // so the later check uses the recorded row.
    EXPECT_GE(painted[1].row, 2);
    for (int frame = 0; frame < 200 && slime->GetPaintsInFlight() > 0; ++frame)
        Frame();  // the drops fly (the board may then have no move left)
    Frame();      // and the candies they hit change colour
    EXPECT_EQ(Code(1, 0), 116);
    EXPECT_EQ(Code(painted[1].row, 0), 116);
    EXPECT_FALSE(slime->IsPlayingAnimation());
}

// The colour passed in stands for a face: red means three, which removes the dark three (183) and
// leaves 184 alone.
TEST_F(MonsterTest, ADarkDieLeavesOnlyWhenToldItsOwnFace) {
    ASSERT_NE(Draw({"121", "Dk2"}), nullptr);
    At<DarkDiceCandy>(1, 0)->ConvertForcedColor(ColorType::ColorType_Red, 0.0f);
    Settle();
    EXPECT_EQ(Code(1, 0), 184) << "another face does nothing";
    At<DarkDiceCandy>(0, 0)->ConvertForcedColor(ColorType::ColorType_Red, 0.0f);
    Settle();
    EXPECT_NE(Code(0, 0), 183);
    EXPECT_EQ(manager->GetStageState().GetRemovedCandyCount(static_cast<CandyType>(183)), 1);
}

// Both dice are 173 and so already show the three that the goal asks for. The goal is met by the
// state of the board, without a move.
TEST_F(MonsterTest, DiceAreFixedAndADiceGoalTheyAllShowIsMetAtTheFirstCheck) {
    auto goal = std::make_unique<DiceFinishInfo>();
    goal->_diceNum = 3;
    ASSERT_NE(Draw({"1d1", "d21"}, std::move(goal)), nullptr);
    EXPECT_TRUE(board()->GetCandy(0, 0)->IsFixed());
    EXPECT_TRUE(board()->GetCandy(0, 0)->IsPassable());
    EXPECT_EQ(manager->GetStageState().GetTotalDiceCount(), 2);
    manager->CheckFinishInfo();
    EXPECT_EQ(manager->GetReservedFinishGame(), ReservedFinishType::FinishSuccessed);
}

// A dive needs more than one cell to fall. From height 4 the jack lands at 0 whether a group
// beside it or a direct hit sets it off; from height 1 the landing is one cell away, so it jumps
// in place.
TEST_F(MonsterTest, AGroupBesideAJackOrAHitOnItSetsOffItsDiveAndWithoutRoomItJumps) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool hit;  // a special's hit on the jack instead of the tap beside it
        int jackColumn;
        int landing;  // -1: no dive, the jack jumps where it stands
    };
    const std::vector<std::string> tall = {"J22", "144", "355", "144", "355"};
    for (const Case& c : {Case{"group beside", tall, false, 4, 0}, Case{"hit", tall, true, 4, 0},
                          Case{"one cell above the bottom", {"344", "J22", "355"}, false, 1, -1}}) {
        ASSERT_NE(DrawExactly(c.lines), nullptr) << c.name;
        // Capture starts after the board is built, so the lists hold just what the move or the hit
        // caused.
        engine::Trace::CaptureForTests(true);
        if (c.hit) {
            Hit(0, c.jackColumn);
        } else {
            // Taps the pair of 2s that starts in the cell right beside the jack.
            Move(1, c.jackColumn);
        }
        const std::vector<nlohmann::json> events = engine::Trace::TakeCaptured();
        engine::Trace::CaptureForTests(false);
        const std::vector<nlohmann::json> dives = EventsNamed(events, "monster.jack.dive");
        const std::vector<nlohmann::json> jumps = EventsNamed(events, "monster.jack.jump");
        if (c.landing < 0) {
            EXPECT_TRUE(dives.empty()) << c.name;
            EXPECT_EQ(jumps.size(), 1u) << c.name;
            EXPECT_EQ(Code(0, c.jackColumn), 1013) << c.name;
            continue;
        }
        ASSERT_EQ(dives.size(), 1u) << c.name;
        EXPECT_EQ(dives[0]["from"], c.jackColumn) << c.name;
        EXPECT_EQ(dives[0]["to"], c.landing) << c.name;
        EXPECT_TRUE(jumps.empty()) << c.name;
        EXPECT_EQ(Code(0, c.landing), 1013) << c.name;
    }
}

TEST_F(MonsterTest, ASlimeEatsFromAGroupBesideItAndSpitsAsManyDropsThatPaintWhereTheyLand) {
    // The slime (blue) touches one member of the yellow pair: it eats and will spit one drop.
    ASSERT_NE(DrawExactly({"s22", "144", "133", "155"}), nullptr);
    auto* slime = At<SlimeCandy>(0, 3);
    ASSERT_NE(slime, nullptr);
    engine::Trace::CaptureForTests(true);
    Move(1, 3);
    const std::vector<nlohmann::json> events = engine::Trace::TakeCaptured();
    engine::Trace::CaptureForTests(false);
    const std::vector<nlohmann::json> eats = EventsNamed(events, "monster.slime.eat");
    const std::vector<nlohmann::json> spits = EventsNamed(events, "monster.slime.spit");
    const std::vector<nlohmann::json> paints = EventsNamed(events, "monster.slime.paint");
    ASSERT_EQ(eats.size(), 1u);
    EXPECT_EQ(eats[0]["color"], 2);
    EXPECT_EQ(eats[0]["spit"], 1);
    ASSERT_EQ(spits.size(), 1u);
    ASSERT_EQ(paints.size(), 1u);
    // It chews first (the settle waits), then throws; the candy turns as the drop lands.
    EXPECT_GT(spits[0]["f"].get<int64_t>(), eats[0]["f"].get<int64_t>());
    EXPECT_GT(paints[0]["f"].get<int64_t>(), spits[0]["f"].get<int64_t>());
    EXPECT_EQ(paints[0]["row"], spits[0]["row"]);
    // The cell is taken from the paint event itself, as the target is chosen during play and is
    // not known beforehand.
    EXPECT_EQ(Code(paints[0]["row"], paints[0]["column"]), 116);
    EXPECT_FALSE(slime->IsWatingAction());
    EXPECT_FALSE(slime->IsPlayingAnimation());
    EXPECT_FALSE(manager->IsActivityCandys());
}

TEST_F(MonsterTest, AGroupTurnsTheDiceBesideItToItsSizeAndTakesADarkDieShowingIt) {
    // A green group of three beside a blank die, a dark three and a dark two.
    ASSERT_NE(DrawExactly({"b22t3", "D2153"}), nullptr);
    engine::Trace::CaptureForTests(true);
    Move(1, 1);
    const std::vector<nlohmann::json> faces = EventsNamed(engine::Trace::TakeCaptured(), "monster.die.face");
    engine::Trace::CaptureForTests(false);
    // A die reports the face it was told even if it does not change: the blank die, the dark two
    // and the dark three give one event each, all with face 3.
    ASSERT_EQ(faces.size(), 3u);
    for (const nlohmann::json& face : faces)
        EXPECT_EQ(face["face"], 3);
    EXPECT_EQ(Code(0, 1), 173) << "the blank die shows three";
    EXPECT_EQ(Removed(183), 1) << "the dark three left, counted";
    EXPECT_NE(Code(0, 0), 183);
    EXPECT_EQ(Code(3, 1), 182) << "the dark two stays";
}

// The single move removes the pair of 4s in the bottom line, which neither touches the jack nor
// lies under it. The jack keeps its height, and whether that height is the top line decides the
// kind of failure.
TEST_F(MonsterTest, MovesRunningOutWithAJackInTheWindowsTopRowFailAsTheJacksWayOut) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        ReservedFinishType failure;
        int jackColumn;
    };
    for (const Case& c :
         {Case{"jack on top", {"J35", "135", "144"}, ReservedFinishType::FailedJackOver, 2},
          Case{"candy over it", {"135", "J35", "144"}, ReservedFinishType::FailedTurnOver, 1}}) {
        ASSERT_NE(PlayWith(liveboard::DrawnGenerator(blockers::kNoRefill, c.lines, {111}, kCodes),
                           mechanics::MoveLimit(1), mechanics::ScoreGoal(1000000)),
                  nullptr)
            << c.name;
        Tap(1, 0);
        // The comparison relies on the order of the game states: it waits until the ending state
        // or a later one, for at most 600 frames.
        for (int frame = 0; frame < 600 && manager->GetGameState() < StageManager::GameState::GameEnding;
             ++frame)
            Frame();
        EXPECT_EQ(manager->GetReservedFinishGame(), c.failure) << c.name;
        const CandyMatrix cause = manager->GetFailCauseCandyMatrix();
        if (c.failure == ReservedFinishType::FailedJackOver) {
            EXPECT_EQ(cause.row, 0) << c.name;
            EXPECT_EQ(cause.column, c.jackColumn) << c.name;
        } else {
            // A plain shortage of moves has no piece to blame, which is told by a column of -1.
            EXPECT_EQ(cause.column, -1) << c.name;
        }
    }
}

}  // namespace
