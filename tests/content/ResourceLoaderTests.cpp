/*
 * Checks where the resource loader finds views, prefabs and skeletal objects: in built-in paths
 * during the first scene, and after that through parsed setting tables that lead to packaged
 * builders or to open bundles. The fixture writes bundles into the cache under their content hash
 * and gives the manager a matching manifest, so they load without a network. Opens finish over
 * world frames, so tests call Step before they look at the results. Where an open should succeed,
 * CacheBundles comes first and MarkManagerReady second. The last tests use the bundle manager
 * directly for variants, dependencies and damaged files.
 */
#include <gtest/gtest.h>

#include "app/SceneManager.h"
#include "board/IngameScene.h"
#include "content/BuiltinResources.h"
#include "content/ObjectTemplates.h"
#include "engine/anim/SkeletonAnimation.h"
#include "tests/content/ContentTestSupport.h"
#include "ui/UIPnlView.h"
#include "ui/ViewTemplates.h"

namespace {

using contenttest::DataEntry;
using contenttest::EntryFor;
using contenttest::ObjectEntry;
using contenttest::Row;
using contenttest::SettingText;

// Adds nothing to UIPnlView; it just gives a built object a view component to carry.
class TestView : public UIPnlView {};

// The name given here is temporary: the tests expect the loader to rename the object after the
// view or its asset.
engine::GameObject* MakeTestView(engine::GameObject* parent, const char* name) {
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    root->AddComponent<TestView>();
    return root;
}

class ResourceLoaderTest : public contenttest::ContentFixture {
protected:
    // Paths and templates are registered through static calls and don't belong to the world, so
    // they are taken out by hand. The base TearDown follows and unplugs the hooks.
    void TearDown() override {
        BuiltinResources::ResetPaths();
        ObjectTemplates::Unregister("TestTemplate");
        contenttest::ContentFixture::TearDown();
    }
    ResourceLoaderManager& loader = *ResourceLoaderManager::GetInstance();
    AssetBundles::AssetBundleManager& bundles = *AssetBundles::AssetBundleManager::GetInstance();

    // Puts bundles into the manifest and the cache, as an earlier run would have left them.
    void CacheBundles(const std::vector<std::pair<std::string, std::vector<ContentAsset>>>& contents,
                      std::vector<std::string> variants = {}) {
        // Each call builds a new manifest and hands it over as a whole, so a test must pass all
        // its bundles in one call. A failed ASSERT in here leaves this helper but not the test
        // that called it.
        AssetBundleManifest manifest;
        for (const auto& [name, entries] : contents) {
            const std::string bytes = AssetBundleFile::Write(entries);
            manifest.Add(EntryFor(name, bytes));
            ASSERT_TRUE(engine::io::WriteFileAtomic(
                AssetBundles::AssetBundleManager::CachePathOf(engine::codec::Sha256Hex(bytes)), bytes));
        }
        manifest.SetBundlesWithVariant(std::move(variants));
        bundles.SetManifest(std::move(manifest));
    }
    // Saves the manager's current manifest as the local copy and loads it back. It dereferences
    // that manifest, so one must have been set before, as CacheBundles does.
    void MarkManagerReady() {
        // Offline with a saved manifest the manager is ready at once.
        const std::string bytes = contenttest::ManifestBundle(*bundles.AssetBundleManifestObject());
        ASSERT_TRUE(engine::io::WriteFileAtomic(
            engine::io::Folders::PersistentPath() / "LocalAssetbundle" / "AssetBundleManifest.asset", bytes));
        ASSERT_TRUE(loader.LoadLocalManifest());
    }
};

TEST_F(ResourceLoaderTest, TheFirstSceneFallsBackToItsOwnFoldersThenCommonBeforeTheTablesExist) {
    // The fallback holds for the Connect scene alone, so the test first makes sure that it starts
    // there.
    ASSERT_EQ(SceneManager::GetInstance()->currentScene(), SceneManager::SceneName::Connect);
    // A view with no built-in template of its own, so only the paths given here can make it.
    constexpr UI_VIEW kBare = UI_VIEW::deletePopupIngameBuyItem;
    ASSERT_FALSE(ViewTemplates::Has("deletePopupIngameBuyItem"));
    // With just the Common path registered, the search passes the Connect folder and ends here.
    BuiltinResources::RegisterPath("UIPrefab/Common/deletePopupIngameBuyItem",
                                   [](engine::GameObject* parent) { return MakeTestView(parent, "common"); });
    engine::GameObject* common = loader.LoadUIPrefab(kBare);
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->name(), "deletePopupIngameBuyItem");
    EXPECT_EQ(loader.lastSource(), "builtin:UIPrefab/Common/deletePopupIngameBuyItem");
    // Once both paths exist the scene's own folder wins, which shows that it is searched before
    // Common.
    BuiltinResources::RegisterPath(
        "UIPrefab/Connect/deletePopupIngameBuyItem",
        [](engine::GameObject* parent) { return MakeTestView(parent, "connect"); });
    ASSERT_NE(loader.LoadUIPrefab(kBare), nullptr);
    EXPECT_EQ(loader.lastSource(), "builtin:UIPrefab/Connect/deletePopupIngameBuyItem");
    // The network popup's built-in template answers in the Connect folder, as every template does.
    engine::GameObject* network = loader.LoadUIPrefab(UI_VIEW::ConnectNetworkPopup);
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(network->name(), "ConnectNetworkPopup");
    EXPECT_EQ(loader.lastSource(), "builtin:UIPrefab/Connect/ConnectNetworkPopup");
    // Skeletal objects and effects of the first scene come from their Connect folders.
    engine::GameObject* spine = loader.LoadSpineObject("title_logo", nullptr);
    ASSERT_NE(spine, nullptr);
    EXPECT_NE(spine->GetComponent<engine::anim::SkeletonAnimation>(), nullptr);
    EXPECT_EQ(loader.lastSource(), "builtin:Spine/Connect/title_logo");
    // Kinds without a fallback give nothing.
    EXPECT_EQ(loader.LoadPrefabObject("TestTemplate", nullptr), nullptr);
    // Outside the first scene nothing loads before the tables exist, not even a view with a
    // built-in template and a row in the packaged view table.
    SceneManager::GetInstance()->SetCurrentScene(SceneManager::SceneName::Lobby);
    EXPECT_EQ(loader.LoadUIPrefab(kBare), nullptr);
    EXPECT_EQ(loader.LoadUIPrefab(UI_VIEW::ConnectNetworkPopup), nullptr);
    EXPECT_EQ(loader.LoadSpineObject("title_logo", nullptr), nullptr);
}

