/*
 * Checks how setting JSON and tab-separated text turn into asset tables, and how asset paths turn
 * into bundle, scene and setting names. The JSON tests build a text from rows, read it into a
 * record and then parse one named section of it. Ordinary sections come back as a table, but the
 * download and view sections fill static tables that are read through their own classes. That
 * state is shared, so what a parse leaves behind matters to the next one. The path rules at the
 * end are plain functions of a path, a name and a type and need no fixture.
 */
#include <gtest/gtest.h>

#include "content/AssetSetting.h"
#include "content/AssetSettingUtil.h"
#include "content/DownLoadSetting.h"
#include "content/PatchSystemManager.h"
#include "content/SettingData.h"
#include "tests/content/ContentTestSupport.h"
#include "ui/UISetting.h"

namespace {

using contenttest::DownloadRow;
using contenttest::Row;
using contenttest::SettingText;

class AssetTableTest : public contenttest::ContentFixture {};

// The earlier row is dropped rather than overwritten in place: fx_a, fx_b, fx_a becomes fx_b,
// fx_a. That is why index 0 is fx_b and the surviving fx_a carries the bundle name of the third
// row.
TEST_F(AssetTableTest, ANameListedTwiceKeepsOnlyTheLaterRow) {
    const auto record = ReadJsonSettingData(SettingText(
        {{"Effect",
          {Row("fx_a", false, "", "Effect/Common/first"), Row("fx_b", false, "", "Effect/Common/fx_b"),
           Row("fx_a", true, "effect/common_a", "")}}}));
    ASSERT_TRUE(record);
    const auto table = AssetSetting::ParseSettingData(&*record, "Effect");
    ASSERT_EQ(table->itemList.size(), 2u);
    EXPECT_EQ(table->itemList[0].assetName, "fx_b");
    const AssetSetting::Item* item = table->GetItem("fx_a");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->useAssetBundle);
    EXPECT_EQ(item->assetBundleName, "effect/common_a");
    EXPECT_EQ(table->assetType, AssetType::Effect);
    EXPECT_EQ(table->GetItem("fx_missing"), nullptr);
}

TEST_F(AssetTableTest, OnlyTheFirstSectionOfANameIsReadAndAMissingOneIsEmpty) {
    // Two sections share the name; the rows of the second are neither merged in nor allowed to
    // replace those of the first.
    const auto record =
        ReadJsonSettingData(SettingText({{"Sound", {Row("a", false, "", "Sound/Common/a")}},
                                         {"Sound", {Row("b", false, "", "Sound/Common/b")}}}));
    ASSERT_TRUE(record);
    const auto sounds = AssetSetting::ParseSettingData(&*record, "Sound");
    EXPECT_NE(sounds->GetItem("a"), nullptr);
    EXPECT_EQ(sounds->GetItem("b"), nullptr);
    EXPECT_TRUE(AssetSetting::ParseSettingData(&*record, "Sprite")->itemList.empty());
    // A null record still gives a table, so callers may look at itemList without testing the
    // pointer first.
    EXPECT_TRUE(AssetSetting::ParseSettingData(nullptr, "Sound")->itemList.empty());
    // An object without sections is valid and empty, unlike the texts refused further down.
    const auto empty = ReadJsonSettingData("{}");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->SettingData.empty());
}

// Of five rows three survive. a_a falls out for the lower-case "lobby" and d_a for the lower-case
// "yes". c_a is given by numbers, with spaces around one of them: 2 reads as Spine and " 1 " as
// Lobby. e_a is a well-formed row whose bundle is marked as not used, so it stays in the list but
// not among the bundles to fetch.
TEST_F(AssetTableTest, DownloadRowsNeedMemberNamesWithTheirCaseOrValues) {
    const auto record = ReadJsonSettingData(SettingText(
        {{"DownLoadSetting",
          {DownloadRow("a_a", "Spine", "lobby", "Yes", "Start"),
           DownloadRow("b_a", "Spine", "Lobby", "Yes", "Start"), DownloadRow("c_a", "2", " 1 ", "0", "0"),
           DownloadRow("d_a", "Spine", "Lobby", "yes", "Start"),
           DownloadRow("e_a", "Sprite", "Common", "No", "Start")}}}));
    ASSERT_TRUE(record);
    // The returned table is ignored because these rows go into the static list of DownLoadSetting.
    AssetSetting::ParseSettingData(&*record, "DownLoadSetting");
    const auto& items = DownLoadSetting::GetDownLoadSettingItemList();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].assetBundleName, "b_a");
    EXPECT_EQ(items[1].assetBundleName, "c_a");
    EXPECT_EQ(items[1].sceneType, AssetSceneType::Lobby);
    EXPECT_EQ(items[1].assetType, AssetType::Spine);
    // A bundle that is not used is never fetched.
    EXPECT_EQ(DownLoadSetting::GetBundleListByDownLoadType(DownLoadSetting::DownLoadType::Start),
              (std::vector<std::string>{"b_a", "c_a"}));
    // Scene lists stay empty until every stage's content is downloaded.
    EXPECT_TRUE(DownLoadSetting::GetBundleListByLoadSceneType(AssetSceneType::Lobby).empty());
    // The flag is stored first and the live manager destroyed after it, so the next lookup does
    // not meet an instance that was created before the flag was set.
    engine::io::PreferenceStore::SetInt("AllStageDownload", 1);
    engine::DestroyImmediate(PatchSystemManager::GetInstance()->gameObject());
    EXPECT_EQ(DownLoadSetting::GetBundleListByLoadSceneType(AssetSceneType::Lobby),
              (std::vector<std::string>{"b_a", "c_a"}));
}

