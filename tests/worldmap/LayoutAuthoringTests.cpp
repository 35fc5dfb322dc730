// The layout's authoring operations and `maptool edit` / `maptool effects`.
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/io/Files.h"
#include "engine/render/RenderList.h"
#include "engine/scene/World.h"
#include "tests/support/TempFolder.h"
#include "tools/maptool/MapTool.h"
#include "worldmap/GroundDeco.h"
#include "worldmap/GroundScroll.h"
#include "worldmap/Stage.h"
#include "worldmap/StageNumber.h"
#include "worldmap/WorldMapLoader.h"
#include "worldmap/WorldMapSetting.h"
#include "worldmap/WorldMapSettingJson.h"
#include "worldmap/WorldMapUtil.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The marker is stored twice, as the red part of startColor and as the digit in the spine name, so
// Bg(9) names "Lobby09_sky". Whole single digits keep the name's form, and the float compares
// exactly when it is read back.
MainBgData Bg(float marker, bool league = false) {
    MainBgData bg;
    bg.startColor = engine::Color{marker, 0.0f, 0.0f, 1.0f};
    WorldMapSpineInfo spine;
    spine.spineName = "Lobby0" + std::to_string(static_cast<int>(marker)) + "_sky";
    bg.spineList.push_back(spine);
    bg.isChams = league;
    return bg;
}

// Reads back the number that Bg put into the red channel, so the order of a list after an
// operation can be checked one number per entry.
float Marker(const MainBgData& bg) {
    return bg.startColor.r;
}

// The ground id is set ten above the background id, so Chapter(0) has ground 10 and Chapter(1) has
// ground 11. Every call makes its own record, so two chapters share data only if the operation
// under test makes them do so.
ChapterDataRef Chapter(int mainBgId) {
    auto chapter = std::make_shared<ChapterData>();
    chapter->mainBgId = mainBgId;
    chapter->groundId = mainBgId + 10;
    return chapter;
}

TEST(LayoutAuthoringTest, MainBackgroundsAreAddedBeforeTheLeagueAndCopied) {
    WorldMapSetting setting;
    // The league's entry stands last. The new background goes in front of it as a copy of the
    // entry before, so markers 0 1 9 become 0 1 1 9.
    setting._mainBgDataList = {Bg(0), Bg(1), Bg(9, true)};
    ASSERT_TRUE(setting.NewMainBgData());
    ASSERT_EQ(setting.GetMainBgCount(), 4);
    EXPECT_EQ(Marker(setting._mainBgDataList[2]), 1.0f) << "B0 B1 B1' L";
    EXPECT_FALSE(setting._mainBgDataList[2].isChams);
    EXPECT_EQ(Marker(setting._mainBgDataList[3]), 9.0f);
    EXPECT_TRUE(setting._mainBgDataList[3].isChams);

    // A list with a single entry is refused and keeps its length.
    WorldMapSetting one;
    one._mainBgDataList = {Bg(0)};
    EXPECT_FALSE(one.NewMainBgData()) << "the league's background must be there to insert before";
    EXPECT_EQ(one.GetMainBgCount(), 1);

    WorldMapSetting league;
    // Bg(9) is passed here without the league flag, so a true isChams on the copy at index 2 shows
    // that the operation sets the flag itself and does not take it from the entry it copies.
    league._mainBgDataList = {Bg(0), Bg(9)};
    league.NewMainBgData_Champions();
    ASSERT_EQ(league.GetMainBgCount(), 3);
    EXPECT_EQ(Marker(league._mainBgDataList[2]), 9.0f) << "B0 L L'";
    EXPECT_TRUE(league._mainBgDataList[2].isChams);
    // With nothing to copy, the operation still adds an entry, a default record.
    WorldMapSetting empty;
    empty.NewMainBgData_Champions();
    ASSERT_EQ(empty.GetMainBgCount(), 1);
    EXPECT_EQ(empty._mainBgDataList[0], MainBgData{}) << "an empty background, isChams false";

    WorldMapSetting copy;
    copy._mainBgDataList = {Bg(0, true), Bg(1), Bg(2)};
    // The target comes first and the source second: entry 0 takes the colours and spines of entry
    // 2. Entry 0 began with isChams true and entry 2 with false, so the flag that stays true
    // belongs to the target.
    ASSERT_TRUE(copy.CopyMainBgData(0, 2));
    EXPECT_EQ(Marker(copy._mainBgDataList[0]), 2.0f) << "B2' B1 B2";
    EXPECT_EQ(copy._mainBgDataList[0].spineList, copy._mainBgDataList[2].spineList);
    EXPECT_TRUE(copy._mainBgDataList[0].isChams) << "isChams is not copied";
    // The whole list is kept for comparison, so a refused copy from index 5 of a three-entry list
    // is shown to change no entry at all.
    const auto before = copy._mainBgDataList;
    EXPECT_FALSE(copy.CopyMainBgData(0, 5));
    EXPECT_EQ(copy._mainBgDataList, before);
}