TEST_F(ResourceLoaderTest, TablesResolveToPackagedBuildersAndNamesTheyDoNotListGiveNothing) {
    ObjectTemplates::Register("TestTemplate", [](engine::GameObject* parent) {
        return engine::GameObject::Create("built", parent);
    });
    SettingFileData view = Row("TestViewAsset", false, "", "");
    // A view is found in two steps: uiView ties SettingPopup to the asset TestViewAsset, and the
    // UIPrefab row of that name gives the path to build from.
    view.uiView = "SettingPopup";
    ASSERT_TRUE(loader.DownLoadSettingDataParse(
        SettingText({{"UISetting", {view}},
                     {"Prefab",
                      {Row("Button", false, "", "Prefab/Lobby/TestTemplate"),
                       Row("Broken", false, "", "Prefab/Lobby/NoSuchTemplate")}},
                     {"UIPrefab", {Row("TestViewAsset", false, "", "UIPrefab/Common/TestViewAsset")}}})));
    BuiltinResources::RegisterPath("UIPrefab/Common/TestViewAsset",
                                   [](engine::GameObject* parent) { return MakeTestView(parent, "x"); });
    engine::GameObject* parent = engine::GameObject::Create("parent");
    engine::GameObject* made = loader.LoadPrefabObject("Button", parent);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), parent);
    // The template was registered as plain TestTemplate, so the last part of the row's path is
    // what selects it.
    EXPECT_EQ(loader.lastSource(), "builtin:Prefab/Lobby/TestTemplate");
    // This row exists but its path leads to no builder, while the next name has no row at all.
    // Both give null, and the failure also replaces the last source with "none".
    EXPECT_EQ(loader.LoadPrefabObject("Broken", parent), nullptr);
    EXPECT_EQ(loader.LoadPrefabObject("Unlisted", parent), nullptr);
    EXPECT_EQ(loader.lastSource(), "none");
    // Follows both steps, from SettingPopup to TestViewAsset to UIPrefab/Common/TestViewAsset. The
    // object ends up with the asset's name and not the "x" its builder used.
    engine::GameObject* settingView = loader.LoadUIPrefab(UI_VIEW::SettingPopup);
    ASSERT_NE(settingView, nullptr);
    EXPECT_EQ(settingView->name(), "TestViewAsset");
    EXPECT_EQ(loader.LoadUIPrefab(UI_VIEW::deletePopupIngameBuyItem), nullptr);
    // Parsed tables plug the loader into the view manager and the others.
    EXPECT_TRUE(static_cast<bool>(IngameScene::bundleOpener()));
    // A refused text leaves every table as it was.
    EXPECT_FALSE(loader.DownLoadSettingDataParse("{\"SettingData\": 7}"));
    EXPECT_NE(loader.table(AssetType::Prefab)->GetItem("Button"), nullptr);
}

