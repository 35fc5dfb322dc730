/*
 * Checks that a stage record survives the trip through its binary and JSON forms, and that damaged
 * input is refused. ThreeSubStages builds the sample, Write turns it into bytes, and the tests
 * read those back through a DataReader whose position shows how much was consumed. Two forms are
 * covered: a wrapped one with a header and several sub-stages, and a plain one that begins
 * directly with its stage tag. When sub-stages are read singly, the header has to be read first,
 * because ReadSubStage and LoadChosenSubStage carry on from the byte after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/StageRecord.h"
#include "missions/RemoveFinishInfo.h"
#include "missions/ScoreFinishInfo.h"
#include "missions/TurnLimitInfo.h"

namespace {

// The sizes belong together: 2 x 2 cells need the four fixed entries, and each of those holds 1,
// the id of the only preset. Change the row or column count and the vectors have to follow.
PhaseInfo SmallPhase(int index, int key) {
    PhaseInfo phase(index);
    auto generator = std::make_unique<CandyGenerator>();
    GenerateInfo preset;
    preset._generateId = 1;
    GenerateWeight entry;
    entry.candyType = key;
    entry.weight = 1;
    entry._lstShardData = {"0"};  // record version 6 carries one share text per entry
    preset._generateWeightVec = {entry};
    generator->_generatePresetVec = {preset};
    generator->_dropGenerateVec = {DropInfo{false, -1, 1}, DropInfo{false, -1, 1}};
    generator->_fixedGenerateVec = {1, 1, 1, 1};
    phase._pCandyGenerator = std::move(generator);
    phase._fixedRowCount = 2;
    phase._fixedColumnCount = 2;
    // The phase gets a score goal while the stage goal removes candies, so the in-game read can be
    // seen to replace one with the other.
    phase._pFinishInfo = std::make_unique<ScoreFinishInfo>();
    phase._pFinishInfo->SetPhaseMission(true);
    return phase;
}

// A stage record with three sub-stages: sub-stage i has a remove goal of 10 + i red candies,
// the title "sub i", its own rule and i + 1 phases.
StageRecord ThreeSubStages() {
    // Values vary with i so that a mix-up between sub-stages shows: sub-stage 1 has 21 turns, the
    // rule {4, 50, 1} and phases keyed 111 and 112.
    StageRecord record;
    record.wrapped = true;
    record.recordVersion = 6;
    for (int i = 0; i < 3; ++i) {
        SubStageRecord subStage;
        StageInfo& info = subStage.stageInfo;
        auto goal = std::make_unique<RemoveFinishInfo>();
        goal->_finishRemoveCollectVec = {{true, 113, 10 + i}};
        info._pFinishInfo = std::move(goal);
        auto limit = std::make_unique<TurnLimitInfo>();
        limit->_goalTurn = 20 + i;
        info._pLimitInfo = std::move(limit);
        info.gradeScoreVec = {100 * i, 200, 300};
        info._stageTitle = "sub " + std::to_string(i);
        info._lstHowToPlayIndex = std::vector<int>{i};
        info._lstSubStageSetting = {{3 + i, 50, 1}};
        for (int p = 0; p <= i; ++p)
            subStage.phases.push_back(SmallPhase(p, 111 + p));
        record.subStages.push_back(std::move(subStage));
    }
    return record;
}

std::string Write(const StageRecord& record, const StageFormat& format) {
    DataReader writer;
    record.Write(writer, format);
    return writer.TakeBuffer();
}

// The readable form with the read's view of each stage block (sequence and stage number).
nlohmann::json WithNumbers(nlohmann::json json, int sequenceNum, int stageNum) {
    // Read takes both numbers as arguments, so the written record cannot match until they are
    // patched in. The JSON is a by-value copy, which leaves the caller's object alone.
    for (nlohmann::json& subStage : json["subStages"]) {
        subStage["stageInfo"]["_sequenceNum"] = sequenceNum;
        subStage["stageInfo"]["_stageNum"] = stageNum;
    }
    return json;
}

TEST(StageRecordTest, WrappedRecordWrittenThenReadGivesTheSameRecord) {
    const StageRecord record = ThreeSubStages();
    const std::string bytes = Write(record, {4, 0});
    DataReader reader(bytes);
    StageRecord read;
    // The format passes record version 0, yet version 6 data comes back whole, because a wrapped
    // record carries its own version in the header.
    ASSERT_TRUE(read.Read(reader, 5, 106, {4, 0}));
    // A read that missed a trailing field could still return true; the position check catches
    // that.
    EXPECT_EQ(reader.Position(), reader.Length());
    EXPECT_EQ(read.ToJson(), WithNumbers(record.ToJson(), 5, 106));

    std::optional<StageRecord> fromJson = StageRecord::FromJson(record.ToJson(), 4);
    ASSERT_TRUE(fromJson.has_value());
    EXPECT_EQ(Write(*fromJson, {4, 0}), bytes);
}

TEST(StageRecordTest, HeaderTellsTheTwoFormsApart) {
    DataReader wrapped(Write(ThreeSubStages(), {4, 0}));
    const auto header = StageRecord::ReadHeader(wrapped);
    ASSERT_TRUE(header.has_value());
    EXPECT_TRUE(header->wrapped);
    EXPECT_EQ(header->recordVersion, 6);
    EXPECT_EQ(header->subStageCount, 3);
    // One marker byte plus two four-byte integers, the record version and the sub-stage count: 1 +
    // 4 + 4 = 9.
    EXPECT_EQ(wrapped.Position(), 9u);

    StageRecord plain = ThreeSubStages();
    plain.wrapped = false;
    plain.subStages.resize(1);
    plain.recordVersion = 0;  // a plain record carries none
    // With no header to hold it, the record version has to come from the format, here 6, on both
    // the write and the read.
    DataReader plainReader(Write(plain, {4, 6}));
    ASSERT_EQ(plainReader.GetBuffer()[0], '\0') << "a plain record starts with its stage tag";
    const auto plainHeader = StageRecord::ReadHeader(plainReader);
    ASSERT_TRUE(plainHeader.has_value());
    EXPECT_FALSE(plainHeader->wrapped);
    EXPECT_EQ(plainHeader->subStageCount, 1);
    EXPECT_EQ(plainReader.Position(), 0u) << "a plain record is read from its first byte";

    plainReader.SetPosition(0);
    StageRecord read;
    ASSERT_TRUE(read.Read(plainReader, 0, 101, {4, 6}));
    EXPECT_FALSE(read.wrapped);
    EXPECT_EQ(read.recordVersion, 6) << "a plain record keeps the record version set before";
    // The read record reports version 6, so the expected side must report it too before the JSON
    // forms can be equal.
    plain.recordVersion = 6;
    EXPECT_EQ(read.ToJson(), WithNumbers(plain.ToJson(), 0, 101));

    // A header that claims 1,000,000 sub-stages with 40 bytes behind it must already fail in
    // ReadHeader, before a caller sizes anything by that count.
    DataReader tooMany;
    tooMany.WriteByte(StageRecord::kWrapperMarker);
    tooMany.WriteInt(6);
    tooMany.WriteInt(1000000);
    tooMany.WriteBytes(std::string(40, '\0'));
    tooMany.SetPosition(0);
    EXPECT_FALSE(StageRecord::ReadHeader(tooMany).has_value());
}

TEST(StageRecordTest, InGameReadLoadsTheChosenSubStageOnly) {
    const std::string bytes = Write(ThreeSubStages(), {4, 0});
    DataReader full(bytes);
    const auto header = StageRecord::ReadHeader(full);
    ASSERT_TRUE(header.has_value());
    const size_t afterHeader = full.Position();

    // The entry's definition from the lobby read holds the rules of sub-stage 0.
    StageInfo entry;
    // Sub-stage 1 has the rule {4, 50, 1} in the bytes, so finding {3, 50, 1} after the load
    // proves that the entry's own rules were kept.
    entry._lstSubStageSetting = {{3, 50, 1}};
    std::vector<PhaseInfo> phases;
    ASSERT_TRUE(
        StageRecord::LoadChosenSubStage(full, *header, 1, 5, 106, {4, header->recordVersion}, entry, phases));
    EXPECT_EQ(entry.missionTitle(), "sub 1");
    EXPECT_EQ(entry._lstSubStageSetting, (std::vector<SubStageSetting>{{3, 50, 1}}))
        << "rules of the lobby read";
    ASSERT_EQ(phases.size(), 2u);
    for (const PhaseInfo& phase : phases) {
        // This has to be an ASSERT: the static_cast below is valid only for a remove goal. The
        // expected count 11 is 10 + 1, the stage goal of sub-stage 1.
        ASSERT_EQ(phase.GetFinishInfo()->GetFinishType(), Clear1Tag::COMPLETE1_BLOCKCOUNT)
            << "the stage goal's kind";
        EXPECT_TRUE(phase.GetFinishInfo()->IsPhaseMission());
        EXPECT_EQ(static_cast<RemoveFinishInfo*>(phase.GetFinishInfo())->GetFinishRemoveCollectVec(),
                  (std::vector<FinishRemoveCollect>{{true, 113, 11}}));
    }
    EXPECT_EQ(phases[1].GetIndex(), 1);

    // Sub-stage 2 is not read: the reader stops where it begins.
    DataReader skipTwo(bytes);
    // ReadSubStage expects to stand on a sub-stage, so the header is skipped first. Two reads then
    // consume sub-stages 0 and 1, which is where the load of sub-stage 1 must have stopped.
    skipTwo.SetPosition(afterHeader);
    SubStageRecord scratch;
    ASSERT_TRUE(StageRecord::ReadSubStage(skipTwo, 0, 0, true, {4, 6}, scratch));
    ASSERT_TRUE(StageRecord::ReadSubStage(skipTwo, 0, 0, true, {4, 6}, scratch));
    EXPECT_EQ(full.Position(), skipTwo.Position());

    DataReader outOfRange(bytes);
    outOfRange.SetPosition(afterHeader);
    StageInfo chosen;
    // phases still holds the two entries of the previous load. Ending with one, the phase count of
    // sub-stage 0, shows that the list is replaced and not appended to.
    ASSERT_TRUE(StageRecord::LoadChosenSubStage(outOfRange, *header, 7, 5, 106, {4, 6}, chosen, phases));
    EXPECT_EQ(chosen.missionTitle(), "sub 0") << "a choice outside the record plays sub-stage 0";
    EXPECT_EQ(phases.size(), 1u);

    // With a count of zero there is no sub-stage 0 to fall back on, so the call fails and must
    // leave both outputs as they were.
    StageRecord::Header empty{true, 6, 0};
    StageInfo untouched;
    untouched._stageTitle = "kept";
    EXPECT_FALSE(StageRecord::LoadChosenSubStage(outOfRange, empty, 0, 5, 106, {4, 6}, untouched, phases));
    EXPECT_EQ(untouched.missionTitle(), "kept");
    EXPECT_EQ(phases.size(), 1u);
}

TEST(StageRecordTest, DamagedRecordsAreRefused) {
    const std::string bytes = Write(ThreeSubStages(), {4, 0});
    // Every third length is tried, from the empty input upwards. Cuts 0, 3 and 6 fall inside the
    // header, 9 directly behind it, and later ones inside the sub-stages.
    for (size_t cut = 0; cut < bytes.size(); cut += 3) {
        DataReader prefix(bytes.substr(0, cut));
        StageRecord read;
        EXPECT_FALSE(read.Read(prefix, 0, 101, {4, 0})) << "cut at " << cut;
    }

    // Builds a plain record by hand, with a valid default stage block, so that the phase count of
    // 200 against 30 remaining bytes is the part that cannot be satisfied.
    DataReader manyPhases;
    StageInfo().WriteStageInfo(manyPhases, {4, 0});
    std::string body = manyPhases.TakeBuffer();
    DataReader record;
    record.WriteByte(0);  // stage tag
    record.WriteBytes(body);
    record.WriteByte(1);    // phase tag
    record.WriteByte(200);  // phases that cannot fit
    record.WriteBytes(std::string(30, '\0'));
    record.SetPosition(0);
    StageRecord read;
    EXPECT_FALSE(read.Read(record, 0, 101, {4, 0}));
}

TEST(StageRecordTest, PlainRecordsHoldOneSubStageThatDoesNotStartWithTheMarker) {
    StageRecord plain = ThreeSubStages();
    plain.wrapped = false;
    EXPECT_FALSE(StageRecord::FromJson(plain.ToJson(), 4).has_value()) << "three sub-stages";
    plain.subStages.resize(1);
    // The count is now right, so the tag alone causes the refusal. A plain record's first byte is
    // its stage tag, and with this value it would be taken for a wrapped record.
    plain.subStages[0].stageTag = StageRecord::kWrapperMarker;
    EXPECT_FALSE(StageRecord::FromJson(plain.ToJson(), 4).has_value());

    // Written anyway, the tag goes out as SETTING so the record still reads as plain.
    DataReader reader(Write(plain, {4, 6}));
    StageRecord read;
    ASSERT_TRUE(read.Read(reader, 0, 101, {4, 6}));
    EXPECT_FALSE(read.wrapped);
    EXPECT_EQ(read.subStages.at(0).stageTag, static_cast<int>(StageTag::SETTING));
}

}  // namespace
