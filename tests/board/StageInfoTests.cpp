/*
 * Checks how a StageInfo is written to a binary block, read back for several file versions,
 * converted to and from JSON, copied, and asked for a sub-stage. Most tests start from one boss
 * stage that fills the optional fields, write it, load it into another object and compare the two
 * through ToJson, so a field that gets lost shows up as a difference. Damaged blocks and JSON
 * values that do not fit must be refused. The sub-stage tests replay the world's seeded random
 * draws to predict each choice.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/StageInfo.h"
#include "engine/scene/Random.h"
#include "engine/scene/World.h"
#include "missions/RemoveFinishInfo.h"
#include "missions/ScoreFinishInfo.h"
#include "missions/TurnLimitInfo.h"

namespace {

StageInfo BossStage() {
    StageInfo stage;
    stage.eGameMode = GameMode::GAMEMODE_KILLGUARDIAN;
    stage._bossIceNum = 7;
    stage._bossMaxHp = 1000;
    stage._bossCounterType = BossCounterType::BossCounterType_GenerateCandy;
    stage._bossCounterNum = 3;
    stage._bossSkinName = "boss_skin_b";
    auto goal = std::make_unique<RemoveFinishInfo>();
    goal->_finishRemoveCollectVec = {{true, 113, 20}, {true, 83, 3}};
    stage._pFinishInfo = std::move(goal);
    auto limit = std::make_unique<TurnLimitInfo>();
    limit->_goalTurn = 25;
    stage._pLimitInfo = std::move(limit);
    // The negative grade score checks that the sign survives the block.
    stage.gradeScoreVec = {1000, 2000, -3000};
    stage._stageTitle = "Stage title";
    stage._lstHowToPlayIndex = std::vector<int>{3, 0, 5};
    // Out of order on purpose: reading must return the rules with the highest fail count first,
    // here 5, 3, 2.
    stage._lstSubStageSetting = {{2, 0, 1}, {5, 100, 2}, {3, 50, 3}};
    return stage;
}

// The file version decides which fields the block carries, so a block must be read back with the
// same version.
std::string Write(const StageInfo& stage, int fileVersion) {
    DataReader writer;
    stage.WriteStageInfo(writer, StageFormat{fileVersion, 0});
    return writer.TakeBuffer();
}

TEST(StageInfoTest, BlockWrittenThenReadGivesTheSameStageForEachFileVersion) {
    const StageInfo stage = BossStage();
    for (int version : {0, 2, 3, 4, 6}) {
        DataReader reader(Write(stage, version));
        StageInfo read;
        ASSERT_TRUE(read.LoadStageInfo(reader, 17, 302, false, StageFormat{version, 0}))
            << "version " << version;
        // The reader must stop exactly at the end; bytes left over or missing would shift whatever
        // follows the block in a record.
        EXPECT_EQ(reader.Position(), reader.Length()) << "version " << version;
        EXPECT_TRUE(read.IsStageLoaded());

        nlohmann::json expected = stage.ToJson();
        // Both numbers come from the arguments of the load call, not from the block.
        expected["_sequenceNum"] = 17;
        expected["_stageNum"] = 302;
        // Blocks below version 3 carry no title and no how-to-play list, and those below version 4
        // carry no sub-stage rules.
        if (version < 3) {
            expected["_stageTitle"] = nullptr;
            expected["_lstHowToPlayIndex"] = nullptr;
        }
        expected["_lstSubStageSetting"] = version < 4 ? nlohmann::json::array() : nlohmann::json::parse(R"([
            {"_failCount": 5, "_percent": 100, "_subStageIndex": 2},
            {"_failCount": 3, "_percent": 50, "_subStageIndex": 3},
            {"_failCount": 2, "_percent": 0, "_subStageIndex": 1}])");
        EXPECT_EQ(read.ToJson(), expected) << "version " << version;
    }
}

TEST(StageInfoTest, NormalStageCarriesNoBossFieldsAndAByteOf255IsMinusOne) {
    StageInfo stage = BossStage();
    stage.eGameMode = GameMode::GAMEMODE_BALANCE;
    const std::string normal = Write(stage, 2);
    const std::string boss = Write(BossStage(), 2);
    // The boss fields come to 11 bytes plus the skin name, which has 11 letters here, so the two
    // blocks differ by 22 bytes.
    EXPECT_EQ(boss.size() - normal.size(), 2u + 4 + 1 + 2 + 2 + stage._bossSkinName.size());

    // The first byte, 255, is read as game mode -1. The next two lead to no goal and no limit, and
    // the 12 zero bytes are three grade scores of 4 bytes each.
    DataReader reader(std::string("\xFF\x05\x02", 3) + std::string(12, '\0'));
    StageInfo read;
    ASSERT_TRUE(read.LoadStageInfo(reader, 0, 101, false, StageFormat{2, 0}));
    EXPECT_EQ(static_cast<int>(read.GetGameMode()), -1);
    EXPECT_EQ(read.GetBossMaxHp(), 0);
    EXPECT_EQ(read.GetFinishType(), Clear1Tag::COMPLETE1_NONE);
    EXPECT_EQ(read.GetLimitType(), Clear2Tag::COMPLETE2_NONE);
    EXPECT_EQ(read.GetGradeScoreVec(), (std::vector<int>{0, 0, 0}));
}

TEST(StageInfoTest, OlderFilesKeepTitleAndListAndTheInGameReadKeepsTheLobbyRules) {
    StageInfo entry;
    entry._stageTitle = "old title";
    entry._lstHowToPlayIndex = std::vector<int>{9};
    entry._lstSubStageSetting = {{4, 10, 1}};

    // A version 2 block has no title or list to offer, so the values already in the entry must
    // survive the load.
    DataReader version2(Write(BossStage(), 2));
    StageInfo lobby = entry;
    ASSERT_TRUE(lobby.LoadStageInfo(version2, 0, 101, false, StageFormat{2, 0}));
    EXPECT_EQ(lobby.missionTitle(), "old title");
    EXPECT_EQ(lobby.lstHowToPlayIndex(), (std::vector<int>{9}));
    EXPECT_TRUE(lobby._lstSubStageSetting.empty()) << "the lobby read still empties the rules";

    DataReader version4(Write(BossStage(), 4));
    StageInfo inGame = entry;
    // The argument true marks the in-game read: the rules in the object win over those in the
    // block, which still have to be read past.
    ASSERT_TRUE(inGame.LoadStageInfo(version4, 0, 101, true, StageFormat{4, 0}));
    EXPECT_EQ(inGame.missionTitle(), "Stage title");
    EXPECT_EQ(inGame._lstSubStageSetting, (std::vector<SubStageSetting>{{4, 10, 1}}));
    EXPECT_EQ(version4.Position(), version4.Length()) << "the block's own rules are consumed";
}

TEST(StageInfoTest, HowToPlayTextBecomesNumbers) {
    struct Case {
        const char* text;
        std::vector<int> numbers;
    };
    const Case cases[] = {
        {"", {0}}, {"3,a,5", {3, 0, 5}}, {" 7 ,-2", {7, -2}}, {"1,,2,", {1, 0, 2, 0}}, {"99999999999", {0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StageInfo::ParseHowToPlay(c.text), c.numbers) << '"' << c.text << '"';
}

TEST(StageInfoTest, DamagedBlocksAreRefusedAndChangeNothing) {
    const std::string full = Write(BossStage(), 4);
    const StageInfo before = BossStage();
    // Cuts the block at each possible length, from empty to one byte short. A load that fails
    // halfway must leave the object as it was, so nothing may be stored before the whole block has
    // been read.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        DataReader prefix(full.substr(0, cut));
        StageInfo stage = before;
        EXPECT_FALSE(stage.LoadStageInfo(prefix, 1, 101, false, StageFormat{4, 0})) << "cut at " << cut;
        EXPECT_EQ(stage.ToJson(), before.ToJson()) << "cut at " << cut;
    }

    StageInfo plain = BossStage();
    plain.eGameMode = GameMode::GAMEMODE_NORMAL;
    plain._lstSubStageSetting.clear();
    std::string oversized = Write(plain, 4);
    // With no rules the block ends in a 2-byte rule count of zero, which is cut off here and
    // replaced.
    oversized.resize(oversized.size() - 2);
    // The bytes 0x30 0x75 are 30000 with the low byte first. The 12 zero bytes make two rules of 6
    // bytes each, so the announced count runs far past the data.
    oversized += std::string("\x30\x75", 2) + std::string(12, '\0');  // 30000 rules, 2 of them present
    DataReader reader(oversized);
    StageInfo stage;
    EXPECT_FALSE(stage.LoadStageInfo(reader, 1, 101, false, StageFormat{4, 0}));
    EXPECT_FALSE(stage.IsStageLoaded());
}

class SubStageChoiceTest : public ::testing::Test {
protected:
    // The world is seeded with this value, so a second generator with the same seed gives the same
    // draws.
    static constexpr uint64_t kSeed = 20240611;
    engine::World world{engine::WorldOptions{true, 0.02f, kSeed}};
    StageInfo stage = [] {
        StageInfo s;
        s._lstSubStageSetting = {{5, 100, 2}, {2, 0, 1}};
        return s;
    }();
};

TEST_F(SubStageChoiceTest, TheFirstRuleAtOrBelowTheFailCountDecides) {
    // Repeated because each choice involves random draws; one lucky call would prove nothing.
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(stage.GetChoiceSubStageNum(6), 2) << "100 % always picks its sub-stage";
        EXPECT_EQ(stage.GetChoiceSubStageNum(5), 2);
        EXPECT_EQ(stage.GetChoiceSubStageNum(1), 0) << "no rule applies";
    }
}

TEST_F(SubStageChoiceTest, ZeroPercentPicksItsSubStageOnlyOnADrawOfZero) {
    // Fail count 3: the 5-fail rule is skipped but still draws, then the 0 % rule draws and
    // decides. The same seed replays the world's draws.
    engine::Random mirror(kSeed);
    int picked = 0;
    constexpr int kCalls = 3000;
    for (int i = 0; i < kCalls; ++i) {
        // Each call uses two draws here. The first belongs to the skipped rule and is thrown away;
        // leaving it out would put the mirror out of step with the world.
        mirror.Range(0, 101);
        const int expected = mirror.Range(0, 101) == 0 ? 1 : 0;
        const int choice = stage.GetChoiceSubStageNum(3);
        ASSERT_EQ(choice, expected) << "call " << i;
        picked += choice;
    }
    EXPECT_GT(picked, 0) << "a 0 % rule is still chosen 1 time in 101";
    // About 3000 / 101, or 30 picks, are expected; the limit of 100 leaves ample room.
    EXPECT_LT(picked, kCalls / 30);
}

TEST(StageInfoTest, RulesAreOrderedHighestFailCountFirst) {
    // A result of 1 puts the first rule behind the second, -1 puts it ahead. Only the fail count
    // is compared: equal counts give 0 even when percentage and index differ.
    EXPECT_EQ(StageInfo::SortSubStageSetting({1, 0, 0}, {2, 0, 0}), 1);
    EXPECT_EQ(StageInfo::SortSubStageSetting({3, 0, 0}, {2, 0, 0}), -1);
    EXPECT_EQ(StageInfo::SortSubStageSetting({2, 5, 0}, {2, 9, 1}), 0);
}

TEST(StageInfoTest, CopiesOwnTheirGoalAndLimit) {
    StageInfo original = BossStage();
    StageInfo copy = original;
    // Changes the original through its pointers after the copy was made. If the copy shared the
    // goal or the limit, its JSON would change too.
    static_cast<RemoveFinishInfo&>(*original._pFinishInfo)._finishRemoveCollectVec.clear();
    static_cast<TurnLimitInfo&>(*original._pLimitInfo)._goalTurn = 1;
    EXPECT_EQ(copy.ToJson(), BossStage().ToJson());
}

TEST(StageInfoTest, ReadableFormRoundTripsAndRefusesWhatTheBlockCannotCarry) {
    const StageInfo stage = BossStage();
    std::optional<StageInfo> fromJson = StageInfo::FromJson(stage.ToJson());
    ASSERT_TRUE(fromJson.has_value());
    // FromJson sorts the rules as the binary read does, so the expected text lists them as 5, 3, 2
    // although the stage holds 2, 5, 3.
    nlohmann::json expected = stage.ToJson();
    expected["_lstSubStageSetting"] = nlohmann::json::parse(R"([
        {"_failCount": 5, "_percent": 100, "_subStageIndex": 2},
        {"_failCount": 3, "_percent": 50, "_subStageIndex": 3},
        {"_failCount": 2, "_percent": 0, "_subStageIndex": 1}])");
    EXPECT_EQ(fromJson->ToJson(), expected);

    // An empty object is enough: missing fields take defaults, including three grade scores of 0.
    std::optional<StageInfo> minimal = StageInfo::FromJson(nlohmann::json::object());
    ASSERT_TRUE(minimal.has_value());
    EXPECT_EQ(minimal->GetGradeScoreVec(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(minimal->GetFinishType(), Clear1Tag::COMPLETE1_NONE);

    // In order: two grade scores instead of three, a game mode above one byte, a number above the
    // signed 16-bit limit of 32767, a fractional score, text as a fail count, and a number as a
    // title.
    const char* refused[] = {
        R"({"gradeScoreVec": [1, 2]})",
        R"({"eGameMode": 300})",
        R"({"_bossIceNum": 40000})",
        R"({"_pFinishInfo": {"_finishInfoType": 4, "goalScore": 1.5}})",
        R"({"_lstSubStageSetting": [{"_failCount": "x"}]})",
        R"({"_stageTitle": 5})",
    };
    for (const char* text : refused)
        EXPECT_FALSE(StageInfo::FromJson(nlohmann::json::parse(text)).has_value()) << text;
}

}  // namespace