// The first parse fills the list and keeps both rows of a_a, giving a count of 2. Parsing the same
// record again folds them into one, and the later row wins, so No and Background remain.
TEST_F(AssetTableTest, ARepeatedParseMergesABundleNamedTwice) {
    const std::string text = SettingText({{"DownLoadSetting",
                                           {DownloadRow("a_a", "Spine", "Lobby", "Yes", "Start"),
                                            DownloadRow("a_a", "Spine", "Lobby", "No", "Background")}}});
    const auto record = ReadJsonSettingData(text);
    AssetSetting::ParseSettingData(&*record, "DownLoadSetting");
    EXPECT_EQ(DownLoadSetting::GetItemCount(), 2);
    AssetSetting::ParseSettingData(&*record, "DownLoadSetting");
    ASSERT_EQ(DownLoadSetting::GetItemCount(), 1);
    EXPECT_EQ(DownLoadSetting::GetDownLoadSettingItemList()[0].useAssetBundle,
              DownLoadSetting::UseAssetBundle::No);
    EXPECT_EQ(DownLoadSetting::GetDownLoadSettingItemList()[0].downLoadType,
              DownLoadSetting::DownLoadType::Background);
}

// The uiView text picks the view, and a row whose text matches no view is skipped without failing
// the others. The rows land in the static view table, which is why the returned item list is
// empty.
TEST_F(AssetTableTest, ViewRowsReplaceTheViewTableAndDropUnknownViews) {
    SettingFileData good = Row("ConnectScene", false, "", "");
    good.uiView = "ConnectScene";
    SettingFileData unknown = Row("Nothing", false, "", "");
    unknown.uiView = "NoSuchView";
    const auto record = ReadJsonSettingData(SettingText({{"UISetting", {good, unknown}}}));
    ASSERT_TRUE(record);
    EXPECT_TRUE(AssetSetting::ParseSettingData(&*record, "UISetting")->itemList.empty());
    // Exactly one entry means that rows from an earlier parse are gone as well as the unknown
    // view.
    EXPECT_EQ(UISetting::items().size(), 1u);
    EXPECT_EQ(UISetting::GetAssetName(UI_VIEW::ConnectScene), "ConnectScene");
}

// The columns are name, bundle flag, bundle name and paths, split at tabs. The empty first line is
// skipped and the space before "a" is trimmed. Flags such as "TRUE" or "1" keep their row but read
// as false, whereas a row with just three columns is dropped, so five rows give four items.
TEST_F(AssetTableTest, TextTablesReadOnlyTrueAndTrueCapitalisedAsBundleFlags) {
    const auto table = AssetSetting::LoadFromText(
        "\n a\ttrue\tb_a\tSpine/Common/a\tAssets/a.prefab\n"
        "b\tTrue\tb_a\t\t\n"
        "c\tTRUE\tb_a\t\t\n"
        "d\t1\tb_a\t\t\n"
        "short\ttrue\tb_a\n");
    ASSERT_EQ(table->itemList.size(), 4u);
    EXPECT_TRUE(table->GetItem("a")->useAssetBundle);
    EXPECT_TRUE(table->GetItem("b")->useAssetBundle);
    EXPECT_FALSE(table->GetItem("c")->useAssetBundle);
    EXPECT_FALSE(table->GetItem("d")->useAssetBundle);
    EXPECT_EQ(table->GetItem("short"), nullptr);
}

TEST_F(AssetTableTest, SettingTextsThatNamePathsOrAreNotJsonAreRefusedWhole) {
    // One fault per row: a parent step in the name, an absolute path, a backslash in the bundle
    // name, a parent step inside a path, and an empty path segment.
    const std::vector<SettingFileData> bad = {
        Row("../x", false, "", "Effect/Common/x"), Row("x", false, "", "/etc/x"), Row("x", true, "a\\b", ""),
        Row("x", false, "", "Effect/../x"), Row("x", true, "effect//x_a", "")};
    for (const SettingFileData& row : bad) {
        // Declared inside the loop so that a reason left by an earlier row cannot pass for this
        // one's.
        std::string why;
        // A good row comes before the bad one, so a reader that kept what it had read so far would
        // be caught here.
        EXPECT_FALSE(ReadJsonSettingData(
            SettingText({{"Effect", {Row("fine", false, "", "Effect/Common/fine"), row}}}), &why))
            << row.assetName << " " << row.resourcePath << " " << row.assetBundleName;
        EXPECT_FALSE(why.empty());
    }
    // Wrong shapes at each depth: no JSON at all, an array at the root, a number for the section
    // list, a number for a row, and a string where the flag must be a boolean.
    for (const char* text :
         {"", "not json", "[]", R"({"SettingData": 3})", R"({"SettingData": [{"fileData": [1]}]})",
          R"({"SettingData": [{"fileData": [{"useAssetBundle": "yes"}]}]})"})
        EXPECT_FALSE(ReadJsonSettingData(text)) << text;
}