TEST(LayoutAuthoringTest, ChapterAddRepeatsTheLayoutsAsNewRecords) {
    WorldMapSetting setting;
    setting._chapterDataList = {Chapter(0), Chapter(1)};
    // The argument is the total wanted, not the number to add: two chapters become five. Chapter i
    // repeats chapter i % 2, so index 4 has background 0 again.
    setting.ChapterAdd(5);
    ASSERT_EQ(setting.GetChapterCount_Editor(), 5);
    const int expected[] = {0, 1, 0, 1, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(setting.GetMainBgId_Editor(i), expected[i]) << "A B A' B' A''";
    // Two checks belong together here: the records are equal by value, yet their pointers differ.
    // A list that repeated the same pointer would pass the first check and fail the second.
    EXPECT_EQ(*setting._chapterDataList[2], *setting._chapterDataList[0]);
    EXPECT_NE(setting._chapterDataList[2].get(), setting._chapterDataList[0].get()) << "new records";
    // An edit of the repeated chapter must not reach its source, which still has the ground 0 + 10
    // that Chapter(0) gave it.
    setting._chapterDataList[2]->groundId = 77;
    EXPECT_EQ(setting._chapterDataList[0]->groundId, 10);

    // League chapters are counted apart from the ordinary ones, whose count further down is
    // unaffected by this call. Asking for index 3 when there is one league chapter gives an empty
    // event id and background 0 instead of failing.
    setting.NewChapterData_Champions();
    ASSERT_EQ(setting.GetChapterCount_Champions(), 1);
    EXPECT_EQ(*setting.GetChapterData_Champions(0), ChapterData{}) << "an empty list gives a zero layout";
    EXPECT_EQ(setting.GetEventId_Champions(3), "");
    EXPECT_EQ(setting.GetMainBgId_Champions(3), 0);
    // Five chapters have the indexes 0 to 4, so 5 is just past the end and refused, while 4 is the
    // last one that can be deleted.
    EXPECT_FALSE(setting.DeleteChapterData(5));
    EXPECT_TRUE(setting.DeleteChapterData(4));
    EXPECT_EQ(setting.GetChapterCount_Editor(), 4);
}

TEST(LayoutAuthoringTest, EntriesStagesAndSorting) {
    WorldMapSetting setting;
    setting._mainBgDataList = {MainBgData{}};
    ASSERT_TRUE(setting.CreateMainBgSpine(0));
    // This refers to an element inside the spine list, so its checks must come before that list is
    // replaced further down; the sprite and effect made in between go into lists of their own.
    const WorldMapSpineInfo& made = setting._mainBgDataList[0].spineList[0];
    EXPECT_EQ(made.position, (engine::Vector2{0.0f, -568.0f}));
    EXPECT_EQ(made.type, WorldMapSpineInfo::Type::Sky);
    EXPECT_EQ(made.anchor, WorldMapSpineInfo::Anchor::Bottom);
    EXPECT_EQ(made.sortingOrder, 0);
    // Each kind of entry gets its own starting order: 0 for a spine, 15 for a sprite and 14 for an
    // effect. The effect is anchored to the center, the spine to the bottom.
    ASSERT_TRUE(setting.CreateMainBgSpriteInfo(0));
    EXPECT_EQ(setting._mainBgDataList[0].sprietList[0].sortingOrder, 15);
    ASSERT_TRUE(setting.CreateMainBgEffectInfo(0));
    EXPECT_EQ(setting._mainBgDataList[0].effectsList[0].sortingOrder, 14);
    EXPECT_EQ(setting._mainBgDataList[0].effectsList[0].anchor, WorldMapSpineInfo::Anchor::Center);

    // A reference to the live list, so what the sorting calls do to the setting shows here without
    // fetching it again.
    auto& spines = setting._mainBgDataList[0].spineList;
    spines = {};
    // The values are picked so that each sort brings another entry to the front: "c" stands first
    // unsorted, "b" has the lowest order and "a" has both the first name and the highest order.
    for (const auto& [name, order] : {std::pair{"c", 2}, {"a", 3}, {"b", 1}}) {
        WorldMapSpineInfo spine;
        spine.spineName = name;
        spine.sortingOrder = order;
        spines.push_back(spine);
    }
    const auto unsorted = spines;
    // An unknown sort type still returns true. The result tells whether the background exists, not
    // whether something moved.
    ASSERT_TRUE(setting.SortingSpineList(0, 3));
    EXPECT_EQ(spines, unsorted) << "sort type 3 leaves the list";
    ASSERT_TRUE(setting.SortingSpineList(0, 1));
    EXPECT_EQ(spines[0].spineName, "b");
    ASSERT_TRUE(setting.SortingSpineList(0, 0));
    EXPECT_EQ(spines[0].spineName, "a");
    // There is one background, so index 1 is refused.
    EXPECT_FALSE(setting.SortingSpineList(1, 0));

    // Only the positions are filled in by the test, so the pivot of 640 and the width of 1920
    // checked at the end are what a new stage layout starts with.
    setting.NewStagesData();
    setting._stagesDataList[0].stagePositions = {{10, 20}, {30, 40}};
    // This getter changes the list. Two positions are stored, so asking for index 4 adds zero
    // positions at 2, 3 and 4 and returns the last of them. A stage layout that does not exist
    // gives an empty optional instead of being created.
    const std::optional<engine::Vector2> padded = setting.GetStagePostion(0, 4);
    ASSERT_TRUE(padded);
    EXPECT_EQ(*padded, (engine::Vector2{0.0f, 0.0f}));
    EXPECT_EQ(setting.GetStageCount(0), 5) << "padded up to and including index 4";
    EXPECT_FALSE(setting.GetStagePostion(1, 0));
    EXPECT_EQ(setting._stagesDataList[0].pivotX, 640.0f);
    EXPECT_EQ(setting._stagesDataList[0].bgWidth, 1920.0f);
}

TEST(LayoutAuthoringTest, TheLobbyEffectListHoldsOnlyLobbyNames) {
    const std::vector<std::string> list = WorldMapUtil::GetLobbyEffectList();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0], "fx_lobby_17_Bubble_whirl_002") << "ascending by value";
    // Both "lobby" and "Lobby" occur in the listed names, so the check accepts either spelling.
    for (const std::string& name : list)
        EXPECT_TRUE(name.find("lobby") != std::string::npos || name.find("Lobby") != std::string::npos)
            << name;
    // A name that is not listed gives -1, so a caller must test for it before using the number as
    // an index.
    EXPECT_EQ(WorldMapUtil::GetLobbyEffectIndex("Lobby17_starfruit_sea_wood_L_fx_01"), 11);
    EXPECT_EQ(WorldMapUtil::GetLobbyEffectIndex("chapter_clear_01"), -1) << "no lobby in the name";
    EXPECT_EQ(WorldMapUtil::GetLobbyEffectIndex("LOBBY"), -1);
}

