#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HandMadeStage.h"
#include "SpecialRunSupport.h"
#include "board/IngameMidNode.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "devtools/StageRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "fx/GainScoreLabel.h"
#include "ingame_ui/IngameDepthManager.h"
#include "pieces/Candy.h"
#include "ui/UIDimmedArea.h"
#include "ui/UIManager.h"

// The bonus scoring after a win on hand-made stages: the board of a stage without limit and
// refill cleared group by group, the exact pay-out of a held touch, and the score labels.

namespace {

using handmade::Stage;
using specialrun::Drawn;
using specialrun::Events;
using specialrun::Play;
using specialrun::SpecialPieceRun;

// Whether two plain candies of one colour touch on the current board.
bool HasPlainPair() {
    const PhaseState* board = StageManager::GetInstance()->GetCurPhaseState();
    for (int row = 0; row < board->GetCandyRowCount(); ++row)
        for (int column = board->GetEnableColumnCount(); column < board->GetEnableColumnMaxCount();
             ++column) {
            const Candy* candy = board->GetCandy(row, column);
            if (!candy || candy->GetCandyType() != CandyType::CandyType_Color) continue;
            for (const auto& [dr, dc] : {std::pair{1, 0}, std::pair{0, 1}}) {
                const Candy* next = board->GetCandy(row + dr, column + dc);
                if (next && next->GetCandyType() == CandyType::CandyType_Color &&
                    next->GetColorType() == candy->GetColorType())
                    return true;
            }
        }
    return false;
}

// Without a limit and without refill, the groups of two or more left after the win are cleared
// one per interval (0.25 s, not lowered) until none is left; no move is paid or converted.
TEST_F(SpecialPieceRun, NoLimitAndNoRefillClearTheGroupsLeftOnePerInterval) {
    Stage stage = Drawn({"g g b o", "b y y o", "p o b b", "r r p g"}, 2, "");
    stage.goal = {{113, 2}};
    stage.moves = 0;
    const handmade::StageFile file({stage});
    ASSERT_TRUE(file.packed());
    const auto runner = Play(file, 0);
    StageManager& manager = *StageManager::GetInstance();
    ASSERT_TRUE(runner->PressCell(0, 0));
    // The frames at which the scoring cleared a group (its pieces go in one frame).
    std::vector<int> removals;
    int removed = 0;
    for (int frame = 0; frame < 1500 && !runner->IsFinished(); ++frame) {
        runner->RunUntilFrame(runner->frames() + 1);
        const StageState& state = manager.GetStageState();
        const int now = state.GetRemovedCandyCount() + state.GetRemovedCandyUnCount();
        if (now != removed && manager.GetGameState() == StageManager::GameState::ScoringRemove)
            removals.push_back(static_cast<int>(runner->frames()));
        removed = now;
    }
    const nlohmann::json result = runner->Result();
    EXPECT_TRUE(result["finished"].get<bool>()) << result.dump();
    EXPECT_EQ(result["bonus"]["states"], nlohmann::json({12, 14, 16, 18, 19})) << result.dump();
    EXPECT_EQ(result["bonus"]["converted"], 0);
    EXPECT_EQ(result["bonus"]["paidMoves"], 0);
    EXPECT_FALSE(HasPlainPair()) << runner->Board().dump();
    ASSERT_GE(removals.size(), 2u) << "more than one group was left";
    for (size_t i = 1; i < removals.size(); ++i)
        EXPECT_GE(removals[i] - removals[i - 1], 13) << "at most one group per 0.25 s";
}

// With a time limit each conversion and each payout gives up one second, as a move would: the
// seconds left after the win all turn into points (1000 each) and the scoring ends by itself.
TEST_F(SpecialPieceRun, ATimeLimitPaysEachSecondLeftOnce) {
    Stage stage = Drawn({"g b g b", "b g b g", "g b g b", "r r g b"}, 2, "");
    stage.goal = {{113, 2}};
    stage.seconds = 30;
    const handmade::StageFile file({stage});
    ASSERT_TRUE(file.packed());
    const auto runner = Play(file, 0);
    runner->Tap(0, 0);
    const nlohmann::json result = runner->Result();
    ASSERT_TRUE(result["finished"].get<bool>()) << result.dump();
    const int converted = result["bonus"]["converted"].get<int>();
    const int paid = result["bonus"]["paidMoves"].get<int>();
    EXPECT_GT(converted, 0) << result.dump();
    EXPECT_GT(paid, 0) << "more seconds than candies " << result.dump();
    EXPECT_LT(converted + paid, 30);
    EXPECT_GE(result["bonus"]["points"].get<int>(), 1000 * (converted + paid));
    StageManager& manager = *StageManager::GetInstance();
    EXPECT_EQ(manager.GetStageInfo().GetLimitInfo()->GetRemain(&manager), 0) << "every second left was used";
}

// A finish-convert kind without a change effect (the butterfly) ends its trail right after the
// replacement: every move left becomes a butterfly, they go off, and the scoring ends.
TEST_F(SpecialPieceRun, AConvertKindWithoutAChangeEffectEndsItsTrail) {
    Stage stage = Drawn({"g b g b", "b g b g", "g b g b", "r r g b"}, 2, "");
    stage.goal = {{113, 2}};
    stage.moves = 5;
    const handmade::StageFile file(
        {stage}, {}, {{{"name", "finish_convert"}, {"rows", {{{"candyType", 62}, {"weight", 1}}}}}});
    ASSERT_TRUE(file.packed());
    const auto runner = Play(file, 0);
    engine::Trace::TakeCaptured();
    runner->Tap(0, 0);
    const nlohmann::json result = runner->Result();
    EXPECT_FALSE(runner->timedOut()) << runner->Busy().dump();
    ASSERT_TRUE(result["finished"].get<bool>()) << result.dump();
    EXPECT_EQ(result["bonus"]["converted"], 4);
    const auto trails = Events(engine::Trace::TakeCaptured(), "stage.trail");
    ASSERT_EQ(trails.size(), 4u);
    for (const auto& trail : trails)
        EXPECT_EQ(trail["kind"], 62);
}

// A touch held in ScoringConvert with 5 moves left and 3 trails sent pays (100 + 1000) x 5 + 100 x 3
// plus the pivots of the specials on the board, and ends the scoring at once. A piece a trail
// reached still counts as converted while it changes, not again as a special on the board.
TEST_F(SpecialPieceRun, AHeldTouchPaysTheMovesTheTrailsAndTheSpecialsAtOnce) {
    const std::string line = "g b g b g b g b g";
    const std::string other = "b g b g b g b g b";
    Stage stage = Drawn({line, other, "g b B b g b L b g", other, "r r g b g b g b g"});
    stage.goal = {{113, 2}};
    stage.moves = 9;
    const handmade::StageFile file({stage}, {{50, 70}, {62, 40}});
    ASSERT_TRUE(file.packed());
    // The third conversion comes 0.25 + 0.24 + 0.23 s into the scoring; the touch follows it.
    const auto runner = Play(file, 0, 1, 40);
    engine::Trace::TakeCaptured();
    runner->Tap(0, 0);
    const nlohmann::json result = runner->Result();
    ASSERT_TRUE(result["finished"].get<bool>()) << result.dump();
    ASSERT_TRUE(result["bonus"]["skipped"].get<bool>());
    const auto events = engine::Trace::TakeCaptured();
    int skipFrame = -1;
    int skipPoints = -1;
    int endFrame = -1;
    for (const auto& event : Events(events, "stage.bonus")) {
        if (event.contains("skip")) {
            skipFrame = event["f"];
            skipPoints = event["skip"];
            EXPECT_EQ(event["remain"], 5);
            EXPECT_EQ(event["converted"], 3);
        } else if (skipFrame >= 0 && endFrame < 0) {
            EXPECT_EQ(event["state"], "GameEnding");
            endFrame = event["f"];
        }
    }
    ASSERT_GE(skipFrame, 0);
    int trailsSent = 0;
    for (const auto& event : Events(events, "fx"))
        if (event["name"] == "substitution_trail" && event["f"].get<int>() <= skipFrame) ++trailsSent;
    EXPECT_EQ(trailsSent, 3);
    EXPECT_EQ(skipPoints, (100 + 1000) * 5 + 100 * 3 + 70 + 40);
    EXPECT_EQ(endFrame, skipFrame) << "the scoring ends at once";
    EXPECT_EQ(result["turns"], 9) << "the moves left are used up";
    EXPECT_EQ(result["bonus"]["converted"], 3);
    EXPECT_EQ(result["bonus"]["points"], 3 * 1000 + skipPoints);
}

// The score label shows the points with thousands separators at a scale by their size: below
// 400 1.0, to 699 1.05, to 2000 1.1, to 2700 1.2, above 1.3 (shown at half that).
TEST_F(SpecialPieceRun, ScoreLabelsGrowWithThePoints) {
    const handmade::StageFile file({Drawn({"g b g", "b g b", "r r g"})});
    ASSERT_TRUE(file.packed());
    const auto runner = Play(file, 0);
    StageManager& manager = *StageManager::GetInstance();
    engine::GameObject* container = manager.GetCurMidNode()->gameObject();
    struct Case {
        int points;
        const char* text;
        float scale;
    };
    const std::vector<Case> cases{{399, "399", 1.0f},    {400, "400", 1.05f},   {699, "699", 1.05f},
                                  {700, "700", 1.1f},    {2000, "2,000", 1.1f}, {2001, "2,001", 1.2f},
                                  {2500, "2,500", 1.2f}, {2700, "2,700", 1.2f}, {2701, "2,701", 1.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        const int before = manager.GetStageState().GetScore();
        manager.AddScore(c.points, {0.0f, 0.0f, 0.0f}, GainScoreLabel::ScoreType_Normal, false);
        EXPECT_EQ(manager.GetStageState().GetScore(), before + c.points);
        GainScoreLabel* shown = nullptr;
        for (GainScoreLabel* label : container->GetComponentsInChildren<GainScoreLabel>())
            if (label->labels().at(0)->text() == c.text) shown = label;
        ASSERT_NE(shown, nullptr) << "a label on the phase's container";
        // Past its pop the label rests at its scale.
        runner->RunUntilFrame(runner->frames() + 12);
        EXPECT_FLOAT_EQ(shown->gameObject()->localScale().x, c.scale * 0.5f);
        runner->RunUntilFrame(runner->frames() + 60);
        EXPECT_FALSE(shown->gameObject()->activeSelf()) << "back in the pool after its show";
    }
}

// The moves left fly over the board: the skip banner's backdrop is hidden as the scoring starts,
// and each trail is drawn one above the move counter's panel.
TEST_F(SpecialPieceRun, TheMovesLeftFlyAboveTheMoveCounterWithoutTheBackdrop) {
    Stage stage = Drawn({"g b g b", "b g b g", "g b g b", "r r g b"});
    stage.goal = {{113, 2}};
    stage.moves = 5;
    const handmade::StageFile file({stage});
    ASSERT_TRUE(file.packed());
    const auto runner = Play(file, 0);
    engine::Trace::TakeCaptured();
    StageManager& manager = *StageManager::GetInstance();
    ASSERT_TRUE(runner->PressCell(0, 0));
    bool backdropSeen = false;
    for (int frame = 0; frame < 600 && manager.GetGameState() != StageManager::GameState::ScoringActivate;
         ++frame) {
        runner->RunUntilFrame(runner->frames() + 1);
        const UIDimmedArea* area = UIManager::GetInstance()->GetDimmedArea();
        if (manager.GetGameState() == StageManager::GameState::ScoringConvert && area)
            backdropSeen = backdropSeen || area->gameObject()->activeSelf();
    }
    ASSERT_EQ(manager.GetGameState(), StageManager::GameState::ScoringActivate);
    EXPECT_FALSE(backdropSeen);
    const IngameDepthManager* depths = IngameDepthManager::GetInstance();
    ASSERT_TRUE(depths && depths->limitNode());
    int trails = 0;
    for (const auto& event : Events(engine::Trace::TakeCaptured(), "fx")) {
        if (event["name"] != "substitution_trail") continue;
        ++trails;
        EXPECT_EQ(event["order"], depths->limitNode()->sortingOrder + 1);
    }
    EXPECT_GT(trails, 0);
}

// A held touch ends the bonus scoring with one score: specials still acting when the finish report
// goes (here the ones left on the board, set off after it as a late flight or chain would be) add
// nothing to the score the result popup shows.
TEST_F(SpecialPieceRun, ASkippedScoringShowsTheScoreItReported) {
    Stage stage = Drawn({"g b g b", "b g b g", "H V B L", "r r H V"});
    stage.goal = {{113, 2}};
    stage.moves = 2;
    const handmade::StageFile file({stage});
    ASSERT_TRUE(file.packed());
    const auto runner = Play(file, 0, 1, 1);
    engine::Trace::TakeCaptured();
    ASSERT_TRUE(runner->PressCell(0, 0));
    for (int frame = 0; frame < 3000 && !runner->IsFinished(); ++frame)
        runner->RunUntilFrame(runner->frames() + 1);
    ASSERT_TRUE(runner->IsFinished());
    int reported = -1;
    for (const auto& event : Events(engine::Trace::TakeCaptured(), "stage.finish"))
        reported = event["score"].get<int>();
    ASSERT_GT(reported, 0);
    StageManager& manager = *StageManager::GetInstance();
    const PhaseState* board = manager.GetCurPhaseState();
    int fired = 0;
    for (int row = 0; row < board->GetCandyRowCount(); ++row)
        for (int column = 0; column < board->GetCandyColumnCount(); ++column)
            if (Candy* candy = board->GetCandy(row, column); candy && candy->IsActivateChain() && fired < 2)
                fired += manager.ActivateCandy(candy, false, -1) ? 1 : 0;
    ASSERT_GT(fired, 0) << "specials left to act after the report";
    runner->RunUntilFrame(runner->frames() + 200);
    EXPECT_EQ(manager.GetStageState().GetScore(), reported);
}

}  // namespace