TEST(AssetPathRuleTest, LobbyArtOfLaterChaptersGetsABundleEach) {
    // The bundle name is the folder below this resource root in lower case with "_a" added, so
    // Spine/Lobby gives "spine/lobby_a". From chapter 15 on, the number becomes a path step of its
    // own.
    const std::string root = "Assets/~AssetbundleResource/Spine/Lobby/";
    EXPECT_EQ(AssetSettingUtil::GetAssetBundleName(root + "lobby14_a.json", "lobby14_a", AssetType::Spine),
              "spine/lobby_a");
    // The first chapter past the limit; 14 above still shares the folder's bundle, so the two
    // cases together pin the boundary.
    EXPECT_EQ(AssetSettingUtil::GetAssetBundleName(root + "lobby15_a.json", "lobby15_a", AssetType::Spine),
              "spine/lobby/15_a");
    // What follows the number in the asset name plays no part: "lobby16_idle" gives 16_a, not a
    // bundle for "idle".
    EXPECT_EQ(
        AssetSettingUtil::GetAssetBundleName(root + "lobby16_idle.json", "lobby16_idle", AssetType::Spine),
        "spine/lobby/16_a");
    // Other kinds, and names without a chapter, keep the folder's bundle.
    EXPECT_EQ(AssetSettingUtil::GetAssetBundleName(root + "lobby15_a.json", "lobby15_a", AssetType::Effect),
              "spine/lobby_a");
    EXPECT_EQ(AssetSettingUtil::GetAssetBundleName(root + "lob_a.json", "lob_a", AssetType::Spine),
              "spine/lobby_a");
    EXPECT_EQ(AssetSettingUtil::GetAssetBundleName("Assets/~AssetbundleResource/Effect/Lobby/fx_bg.json",
                                                   "fx_bg", AssetType::Effect),
              "effect/lobby_a");
    // For these sprites the chapter number stands at the end of the name, and the subfolder is
    // kept in front of it.
    EXPECT_EQ(AssetSettingUtil::GetAssetBundleName(
                  "Assets/~AssetbundleResource/Sprite/Lobby/map_icon/chapter_15.png", "chapter_15",
                  AssetType::Sprite),
              "sprite/lobby/map_icon/15_a");
    EXPECT_EQ(AssetSettingUtil::GetAssetBundleName(
                  "Assets/~AssetbundleResource/Sprite/Lobby/lobby_bg/lobby_bg15.png", "lobby_bg15",
                  AssetType::Sprite),
              "sprite/lobby/lobby_bg/15_a");
}

TEST(AssetPathRuleTest, ScenesResourcePathsAndSettingNames) {
    // The scene folder is matched without regard to case.
    EXPECT_EQ(AssetSettingUtil::GetAssetSceneTypeAtPath("Assets/Resources/Sound/INGAME/pop.wav"),
              AssetSceneType::Ingame);
    EXPECT_EQ(AssetSettingUtil::GetAssetSceneTypeAtPath("Assets/~AssetbundleResource/Spine/Connect/a.json"),
              AssetSceneType::Connect);
    // A path outside the two resource roots counts as Common, even though it has a Lobby folder in
    // it.
    EXPECT_EQ(AssetSettingUtil::GetAssetSceneTypeAtPath("Assets/Other/Sound/Lobby/a.wav"),
              AssetSceneType::Common);
    EXPECT_EQ(AssetSettingUtil::GetResoucePath("Assets/Resources/Sound/Common/pop.wav"), "Sound/Common/pop");
    // A path without an extension must come through whole, with nothing cut from the name.
    EXPECT_EQ(AssetSettingUtil::GetResoucePath("Assets/Resources/Sound/Common/pop"), "Sound/Common/pop");
    EXPECT_EQ(AssetSettingUtil::GetSettingName(AssetType::Spine), "SpineAssetSetting");
    EXPECT_EQ(AssetSettingUtil::GetSettingName(AssetType::MAX), "");
    EXPECT_EQ(AssetSettingUtil::GetSettingResoucesPath("UISetting"), "Settings/UISetting");
    // The digit in "deco3_tree" selects the folder Layer3.
    EXPECT_EQ(AssetSettingUtil::GetSceneTypeRootPathDecoration(AssetType::Decoration, AssetSceneType::Lobby,
                                                               "deco3_tree"),
              "Assets/~AssetbundleResource/Decoration/Lobby/Layer3");
    EXPECT_TRUE(AssetSettingUtil::GetUseAssetBundleAtPath("Assets/~AssetbundleResource/Spine/Lobby/a.json"));
}

}  // namespace