// maptool edit on a copy of the sample layout.
class MapToolEditTest : public ::testing::Test {
protected:
    // The edits run on a copy in the temporary folder, so the sample in the source tree stays as
    // it is for the other tests. A failed assertion here keeps the test body from running without
    // its file.
    void SetUp() override {
        const auto layout = engine::io::ReadFile(fs::path(WORLDMAP_SOURCE_DIR) / "worldmap.json");
        ASSERT_TRUE(layout);
        original = *layout;
        ASSERT_TRUE(engine::io::WriteFileAtomic(File(), original));
    }
    // Both streams are emptied first, so out and err hold the text of the latest command alone.
    // The result is the tool's exit status.
    int Run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return MapTool::Run(args, out, err);
    }
    std::string File() const { return (folder.Path() / "worldmap.json").string(); }
    // Relies on SetUp having written the file, as the result is dereferenced without a check.
    std::string Text() const { return *engine::io::ReadFile(File()); }
    // Parses the file anew on each call, so a value seen here has really been saved and can still
    // be loaded. The reader returns something true on failure, hence EXPECT_FALSE; an ASSERT
    // cannot be used in a function that returns a value.
    WorldMapSetting Read() const {
        WorldMapSetting setting;
        EXPECT_FALSE(WorldMapSettingJson::Read(json::parse(Text()), setting));
        return setting;
    }

    testsupport::TempFolder folder;
    // The sample's exact text, against which a refused operation is measured.
    std::string original;
    std::ostringstream out, err;
};