TEST_F(ResourceLoaderTest, BundleAssetsComeOnlyFromOpenBundlesAndOfTheAskedKind) {
    // The bundle holds one object entry and one data entry, so that each can be asked for as the
    // right and the wrong kind.
    CacheBundles({{"prefab/lobby_a",
                   {ObjectEntry("Button", "TestTemplate"), DataEntry("Layout", {{"chapters", 3}})}}});
    ObjectTemplates::Register("TestTemplate", [](engine::GameObject* parent) {
        return engine::GameObject::Create("built", parent);
    });
    // Layout is listed under Prefab too, so its later refusal as an object comes from its kind and
    // not from a missing row.
    ASSERT_TRUE(loader.DownLoadSettingDataParse(SettingText(
        {{"Prefab", {Row("Button", true, "prefab/lobby_a", ""), Row("Layout", true, "prefab/lobby_a", "")}},
         {"UIPrefab", {Row("Layout", true, "prefab/lobby_a", "")}}})));
    EXPECT_EQ(loader.LoadPrefabObject("Button", nullptr), nullptr);  // not open yet
    MarkManagerReady();
    bool opened = false;
    // Even a cached bundle isn't reported within this call; the callback comes during the frames
    // stepped below.
    loader.AssetBundleOpen({"prefab/lobby_a"}, true, false, [&](bool ok) { opened = ok; });
    EXPECT_FALSE(opened);
    Step(3);
    ASSERT_TRUE(opened);
    engine::GameObject* button = loader.LoadPrefabObject("Button", nullptr);
    ASSERT_NE(button, nullptr);
    // The object carries the entry's name, not the "built" its template gave it.
    EXPECT_EQ(button->name(), "Button");
    EXPECT_EQ(loader.lastSource(), "bundle:prefab/lobby_a");
    EXPECT_EQ(loader.LoadPrefabObject("Layout", nullptr), nullptr);  // data is no object
    const ContentAssetPtr layout = loader.LoadWorldMapSetting("Layout");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->json["chapters"], 3);
    // The source confirms that the bytes came from the file CacheBundles wrote and not from a
    // download.
    EXPECT_EQ(bundles.loadedBundles().at("prefab/lobby_a").source, "cache");
}

TEST_F(ResourceLoaderTest, OpensKeepTheirOwnCallbacksAndAnEmptyListCompletesAtOnce) {
    bool empty = false;
    // With nothing to wait for, the callback runs inside the call. No frame is stepped before the
    // check, and the manager isn't ready yet either.
    loader.AssetBundleOpen({}, true, false, [&](bool ok) { empty = ok; });
    EXPECT_TRUE(empty);
    CacheBundles({{"a_a", {DataEntry("a", 1)}}, {"b_a", {DataEntry("b", 2)}}});
    MarkManagerReady();
    int first = 0, second = 0, common = 0;
    // A success adds 1 and a failure 100, so a final 1 means exactly one call, and a successful
    // one. Two successes would give 2, and one of each 101.
    loader.AssetBundleOpen({"a_a"}, true, false, [&](bool ok) { first += ok ? 1 : 100; });
    loader.AssetBundleOpen({"b_a"}, true, false, [&](bool ok) { second += ok ? 1 : 100; });
    // Asks for both bundles while the two opens above are still under way. Each open must still
    // get its own answer.
    loader.AssetBundleOpen({"a_a", "b_a"}, true, true, [&](bool ok) { common += ok ? 1 : 100; });
    Step(4);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(common, 1);
    // Everything the game opens is protected: a release keeps it.
    EXPECT_TRUE(loader.RemoveAssetBundles(true, false));
    EXPECT_EQ(bundles.loadedBundles().count("a_a"), 1u);
}

