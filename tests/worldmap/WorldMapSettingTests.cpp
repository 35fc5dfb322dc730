/*
 * Checks how WorldMapSetting builds its current chapter list and answers lookups, how WorldMapUtil
 * forms asset names, and how layout JSON is packed, read and refused. The list and name tests fill
 * a WorldMapSetting by hand with small layouts, while the JSON tests start from the sample
 * worldmap.json and go through MapTool or WorldMapSettingJson::Read. Skin events are opened
 * against a fixed clock, so the results don't depend on the day of the run. Util and LocalData
 * hold global state, which the fixture sets up and clears around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/LocalData.h"
#include "core/Util.h"
#include "engine/codec/JsonRecord.h"
#include "engine/io/Files.h"
#include "engine/scene/World.h"
#include "events/EventSkinData.h"
#include "net/Payloads.h"
#include "tests/support/TempFolder.h"
#include "tools/maptool/MapTool.h"
#include "worldmap/WorldMapSetting.h"
#include "worldmap/WorldMapSettingJson.h"
#include "worldmap/WorldMapUtil.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// 2019-03-10 12:00:00 UTC.
constexpr int64_t kNow = 1552219200;

json SampleSource() {
    return json::parse(*engine::io::ReadFile(fs::path(WORLDMAP_SOURCE_DIR) / "worldmap.json"));
}

// Makes a chapter record told apart by its background id alone; the event key matters just for
// league layouts. The record is shared, so a list that repeats a layout holds the same object more
// than once.
ChapterDataRef Layout(int mainBgId, std::string eventKey = {}) {
    auto chapter = std::make_shared<ChapterData>();
    chapter->mainBgId = mainBgId;
    chapter->eventKey = std::move(eventKey);
    return chapter;
}

// Reads the ids through the public lookup, so the result shows the current list in order and with
// its repeats, not the stored _chapterDataList.
std::vector<int> CurrentBgIds(const WorldMapSetting& setting) {
    std::vector<int> ids;
    for (int i = 0; i < setting.GetChapterCount(); ++i)
        ids.push_back(setting.GetMainBgId(i));
    return ids;
}

class WorldMapSettingTest : public ::testing::Test {
protected:
    // Util is reset before the clock is installed, so nothing left by an earlier test remains
    // under the fixed time. The skin data starts empty, which means no skin is open until OpenSkin
    // is called.
    WorldMapSettingTest() {
        Util::ResetForTests();
        Util::SetDeviceClockForTests([] { return kNow; });
        LocalData::eventSkinData = std::make_unique<EventSkinData>();
    }
    ~WorldMapSettingTest() override {
        LocalData::eventSkinData.reset();
        Util::ResetForTests();
    }

    // Feeds an event through the same parser calls as a payload would take. Its period runs from
    // an hour before kNow to an hour after it, so the event is open at the fixed clock. The key is
    // pasted into the JSON text unescaped and so must hold no quotes or backslashes.
    void OpenSkin(const std::string& key) {
        P_EventInfo info;
        ASSERT_TRUE(
            engine::codec::ParseRecord(R"({"event_code":"EVT_SKIN","add_info":{"EVENT_KEY":")" + key +
                                           R"(","PREIOD":"2019-03-10 11:00:00~2019-03-10 13:00:00"}})",
                                       info));
        LocalData::eventSkinData->EventParse(&info);
    }

    engine::World world;
    WorldMapSetting setting;
};

TEST_F(WorldMapSettingTest, TheChapterListRepeatsItsLayoutsAndStaysGrown) {
    setting._chapterDataList = {Layout(0), Layout(1), Layout(2)};
    // Seven chapters from three layouts wrap round: position 3 takes layout 0 again and position 6
    // does too.
    setting.SetCurrentChapterList(7, false);
    EXPECT_EQ(CurrentBgIds(setting), (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    EXPECT_EQ(setting._chapterDataList.size(), 7u);
    EXPECT_EQ(setting._chapterDataList[3], setting._chapterDataList[0])
        << "the records themselves, not copies";
    // A smaller count shortens the current list only. The stored list keeps its seven entries, and
    // SetCurrentChapterListMax then goes back to that grown size.
    setting.SetCurrentChapterList(5, false);
    EXPECT_EQ(CurrentBgIds(setting), (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ(setting._chapterDataList.size(), 7u);
    setting.SetCurrentChapterListMax();
    EXPECT_EQ(setting.GetChapterCount(), 7);
    setting.SetCurrentChapterList(0, true);
    EXPECT_EQ(setting.GetChapterCount(), 0) << "no league layouts: nothing appended";
}

TEST_F(WorldMapSettingTest, TheLeagueChapterFollowsTheSkinEvent) {
    setting._chapterDataList = {Layout(0)};
    setting._ChampionsLeagueDataList = {Layout(10, "A"), Layout(11, "Normal"), Layout(12, "X")};
    // Rebuilds the list before each reading, so the skin open at that moment picks the league
    // layout. One normal chapter plus the league one makes two, with the league chapter last at
    // index 1.
    const auto league = [&] {
        setting.SetCurrentChapterList(1, true);
        EXPECT_EQ(setting.GetChapterCount(), 2);
        return setting.GetMainBgId(1);
    };
    EXPECT_EQ(league(), 11) << "no skin: Normal";
    OpenSkin("X");
    EXPECT_EQ(league(), 12) << "skin X";
    // No layout carries the key Y. With a skin open the choice then falls to the first league
    // layout, id 10, and not to the one keyed Normal.
    OpenSkin("Y");
    EXPECT_EQ(league(), 10) << "skin Y: the first layout";
    setting.SetCurrentChapterList(1, false);
    EXPECT_EQ(setting.GetChapterCount(), 1);
}

TEST_F(WorldMapSettingTest, LookupsOutsideTheirListsAnswerZeroOrNull) {
    setting._chapterDataList = {Layout(3)};
    setting._chapterDataList[0]->stageTypeId = 2;
    setting.SetCurrentChapterList(1, false);
    // The current list has one entry, so these are the index just before it, the one just past it
    // and one far off. Numbers come back as 0 and records as null.
    for (int index : {-1, 1, 99}) {
        EXPECT_EQ(setting.GetMainBgId(index), 0) << index;
        EXPECT_EQ(setting.GetStagesTypeId(index), 0) << index;
        EXPECT_EQ(setting.GetGroundId(index), 0) << index;
        EXPECT_EQ(setting.GetChapterData(index), nullptr) << index;
        EXPECT_EQ(setting.GetStagesData(index), nullptr) << index;
        EXPECT_EQ(setting.GetGroundScrollData(index), nullptr) << index;
    }
    EXPECT_EQ(setting.GetStagesTypeId(0), 2);
    EXPECT_TRUE(setting.GetMainBgSpineList(0).empty()) << "no backgrounds at all";
    MainBgData first;
    first.spineList.emplace_back().spineName = "first";
    MainBgData empty;
    MainBgData last;
    last.spineList.emplace_back().spineName = "last";
    setting._mainBgDataList = {first, empty, last};
    // An index past the end takes the last background, while a background inside the list that has
    // no spines falls back to the first one.
    EXPECT_EQ(setting.GetMainBgSpineList(9).front().spineName, "last");
    EXPECT_EQ(setting.GetMainBgSpineList(1).front().spineName, "first");
    EXPECT_EQ(setting.GetSpriteNumber(0, false, 0, false), "stagenumber_disable_0");
    // Changed after the current list was built and still seen by the lookup, because the list
    // shares the record instead of copying it.
    setting._chapterDataList[0]->stageNumberId = 2;
    EXPECT_EQ(setting.GetSpriteNumber(0, true, 7, false), "stagenumber2_7");
}

TEST_F(WorldMapSettingTest, NameRules) {
    EXPECT_EQ(WorldMapUtil::GetStageLinePrefabName(3), "StageLine_03");
    const WorldMapSpriteInfo ground = WorldMapUtil::GetGroundSpriteInfo(7);
    EXPECT_EQ(ground.assetName, "lobby_bg_ground");
    EXPECT_EQ(ground.spriteName, "bg07_land_short");
    EXPECT_EQ(ground.sortingOrder, 15);
    EXPECT_EQ(WorldMapUtil::GetGroundSpriteInfo(100).assetName, "lobby_bge02_ground");
    // The ground for id 100 takes its number from the end of the open skin's key: moon_05 gives
    // bge05, and with no skin it was bge02. The front spine of id 100 stays at E02 even with this
    // skin open.
    OpenSkin("moon_05");
    EXPECT_EQ(WorldMapUtil::GetGroundSpriteInfo(100).assetName, "lobby_bge05_ground");
    EXPECT_EQ(WorldMapUtil::GetGroundSpriteInfo(100).spriteName, "ground");
    EXPECT_EQ(WorldMapUtil::GetFrontSpineInfo(100).spineName, "LobbyE02_front");
    EXPECT_EQ(WorldMapUtil::GetFrontSpineInfo(12).spineName, "Lobby12_front");
    EXPECT_EQ(WorldMapUtil::GetFrontSpineInfo(12).sortingOrder, 20);
    EXPECT_EQ(WorldMapUtil::GetStageIconModeSpriteName(3, GameMode::GAMEMODE_KILLGUARDIAN), "stage03_mode4");
    EXPECT_EQ(WorldMapUtil::GetStageIconModeSpriteName(4, GameMode::GAMEMODE_NORMAL), "stage04_mode1");
    EXPECT_EQ(WorldMapUtil::GetStageIconModeMeSpriteName(GameMode::GAMEMODE_NORMAL),
              "lobby_stage_enable_mode_01");
    EXPECT_EQ(WorldMapUtil::GetStageIconModeMeBgSpriteName(GameMode::GAMEMODE_BALANCE),
              "lobby_stage_enable_03");
    EXPECT_EQ(WorldMapUtil::GetStageIconBodySpriteName(5, true), "lobby_stage_05_bg");
    EXPECT_EQ(WorldMapUtil::GetStageIconBodySpriteName(100, false), "lobby_stage_100");
    EXPECT_EQ(WorldMapUtil::GetStageEffectName(1), "open_stage_01");
    EXPECT_EQ(WorldMapUtil::GetGroundDecoAssetName(2), "lobby_bg02_ground");
}

TEST_F(WorldMapSettingTest, TheSampleLayoutPacksAndDumpsToItsRecords) {
    testsupport::TempFolder folder;
    const fs::path packed = folder.Path() / "LocalWorldMapSetting.json";
    std::ostringstream out, err;
    // Both runs write to the same stream, and the whole of it is parsed as JSON afterwards, so
    // pack must print nothing to out when it succeeds.
    ASSERT_EQ(MapTool::Run({"pack", WORLDMAP_SOURCE_DIR, packed.string()}, out, err), 0) << err.str();
    ASSERT_EQ(MapTool::Run({"dump", packed.string()}, out, err), 0) << err.str();
    json dumped = json::parse(out.str());
    EXPECT_EQ(dumped["name"], "LocalWorldMapSetting");
    // The name and, further down, the line list are added by packing and have no counterpart in
    // the source file. They are checked first and then taken out, so that the rest can be compared
    // as a whole.
    dumped.erase("name");
    // The folder's path line comes in with its samples: 15 control points, 17 x 5 samples.
    ASSERT_EQ(dumped["_stageLineList"].size(), 1u);
    EXPECT_EQ(dumped["_stageLineList"][0]["stageTypeIndex"], 0);
    EXPECT_EQ(dumped["_stageLineList"][0]["pts"].size(), 15u);
    EXPECT_EQ(dumped["_stageLineList"][0]["positions"].size(), 85u);
    const json packedLines = dumped["_stageLineList"];
    dumped.erase("_stageLineList");
    EXPECT_EQ(dumped, SampleSource()) << "every source record comes back as written";

    // Read returns a reason when it refuses and nothing when it succeeds, hence the ASSERT_FALSE.
    ASSERT_FALSE(WorldMapSettingJson::Read(dumped, setting));
    EXPECT_EQ(setting._chapterDataList.size(), 3u);
    EXPECT_EQ(setting._mainBgDataList.size(), 4u);
    // With four backgrounds the valid ids run from 0 to 3, so the league's is id 3.
    EXPECT_TRUE(setting._mainBgDataList.back().isChams) << "the league's background last";
    ASSERT_EQ(setting._stagesDataList.size(), 1u);
    EXPECT_EQ(setting._stagesDataList[0].stagePositions.size(), 15u);
    EXPECT_EQ(setting._commonObjectData.itemList.back().spriteName, "cloud");
    EXPECT_EQ(setting._groundScrollDataList.size(), 2u);
    EXPECT_EQ(setting._ChampionsLeagueDataList.front()->eventKey, "Normal");

    // The build packs the same records as the built-in copy.
    const auto builtin =
        engine::io::ReadFile(fs::path(GAME_ASSETS_DIR) / "UIPrefab/Lobby/LocalWorldMapSetting.json");
    ASSERT_TRUE(builtin);
    json builtinJson = json::parse(*builtin);
    builtinJson.erase("name");
    EXPECT_EQ(builtinJson["_stageLineList"], packedLines);
    builtinJson.erase("_stageLineList");
    EXPECT_EQ(builtinJson, SampleSource());
}

// Each case damages a fresh copy of the sample in one place and expects the refusal to contain the
// given text. The reasons hold the full path of the field, with list indices, so that a layout's
// writer can find the spot.
TEST_F(WorldMapSettingTest, ABadLayoutIsRefusedNamingTheRecordAndField) {
    struct Case {
        const char* what;
        std::function<void(json&)> damage;
        const char* reason;
    };
    // The index cases sit just past the end: the sample has one stage layout, so index 1 is
    // outside, and four backgrounds, so index 4 is. The number 1e300 is a finite double but lies
    // far above the largest float, about 3.4e38.
    const Case cases[] = {
        {"an index outside its list", [](json& j) { j["_chapterDataList"][2]["stageTypeId"] = 1; },
         "_chapterDataList[2].stageTypeId: index 1 lies outside _stagesDataList"},
        {"a league background outside the list",
         [](json& j) { j["_ChampionsLeagueDataList"][0]["mainBgId"] = 4; },
         "_ChampionsLeagueDataList[0].mainBgId: index 4"},
        {"an empty chapter list", [](json& j) { j["_chapterDataList"] = json::array(); },
         "_chapterDataList: needs"},
        {"an empty background list", [](json& j) { j["_mainBgDataList"] = json::array(); },
         "_mainBgDataList: needs"},
        {"a huge number", [](json& j) { j["_stagesDataList"][0]["stagePositions"][4][1] = 1e300; },
         "_stagesDataList[0].stagePositions[4][1]: needs a finite number"},
        {"a path in a name",
         [](json& j) { j["_mainBgDataList"][1]["spineList"][0]["spineName"] = "spine/lobby"; },
         "_mainBgDataList[1].spineList[0].spineName: \"spine/lobby\" is not a plain asset name"},
        {"a parent step", [](json& j) { j["_commonObjectData"]["itemList"][1]["assetName"] = "..lobby"; },
         "_commonObjectData.itemList[1].assetName"},
        {"no radius", [](json& j) { j["radius"] = 0; }, "radius: needs a radius above 0"},
        {"an unknown enum", [](json& j) { j["_mainBgDataList"][0]["spineList"][0]["type"] = "Water"; },
         "_mainBgDataList[0].spineList[0].type"},
        {"an unknown field", [](json& j) { j["_chapterDataList"][0]["mainBg"] = 1; },
         "_chapterDataList[0].mainBg: unknown"},
        {"a negative look", [](json& j) { j["_chapterDataList"][1]["stageIconId"] = -1; },
         "_chapterDataList[1].stageIconId"},
    };
    for (const Case& c : cases) {
        json source = SampleSource();
        c.damage(source);
        WorldMapSetting target;
        // Marks the target with a value the sample isn't expected to leave in place. If Read
        // stored fields before it had checked everything, this radius or the empty chapter list
        // would change.
        target.radius = 5.0f;
        const auto refusal = WorldMapSettingJson::Read(source, target);
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_NE(refusal->find(c.reason), std::string::npos) << c.what << ": " << *refusal;
        EXPECT_EQ(target.radius, 5.0f) << c.what << ": the target is untouched";
        EXPECT_TRUE(target._chapterDataList.empty()) << c.what;
    }
    // The tool refuses the same way and writes nothing.
    testsupport::TempFolder folder;
    json source = SampleSource();
    source["_chapterDataList"][0]["mainBgId"] = 9;
    engine::io::WriteFileAtomic(folder.Path() / "worldmap.json", source.dump());
    std::ostringstream out, err;
    // Exit code 1 stands for a layout that was refused, and 2, below, for a wrong number of
    // arguments.
    EXPECT_EQ(MapTool::Run({"pack", folder.Path().string(), (folder.Path() / "out.json").string()}, out, err),
              1);
    EXPECT_NE(err.str().find("_chapterDataList[0].mainBgId"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(folder.Path() / "out.json"));
    EXPECT_EQ(MapTool::Run({"pack", "only-one"}, out, err), 2);
}

}  // namespace