TEST_F(MapToolEditTest, AnOperationChangesTheSourceAndStaysReadable) {
    // The count is taken from the file, so the test holds however many backgrounds the sample has.
    const int bgs = Read().GetMainBgCount();
    // The commands build on one another in the same file, and each one must succeed before its
    // result is read. On a failure the tool's own error text is printed.
    ASSERT_EQ(Run({"edit", File(), "NewMainBgData"}), 0) << err.str();
    EXPECT_EQ(Read().GetMainBgCount(), bgs + 1);
    ASSERT_EQ(Run({"edit", File(), "ChapterAdd", "5"}), 0) << err.str();
    EXPECT_EQ(Read().GetChapterCount_Editor(), 5);
    // The indexes go from the outside in: the background, then the spine within it, then the new
    // value.
    ASSERT_EQ(Run({"edit", File(), "SetMainBgSpineName", "0", "0", "Lobby02_sky"}), 0) << err.str();
    EXPECT_EQ(Read()._mainBgDataList[0].spineList[0].spineName, "Lobby02_sky");
    ASSERT_EQ(Run({"edit", File(), "SetMainBgSpineType", "0", "0", "Front"}), 0) << err.str();
    EXPECT_EQ(Read()._mainBgDataList[0].spineList[0].type, WorldMapSpineInfo::Type::Front);
    // A colour is a single argument with four parts. 0.5 and 0.25 have exact float values, so the
    // colours can be compared for equality.
    ASSERT_EQ(Run({"edit", File(), "SetStartBgColor", "1", "0.5,0.25,0,1"}), 0) << err.str();
    EXPECT_EQ(Read()._mainBgDataList[1].startColor, (engine::Color{0.5f, 0.25f, 0.0f, 1.0f}));

    // A getter prints its result as one line of JSON, so a string comes with its quotes and a
    // position as an array.
    ASSERT_EQ(Run({"edit", File(), "GetMainBgSpineName", "0", "0"}), 0) << err.str();
    EXPECT_EQ(out.str(), "\"Lobby02_sky\"\n");
    // Taken just before a command that is a getter by name but still rewrites the file: index 40
    // makes the list grow to 41 positions, 0 to 40.
    const std::string before = Text();
    ASSERT_EQ(Run({"edit", File(), "GetStagePostion", "0", "40"}), 0) << err.str();
    EXPECT_EQ(out.str(), "[0.0,0.0]\n");
    EXPECT_EQ(Read().GetStageCount(0), 41) << "the padding is kept, as the operation grows the list";
    EXPECT_NE(Text(), before);
}