TEST_F(ResourceLoaderTest, AnOpenBeforeTheManagerStartsFailsInsteadOfWaitingForEver) {
    // Manifest and cache file are both in place and MarkManagerReady is left out, so the missing
    // start is the sole cause of the failure.
    CacheBundles({{"a_a", {DataEntry("a", 1)}}});
    // Empty until the callback runs, which tells an open that never answered from one that
    // answered false.
    std::optional<bool> result;
    loader.AssetBundleOpen({"a_a"}, true, false, [&](bool ok) { result = ok; });
    Step(3);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(*result);
}

TEST_F(ResourceLoaderTest, VariantsResolveToTheFirstListedAndDependenciesLoadAlong) {
    AssetBundleManifest manifest;
    const std::string hd = AssetBundleFile::Write({DataEntry("tex", "hd")});
    const std::string sd = AssetBundleFile::Write({DataEntry("tex", "sd")});
    const std::string base = AssetBundleFile::Write({DataEntry("shared", 1)});
    const std::string main = AssetBundleFile::Write({DataEntry("main", 1)});
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"tex.sd", sd}, {"tex.hd", hd}, {"shared_a", base}, {"main_a", main}}) {
        // Only main_a names a dependency, so shared_a can be loaded later on for no other reason.
        manifest.Add(
            EntryFor(name, bytes,
                     name == "main_a" ? std::vector<std::string>{"shared_a"} : std::vector<std::string>{}));
        ASSERT_TRUE(engine::io::WriteFileAtomic(
            AssetBundles::AssetBundleManager::CachePathOf(engine::codec::Sha256Hex(bytes)), bytes));
    }
    // The order matters: without an active variant the first listed one is taken, so "tex" becomes
    // "tex.sd" although the manifest has both.
    manifest.SetBundlesWithVariant({"tex.sd", "tex.hd"});
    bundles.SetManifest(std::move(manifest));
    EXPECT_EQ(bundles.RemapVariantName("tex"), "tex.sd");
    // An active variant outranks the list order, so "tex" now becomes "tex.hd". A name without
    // variants passes through unchanged.
    bundles.m_ActiveVariants = {"hd"};
    EXPECT_EQ(bundles.RemapVariantName("tex"), "tex.hd");
    EXPECT_EQ(bundles.RemapVariantName("other_a"), "other_a");
    bundles.m_ActiveVariants.clear();
    // Goes straight to the manager, which needs just the manifest here and not the loader's ready
    // state.
    auto operation = bundles.LoadAssetAsync("main_a", "main");
    Step(1);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_NE(operation->GetAsset(), nullptr);
    // Nobody asked for shared_a by name; it came in as the dependency of main_a.
    EXPECT_EQ(bundles.loadedBundles().count("shared_a"), 1u);
    // Bundles loaded this way aren't protected as the loader's opens are, so main_a goes, and
    // shared_a goes with it because nothing else uses it.
    EXPECT_TRUE(bundles.RemoveWWWs({"main_a"}));
    EXPECT_EQ(bundles.loadedBundles().count("main_a"), 0u);
    EXPECT_EQ(bundles.loadedBundles().count("shared_a"), 0u);
}

TEST_F(ResourceLoaderTest, ADamagedCacheFileIsThrownAwayAndNeverUsed) {
    const std::string bytes = AssetBundleFile::Write({DataEntry("a", 1)});
    CacheBundles({{"a_a", {DataEntry("a", 1)}}});
    // The path comes from the hash of the good bytes, so the damaged content written below sits
    // under an address it doesn't match.
    const std::string file = AssetBundles::AssetBundleManager::CachePathOf(engine::codec::Sha256Hex(bytes));
    std::string damaged = bytes;
    // Flips a single bit near the end. The length stays the same, so a size check alone would not
    // notice the damage.
    damaged[damaged.size() - 2] ^= 0x20;
    ASSERT_TRUE(engine::io::WriteFileAtomic(file, damaged));
    auto operation = bundles.LoadAssetAsync("a_a", "a");
    Step(1);
    // The bad file is deleted during the load, so a later attempt can't pick it up again.
    EXPECT_FALSE(engine::io::Exists(file));
    EXPECT_EQ(bundles.loadedBundles().count("a_a"), 0u);
    // Without a content address the fetch fails at once and says why.
    ASSERT_EQ(bundles.downloadingErrors().count("a_a"), 1u);
    EXPECT_NE(bundles.downloadingErrors().at("a_a").find("no content address"), std::string::npos);
    // A failed load still counts as done, so code waiting for it isn't held up. The missing asset
    // is the sign of the failure.
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(operation->GetAsset(), nullptr);
    EXPECT_FALSE(bundles.RemoveWWWs({"a_a"}));  // the failed operation stays pending
}

}  // namespace
