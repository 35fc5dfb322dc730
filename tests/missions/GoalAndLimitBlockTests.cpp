/*
 * These tests feed hand-built byte strings and JSON texts to the goal and limit readers and
 * compare what comes back. A block starts with a kind byte, which picks the class to create and
 * how many body bytes follow. The goal and limit round trips write a block, rewind the stream,
 * read it again and then repeat the trip through JSON. Reader position is checked next to the
 * values, because in a longer stream a block that takes one byte too many or too few would shift
 * whatever follows it.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "missions/DiceFinishInfo.h"
#include "missions/FinishInfo.h"
#include "missions/KillBossFinishInfo.h"
#include "missions/LimitInfo.h"
#include "missions/RemoveFinishInfo.h"
#include "missions/RemovePercentFinishInfo.h"
#include "missions/ScoreFinishInfo.h"
#include "missions/TimeLimitInfo.h"
#include "missions/TurnLimitInfo.h"

namespace {

// Values are given as 0 to 255 and keep their bit pattern in the cast, so 0xFF stays one byte of
// all ones even where char is signed. Appending to a std::string also keeps zero bytes, which a
// string literal read as a C string would end at.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// An unknown kind byte such as 6 or 255 is not an error: it gives a goal without condition and
// uses up just the kind byte. A null result is left for blocks that are cut short.
TEST(GoalBlockTest, KindByteChoosesTheGoalAndItsBodyWidth) {
    struct Case {
        int kindByte;
        Clear1Tag kind;
        size_t bodyBytes;
    };
    const Case cases[] = {
        {0, Clear1Tag::COMPLETE1_BLOCKPERCENT, 1}, {1, Clear1Tag::COMPLETE1_BLOCKCOUNT, 4},
        {2, Clear1Tag::COMPLETE1_SAMENUMBER, 1},   {3, Clear1Tag::COMPLETE1_KILLGUARDIAN, 0},
        {4, Clear1Tag::COMPLETE1_SCORE, 4},        {5, Clear1Tag::COMPLETE1_NONE, 0},
        {6, Clear1Tag::COMPLETE1_NONE, 0},         {255, Clear1Tag::COMPLETE1_NONE, 0},
    };
    for (const Case& c : cases) {
        // Eight zero bytes after the kind: enough for any body (four unselected targets).
        DataReader reader(Bytes({c.kindByte, 0, 0, 0, 0, 0, 0, 0, 0}));
        std::unique_ptr<FinishInfo> goal = FinishInfo::ReadFinishBlock(reader);
        ASSERT_NE(goal, nullptr) << "kind byte " << c.kindByte;
        EXPECT_EQ(goal->GetFinishType(), c.kind) << "kind byte " << c.kindByte;
        // The 1 is the kind byte itself. For the remove goal the body is four zero flags, one for
        // each unselected target, so the reader stops at 1 + 4 = 5 and leaves the other zeros
        // alone.
        EXPECT_EQ(reader.Position(), 1 + c.bodyBytes) << "kind byte " << c.kindByte;
    }
}

TEST(GoalBlockTest, RemoveGoalKeepsSelectedTargetsWithACountInFileOrder) {
    // Targets are stored in four slots. A selected slot takes five bytes: the flag, then key and
    // count as 16-bit values with the low byte first, so 0xFC, 3 is 0x03FC = 1020 and 0xFD, 0xFF
    // is -3 when read as signed. An unselected slot is the flag alone.
    DataReader reader(Bytes({
        1,                       // remove pieces
        1, 113, 0, 10, 0,        // red plain candies, 10
        0,                       // unselected: no key, no count
        1, 83, 0, 0, 0,          // bad blocks with count 0: not kept
        1, 0xFC, 3, 0xFD, 0xFF,  // key 1020, count -3: kept
        0x7F,                    // the next record's first byte
    }));
    std::unique_ptr<FinishInfo> goal = FinishInfo::ReadFinishBlock(reader);
    ASSERT_NE(goal, nullptr);
    const auto& targets = static_cast<RemoveFinishInfo&>(*goal).GetFinishRemoveCollectVec();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], (FinishRemoveCollect{true, 113, 10}));
    EXPECT_EQ(targets[1], (FinishRemoveCollect{true, 1020, -3}));
    // The block is 1 + 5 + 1 + 5 + 5 = 17 bytes of the 18 given. A slot that is dropped for its
    // count of 0 must still be read in full, or the last target would start at the wrong byte.
    EXPECT_EQ(reader.Position(), reader.Length() - 1);

    DataReader none(Bytes({1, 0, 0, 1, 5, 0, 0, 0, 0}));
    goal = FinishInfo::ReadFinishBlock(none);
    ASSERT_NE(goal, nullptr);
    EXPECT_TRUE(static_cast<RemoveFinishInfo&>(*goal).GetFinishRemoveCollectVec().empty())
        << "unselected targets and a count of 0 leave an empty list";
}

// Gives one goal of each kind, including the plain one without condition, for the round trip and
// cut tests. The remove goal fills three of the four slots, so writing it also covers the empty
// slot that the reader expects. A new goal kind belongs here to be covered by both tests.
std::vector<std::unique_ptr<FinishInfo>> SampleGoals() {
    std::vector<std::unique_ptr<FinishInfo>> goals;
    auto percent = std::make_unique<RemovePercentFinishInfo>();
    percent->_removePercent = 70;
    goals.push_back(std::move(percent));
    auto remove = std::make_unique<RemoveFinishInfo>();
    remove->_finishRemoveCollectVec = {{true, 113, 20}, {true, 4, 12}, {true, 1020, 3}};
    goals.push_back(std::move(remove));
    auto dice = std::make_unique<DiceFinishInfo>();
    dice->_diceNum = 4;
    goals.push_back(std::move(dice));
    goals.push_back(std::make_unique<KillBossFinishInfo>());
    auto score = std::make_unique<ScoreFinishInfo>();
    score->goalScore = 123456;
    goals.push_back(std::move(score));
    goals.push_back(std::make_unique<FinishInfo>());
    return goals;
}

TEST(GoalBlockTest, EveryGoalWrittenThenReadGivesTheSameGoal) {
    for (const auto& goal : SampleGoals()) {
        DataReader stream;
        goal->WriteFinishBlock(stream);
        // Writing and reading share one position, so the stream has to go back to the kind byte
        // before the read.
        stream.SetPosition(0);
        std::unique_ptr<FinishInfo> read = FinishInfo::ReadFinishBlock(stream);
        ASSERT_NE(read, nullptr) << goal->ToJson().dump();
        // The goals are compared through their JSON because the loop sees them as plain FinishInfo
        // pointers, and the JSON carries the kind as well as the values.
        EXPECT_EQ(read->ToJson(), goal->ToJson());
        EXPECT_EQ(stream.Position(), stream.Length()) << goal->ToJson().dump();

        std::unique_ptr<FinishInfo> fromJson = FinishInfo::FromJson(goal->ToJson());
        ASSERT_NE(fromJson, nullptr);
        EXPECT_EQ(fromJson->ToJson(), goal->ToJson());
    }
}

TEST(GoalBlockTest, CutBodiesAreRefused) {
    for (const auto& goal : SampleGoals()) {
        DataReader full;
        goal->WriteFinishBlock(full);
        // Starts at 0, so the empty stream is refused too. For goals without a body that is the
        // one possible cut, as their block is just the kind byte.
        for (size_t cut = 0; cut < full.Length(); ++cut) {
            DataReader prefix(full.GetBuffer().substr(0, cut));
            EXPECT_EQ(FinishInfo::ReadFinishBlock(prefix), nullptr)
                << goal->ToJson().dump() << " cut at " << cut;
        }
    }
}

TEST(GoalBlockTest, ReadableFormThatDoesNotFitTheBlockIsRefused) {
    // In order: 300 does not fit the one-byte percentage, the score is text, 40000 is above the
    // signed 16-bit limit of 32767, five targets exceed the four slots, and an array is not an
    // object. The key is spelled "taeget" in the readable form, and the accepted goal further down
    // uses the same spelling.
    const char* refused[] = {
        R"({"_finishInfoType": 0, "_removePercent": 300})",
        R"({"_finishInfoType": 4, "goalScore": "many"})",
        R"({"_finishInfoType": 1, "_finishRemoveCollectVec": [{"taeget": 40000, "count": 1}]})",
        R"({"_finishInfoType": 1, "_finishRemoveCollectVec": [{"taeget": 1, "count": 1}, {"taeget": 2, "count": 1},
            {"taeget": 3, "count": 1}, {"taeget": 4, "count": 1}, {"taeget": 5, "count": 1}]})",
        R"([1, 2])",
    };
    for (const char* text : refused)
        EXPECT_EQ(FinishInfo::FromJson(nlohmann::json::parse(text)), nullptr) << text;

    std::unique_ptr<FinishInfo> goal = FinishInfo::FromJson(nlohmann::json::parse(
        R"({"_finishInfoType": 1, "_finishRemoveCollectVec": [{"taeget": 113, "count": 9}]})"));
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(static_cast<RemoveFinishInfo&>(*goal).GetFinishRemoveCollectVec(),
              (std::vector<FinishRemoveCollect>{{true, 113, 9}}))
        << "a target without isSelected counts as selected";
}

TEST(GoalBlockTest, OnlyTheRemoveGoalTakesTargetsFromAnotherGoal) {
    RemoveFinishInfo stageGoal;
    stageGoal._finishRemoveCollectVec = {{true, 113, 20}, {true, 83, 3}};
    RemoveFinishInfo phaseGoal;
    phaseGoal._finishRemoveCollectVec = {{true, 5, 1}};
    // The phase goal's own target {5, 1} is gone afterwards: the list is replaced, not extended.
    phaseGoal.SetFinishInfo(stageGoal);
    EXPECT_EQ(phaseGoal.GetFinishRemoveCollectVec(), stageGoal.GetFinishRemoveCollectVec());

    ScoreFinishInfo stageScore;
    stageScore.goalScore = 5000;
    ScoreFinishInfo phaseScore;
    phaseScore.SetFinishInfo(stageScore);
    EXPECT_EQ(phaseScore.GetGoalScoret(), 0) << "a copied score goal keeps 0";
}

TEST(GoalBlockTest, OneCallbackIsHeldAndALaterOneReplacesIt) {
    FinishInfo goal;
    goal.OnFinishMission(ReservedFinishType::FinishSuccessed);  // none set: nothing happens
    std::vector<std::string> calls;
    goal.AddFinishMissionCallback(
        [&calls](ReservedFinishType r) { calls.push_back("first " + std::to_string(static_cast<int>(r))); });
    goal.AddFinishMissionCallback(
        [&calls](ReservedFinishType r) { calls.push_back("second " + std::to_string(static_cast<int>(r))); });
    goal.OnFinishMission(ReservedFinishType::FailedLostCandy);
    // The number is the enum value of FailedLostCandy, which is therefore fixed at 10 here. The
    // missing "first" entry shows that the earlier callback was dropped and not chained.
    EXPECT_EQ(calls, (std::vector<std::string>{"second 10"}));
}

TEST(LimitBlockTest, KindByteChoosesTheLimitAndReadsItsAllowance) {
    struct Case {
        std::string bytes;
        Clear2Tag kind;
        int allowance;
        size_t consumed;
    };
    // The trailing 9 belongs to no block and must stay unread, which the consumed column checks.
    // Allowances are 16 bits with the low byte first: 0x2C, 0x01 is 0x012C = 300 seconds.
    const Case cases[] = {
        {Bytes({0, 25, 0, 9}), Clear2Tag::COMPLETE2_TURN, 25, 3},
        {Bytes({1, 0x2C, 0x01, 9}), Clear2Tag::COMPLETE2_TIME, 300, 3},
        {Bytes({2, 9}), Clear2Tag::COMPLETE2_NONE, 0, 1},
        {Bytes({255, 9}), Clear2Tag::COMPLETE2_NONE, 0, 1},
    };
    for (const Case& c : cases) {
        DataReader reader(c.bytes);
        std::unique_ptr<LimitInfo> limit = LimitInfo::ReadLimitBlock(reader);
        ASSERT_NE(limit, nullptr);
        EXPECT_EQ(limit->GetLimitType(), c.kind);
        EXPECT_EQ(reader.Position(), c.consumed);
        // Stays 0 when neither cast succeeds, which is what the rows without a limit expect.
        int allowance = 0;
        if (auto* turn = dynamic_cast<TurnLimitInfo*>(limit.get())) allowance = turn->_goalTurn;
        if (auto* time = dynamic_cast<TimeLimitInfo*>(limit.get())) allowance = time->_goalTime;
        EXPECT_EQ(allowance, c.allowance);
        EXPECT_FALSE(limit->CheckLimitInfo());
    }
}

TEST(LimitBlockTest, LimitsWrittenThenReadMatchAndCutOnesAreRefused) {
    std::vector<std::unique_ptr<LimitInfo>> limits;
    auto turn = std::make_unique<TurnLimitInfo>();
    turn->_goalTurn = 20;
    limits.push_back(std::move(turn));
    auto time = std::make_unique<TimeLimitInfo>();
    // A negative allowance checks that the sign survives the two-byte field.
    time->_goalTime = -1;
    limits.push_back(std::move(time));
    limits.push_back(std::make_unique<LimitInfo>());
    for (const auto& limit : limits) {
        DataReader stream;
        limit->WriteLimitBlock(stream);
        stream.SetPosition(0);
        std::unique_ptr<LimitInfo> read = LimitInfo::ReadLimitBlock(stream);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->ToJson(), limit->ToJson());
        EXPECT_EQ(stream.Position(), stream.Length());
        std::unique_ptr<LimitInfo> fromJson = LimitInfo::FromJson(limit->ToJson());
        ASSERT_NE(fromJson, nullptr);
        EXPECT_EQ(fromJson->ToJson(), limit->ToJson());
        for (size_t cut = 0; cut < stream.Length(); ++cut) {
            DataReader prefix(stream.GetBuffer().substr(0, cut));
            EXPECT_EQ(LimitInfo::ReadLimitBlock(prefix), nullptr)
                << limit->ToJson().dump() << " cut at " << cut;
        }
    }
    // 70000 needs more than 16 bits, so it is refused instead of being cut down to a smaller
    // number of moves.
    EXPECT_EQ(LimitInfo::FromJson(nlohmann::json::parse(R"({"_limitType": 0, "_goalTurn": 70000})")),
              nullptr);
}

}  // namespace