TEST_F(MapToolEditTest, RefusalsLeaveTheFileUnchanged) {
    // The arguments that follow "edit" and the file, the exit status expected, and a piece of the
    // message that must appear in the error stream.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    // Status 1 is a well-formed command refused for its values, such as an index past the end, a
    // colour with two parts or a number that is not finite. Status 2 is a command that cannot be
    // started: an argument is missing or the operation is unknown.
    const Case cases[] = {
        {{"DeleteChapterData", "9"}, 1, "outside its list"},
        {{"CopyMainBgData", "0", "5"}, 1, "outside its list"},
        {{"SetMainBgSpineName", "0", "7", "x"}, 1, "outside its list"},
        {{"SetMainBgSpineName", "0", "0", "../x"}, 1, "plain asset name"},
        {{"SetMainBgSpineType", "0", "0", "Sideways"}, 1, "not one of the names"},
        {{"GetStagePostion", "0", "-1"}, 1, "outside its list"},
        {{"SetStartBgColor", "0", "1,2"}, 1, "r,g,b,a"},
        {{"SetStagesPivotX", "0", "nan"}, 1, "finite number"},
        {{"DeleteStagesData", "0"}, 1, "the game refuses"},
        {{"ChapterAdd"}, 2, "takes 1 argument"},
        {{"Explode"}, 2, "unknown operation"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"edit", File()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(Run(args), c.status) << c.args[0];
        EXPECT_NE(err.str().find(c.says), std::string::npos) << c.args[0] << ": " << err.str();
        // The raw text is compared, not the parsed layout, so even a rewrite that meant the same
        // would be noticed. As it is checked after every case, each one starts from the untouched
        // file.
        EXPECT_EQ(Text(), original) << c.args[0];
    }
    // The operation is valid and needs no arguments, so the status 1 comes from the file that
    // cannot be read.
    EXPECT_EQ(Run({"edit", (folder.Path() / "missing.json").string(), "NewStagesData"}), 1);
}

TEST_F(MapToolEditTest, EffectsPrintsTheListAndAnIndex) {
    ASSERT_EQ(Run({"effects"}), 0);
    // The first line is 31 characters with its line break: the index, a space and the 28
    // characters of the name.
    EXPECT_EQ(out.str().substr(0, 31), "0 fx_lobby_17_Bubble_whirl_002\n");
    ASSERT_EQ(Run({"effects", "fx_lobby_19_a"}), 0);
    EXPECT_EQ(out.str(), "1\n");
    // An unknown name is an answer and not an error: -1 is printed and the status stays 0.
    ASSERT_EQ(Run({"effects", "chapter_clear_01"}), 0);
    EXPECT_EQ(out.str(), "-1\n");
}

}  // namespace

// The preview of WorldMapLoader over the sample layout.
namespace {

// Holds the sample layout in memory and a loader that previews it. Tests load a part, move its
// nodes and save, then look at the layout's records; no file is written.
class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto text = engine::io::ReadFile(fs::path(WORLDMAP_SOURCE_DIR) / "worldmap.json");
        ASSERT_TRUE(text);
        ASSERT_FALSE(WorldMapSettingJson::Read(json::parse(*text), *layout));
        // Fifteen positions on the sample's stage layout.
        auto& positions = layout->_stagesDataList[0].stagePositions;
        // The sample's own positions are replaced, so the tests know the stage count. x runs from
        // -900 to 780 in steps of 120, and y goes 0, 40, 80 and round again.
        positions.clear();
        for (int k = 0; k < 15; ++k)
            positions.push_back(
                {-900.0f + 120.0f * static_cast<float>(k), static_cast<float>(k % 3) * 40.0f});
        loader = WorldMapLoader::Build(nullptr)->GetComponent<WorldMapLoader>();
        // The loader gets its layout before the first frame runs.
        loader->SetLayout(layout);
        world.RunFrames(1);
    }

    // Declared before the layout, so the world already exists when the layout's initializer
    // creates its object.
    engine::World world;
    WorldMapSetting* layout = engine::GameObject::Create("WorldMapSetting")->AddComponent<WorldMapSetting>();
    WorldMapLoader* loader = nullptr;
};

TEST_F(PreviewTest, LoadChapterMakesNumberedNodesAndSavesNothing) {
    // The whole layout as JSON, so that a change to any written field shows up in the comparison
    // after the saves.
    const json before = WorldMapSettingJson::Write(*layout, "");
    ASSERT_TRUE(loader->LoadChapter(0));
    ASSERT_EQ(loader->_stageList.size(), 15u);
    EXPECT_EQ(loader->_stageList.front()->gameObject()->name(), "stage_01");
    EXPECT_EQ(loader->_stageList.back()->gameObject()->name(), "stage_15");
    StageNumber* digits = loader->_stageList.back()->stageNumber->GetComponent<StageNumber>();
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->num1->spriteName, layout->GetEnableSpriteNumber(0, 1, true)) << "15: 1 then 5";
    EXPECT_EQ(digits->num2->spriteName, layout->GetEnableSpriteNumber(0, 5, true));
    // A moved node and animation after LoadChapter alone: the saves write nothing.
    loader->_stageList[0]->gameObject()->SetLocalPosition({1, 2, 0});
    ASSERT_FALSE(loader->_mainBgSpineAnimations.empty());
    loader->_mainBgSpineAnimations[0]->gameObject()->SetLocalPosition({5, 6, 0});
    // LoadChapter alone leaves both saves without effect. They write once LoadMainBgData or
    // LoadStagesData has been called, as the next test does.
    loader->SaveMainBgData();
    loader->SaveStagesData();
    EXPECT_EQ(WorldMapSettingJson::Write(*layout, ""), before);
    EXPECT_FALSE(loader->LoadChapter(99)) << "an index outside the stored list";
}

TEST_F(PreviewTest, AMovedAnimationThenSaveStoresItsPosition) {
    ASSERT_TRUE(loader->LoadChapter(0));
    // The chapter's background id is used directly as the index into the background list.
    const int bg = layout->GetChapterData_Editor(0)->mainBgId;
    loader->LoadMainBgData(bg, &layout->_mainBgDataList[static_cast<size_t>(bg)], true);
    ASSERT_FALSE(loader->_mainBgSpineAnimations.empty());
    engine::GameObject* spine = loader->_mainBgSpineAnimations[0]->gameObject();
    // The save takes x and y from the node's local position. The stored position has two parts, so
    // z is dropped.
    spine->SetLocalPosition({123.0f, -45.0f, 0.0f});
    loader->SaveMainBgData();
    EXPECT_EQ(layout->_mainBgDataList[static_cast<size_t>(bg)].spineList[0].position,
              (engine::Vector2{123.0f, -45.0f}));
    EXPECT_EQ(loader->GetSpineSortingOrder(spine->name()),
              layout->_mainBgDataList[static_cast<size_t>(bg)].spineList[0].sortingOrder);
    EXPECT_EQ(loader->GetSpineSortingOrder("missing"), -1);

    loader->LoadStagesData(0, 0, 1);
    // Stages are selected by an index from zero: SelectStage(3) is the node whose position lands
    // in stagePositions[3], and 15 is one past the last of the fifteen, which gives null.
    loader->SelectStage(3)->SetLocalPosition({7.0f, 8.0f, 0.0f});
    loader->SaveStagesData();
    EXPECT_EQ(layout->_stagesDataList[0].stagePositions[3], (engine::Vector2{7.0f, 8.0f}));
    EXPECT_EQ(loader->SelectStage(15), nullptr);
}

// The preview fills the map's decoration rings for the chapter's ground and makes the layout's
// ground rings, not moved for the screen's height; its wheel turns both as the lobby does.
TEST_F(PreviewTest, GroundRingsAndDecorationsTurnWithThePreviewWheel) {
    ASSERT_TRUE(loader->LoadChapter(0));
    ASSERT_EQ(loader->_groundDecoList.size(), 3u) << "one ring of each type";
    for (const auto& deco : loader->_groundDecoList) {
        SCOPED_TRACE(deco->gameObject()->name());
        EXPECT_TRUE(deco->gameObject()->activeSelf());
        EXPECT_FALSE(deco->_itemList.empty());
    }
    loader->LoadGroundScrollData(*layout);
    // The second load is deliberate: without replacement there would be four rings. The count over
    // the child objects shows that the old rings are gone from the scene as well as from the list.
    loader->LoadGroundScrollData(*layout);
    ASSERT_EQ(loader->_groundScrollList.size(), 2u) << "a load replaces the rings made before";
    EXPECT_EQ(loader->gameObject()->GetComponentsInChildren<GroundScroll>(true).size(), 2u);
    EXPECT_EQ(loader->_groundScrollList[0]->gameObject()->name(), "Ground_0");
    EXPECT_EQ(loader->_groundScrollList[1]->gameObject()->name(), "Ground_1");
    // The ring sits one radius down.
    EXPECT_EQ(loader->_groundScrollList[0]->gameObject()->localPosition().y, -loader->groundRadius_0);
    EXPECT_FALSE(loader->_groundScrollList[0]->sprRendererList.empty());

    // A -10 degree turn: the rings by +speed, every decoration by +3 (wrapped within 290 .. 330).
    std::vector<std::vector<float>> before;
    // The angles are copied ring by ring in list order, so before[r][i] belongs to item i of ring
    // r after the turn.
    for (const auto& deco : loader->_groundDecoList) {
        before.emplace_back();
        for (const GroundDeco::decoItem& item : deco->_itemList)
            before.back().push_back(item.angle);
    }
    loader->SetScrollAngle(-10.0f, layout->radius);
    // The rings turn against the wheel at their own rates: -10 degrees gives a tenth of it, 1.0,
    // on the first ring and a quarter, 2.5, on the second.
    EXPECT_NEAR(loader->_groundScrollList[0]->angle(), 1.0f, 1e-4);
    EXPECT_NEAR(loader->_groundScrollList[1]->angle(), 2.5f, 1e-4);
    for (size_t r = 0; r < before.size(); ++r)
        for (size_t i = 0; i < before[r].size(); ++i) {
            // An item that passes the end comes in again at the start: 328 + 3 = 331 is beyond
            // 330, so one window of 40 is taken off and it stands at 291.
            float expected = before[r][i] + 3.0f;
            if (expected > GroundDeco::kWindowEnd) expected -= GroundDeco::kWindow;
            EXPECT_NEAR(loader->_groundDecoList[r]->_itemList[i].angle, expected, 1e-3);
        }

    loader->DeleteAllGroundScrollData();
    EXPECT_TRUE(loader->_groundScrollList.empty());
    EXPECT_TRUE(loader->gameObject()->GetComponentsInChildren<GroundScroll>(true).empty());
}

// The preview's sky draws the edited background's three colours, top to bottom, as the lobby's does.
TEST_F(PreviewTest, TheSkyDrawsTheBackgroundsGradient) {
    ASSERT_TRUE(loader->LoadChapter(0));
    const MainBgData& bg =
        layout->_mainBgDataList[static_cast<size_t>(layout->GetChapterData_Editor(0)->mainBgId)];
    // Builds a new render list on each call, so colours changed in between are seen. The gradient
    // is returned as a copy, and as an empty list if no sky is drawn.
    const auto skyOf = [this] {
        for (const engine::render::DrawCommand& cmd :
             engine::render::RenderList::Build(loader->gameObject(), true))
            if (cmd.path.ends_with("/skyBg")) return cmd.gradient;
        return std::vector<engine::Color>{};
    };
    EXPECT_EQ(skyOf(), (std::vector<engine::Color>{bg.startColor, bg.middleColor, bg.endColor}));
    // Colours set on the preview's sky are what Save stores back.
    loader->LoadMainBgData(0, &layout->_mainBgDataList[0], true);
    const engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    // The colour is set on the sky's material alone. The sky draws it at once, while the layout's
    // record gets it from the save. at(1) throws if no sky was found, where [] would read past the
    // end.
    loader->matSkyBg->SetColor("_MiddleColor", red);
    EXPECT_EQ(skyOf().at(1), red);
    loader->SaveMainBgData();
    EXPECT_EQ(layout->_mainBgDataList[0].middleColor, red);
}

}  // namespace
