// The developers' sample and test screens as `game --scene NAME` opens them: the device-helper and
// store-helper samples drawn with the immediate-mode GUI and pressed with the mouse, the sound
// test scene and the skeletal-animation test scene, over scripted platform services.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/DeviceHelperBridge.h"
#include "app/Messenger.h"
#include "content/AssetType.h"
#include "content/DownLoadSetting.h"
#include "core/LocalData.h"
#include "devtools/AppstoreBridgeDemo.h"
#include "devtools/Demo.h"
#include "devtools/SampleScenes.h"
#include "devtools/SoundTestScene.h"
#include "devtools/SpineTestScene.h"
#include "devtools/TestScenes.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/services/FakeNotificationService.h"
#include "engine/services/FakeStoreHelper.h"
#include "engine/ui/Button.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Input.h"
#include "shop/GooglePaymentHelperBridge.h"

namespace {

using engine::services::ScriptedReply;
using engine::ui::Gui;
using engine::ui::GuiControl;
using engine::ui::GuiItem;
using engine::ui::Input;

// Fixture that opens one sample scene in a fresh world, with scripted fakes in place of the device
// and store services. Tests press buttons through mouse input and then read the fakes' recorded
// calls, the drawn GUI items or the scene's components. Much of the state is global, so it is
// reset both before and after each test.
class SampleScreens : public ::testing::Test {
protected:
    void SetUp() override {
        // The layout checks and the y flip in Click depend on this size.
        engine::Screen::SetSize(720, 1280);
        engine::io::PreferenceStore::ResetForTests();
        engine::io::Settings& settings = engine::io::Settings::Global();
        if (!settings.Loaded()) settings.LoadPackaged();
        Messenger::ResetForTests();
        LocalData::Reset();
        LocalData::Init();
        auto helper = std::make_unique<engine::services::FakeNotificationService>();
        // The pointer is taken before the move, which leaves the unique_ptr null. The same holds
        // for the store below.
        device = helper.get();
        engine::services::NotificationService::SetCurrent(std::move(helper));
        auto store = std::make_unique<engine::services::FakeStoreHelper>();
        shop = store.get();
        engine::services::StoreHelper::SetCurrent(std::move(store));
        DeviceHelperBridge::ResetForTests();
        GooglePaymentHelperBridge::ResetForTests();
        // Fixed steps and a fixed seed make runs repeatable, whatever the speed of the machine.
        engine::WorldOptions options;
        options.fixedStep = true;
        options.seed = 3;
        world = std::make_unique<engine::World>(options);
        Input::Reset();
        Gui::Reset();
        // Registers the scenes with this world, so it has to come after the world is made and
        // before Open loads one.
        TestScenes::Register(*world);
    }
    void TearDown() override {
        // The world goes first, so scene objects are destroyed while the services and local data
        // they use still exist.
        world->Quit();
        world.reset();
        Input::Reset();
        Gui::Reset();
        DeviceHelperBridge::ResetForTests();
        GooglePaymentHelperBridge::ResetForTests();
        engine::services::NotificationService::SetCurrent(nullptr);
        engine::services::StoreHelper::SetCurrent(nullptr);
        LocalData::Reset();
        Messenger::ResetForTests();
        engine::io::PreferenceStore::ResetForTests();
    }

    // A failed ASSERT leaves only this helper and not the calling test, so tests that go on to use
    // a component check its pointer themselves. The frames give the scene time to start and draw.
    void Open(const char* scene) {
        ASSERT_TRUE(SampleScenes::IsSampleScene(scene));
        ASSERT_TRUE(world->LoadScene(scene));
        world->RunFrames(3);
    }
    // Returns copies in drawing order, so a test can keep them while later frames redraw the GUI.
    // The order matters to callers: the title is the first label and the log is the last.
    std::vector<GuiItem> Drawn(GuiControl control) const {
        std::vector<GuiItem> items;
        for (const GuiItem& item : Gui::Items())
            if (item.control == control) items.push_back(item);
        return items;
    }
    // Gives the first button with exactly this text, or null. The pointer leads into the GUI's own
    // list, so it should be used before more frames run.
    const GuiItem* ButtonItem(const std::string& text) const {
        for (const GuiItem& item : Gui::Items())
            if (item.control == GuiControl::Button && item.text == text) return &item;
        return nullptr;
    }
    // Clicks a GUI button with the mouse, at its middle.
    void Click(const std::string& text) {
        const GuiItem* item = ButtonItem(text);
        ASSERT_NE(item, nullptr) << text;
        const float x = item->rect.x + item->rect.width / 2.0f;
        // GUI rectangles measure y down from the top, while the mouse measures it up from the
        // bottom. The INIT button spans y 25 to 89, so its middle is 57 and the tap lands at 1280
        // - 57 = 1223.
        const float yDown = item->rect.y + item->rect.height / 2.0f;
        Input::Tap({x, static_cast<float>(engine::Screen::height()) - yDown});
        // Lets the scene handle the click, so callers can check its effect at once.
        world->RunFrames(3);
    }
    // Clicks a button of a test panel with the mouse.
    void ClickWidget(engine::Component* panel, const std::string& button) {
        // Looks the button up by object name and fails if there is none. Without that, a check
        // that a button does nothing would also pass for a button that is not there.
        engine::GameObject* object = panel->gameObject()->Find(button);
        ASSERT_NE(object, nullptr) << button;
        // This position is already in mouse coordinates, so no flip is needed as in Click.
        Input::Tap(Input::ScreenPositionOf(object));
        world->RunFrames(3);
    }

    std::unique_ptr<engine::World> world;
    // Both pointers only observe the fakes, whose ownership SetUp hands to the services. They must
    // not be used once TearDown has replaced the current services.
    engine::services::FakeNotificationService* device = nullptr;
    engine::services::FakeStoreHelper* shop = nullptr;
};

// The device-helper sample: a title line 400 x 25 at the top's middle, rows of three buttons a
// third of the screen wide and a twentieth high, rows that height plus 10 apart from y = 25, the
// log below the last row; every button calls its helper operation and writes its line.
TEST_F(SampleScreens, TheDeviceHelperSampleLaysOutItsButtonsAndEachCallsTheHelper) {
    Open("AppstoreBridgeDemo");
    auto* demo = world->FindObjectOfType<AppstoreBridgeDemo>();
    ASSERT_NE(demo, nullptr);
    const float width = 720.0f;
    const float height = 1280.0f;
    const std::vector<GuiItem> labels = Drawn(GuiControl::Label);
    // With at least two labels, the last one, taken as the log below, cannot be the title.
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, AppstoreBridgeDemo::kTitle);
    EXPECT_FLOAT_EQ(labels[0].rect.x, width / 2.0f - 200.0f);
    EXPECT_FLOAT_EQ(labels[0].rect.y, 0.0f);
    EXPECT_FLOAT_EQ(labels[0].rect.width, 400.0f);
    EXPECT_FLOAT_EQ(labels[0].rect.height, 25.0f);
    const std::vector<std::string> expected = {
        "INIT",           "GET DEVICE INFO",   "GET EXECPARAM",    "SET ALARM",          "CANCEL ALARM",
        "CLEAR ALARM",    "INIT NOTIFICATION", "GET DEVICE TOKEN", "SET CLIPBOARD DATA", "ClearLog",
        "operatingSystem"};
    const std::vector<GuiItem> buttons = Drawn(GuiControl::Button);
    ASSERT_EQ(buttons.size(), expected.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(buttons[i].text, expected[i]);
        EXPECT_FLOAT_EQ(buttons[i].rect.x, width / 3.0f * static_cast<float>(i % 3));
        // Integer division gives the row and the remainder the column. Button 4, CANCEL ALARM, is
        // in row 1 and column 1: x = 240 and y = 25 + (64 + 10) * 1 = 99.
        EXPECT_FLOAT_EQ(buttons[i].rect.y, 25.0f + (height / 20.0f + 10.0f) * static_cast<float>(i / 3));
        EXPECT_FLOAT_EQ(buttons[i].rect.width, width / 3.0f);
        EXPECT_FLOAT_EQ(buttons[i].rect.height, height / 20.0f);
    }
    const GuiItem& log = labels.back();
    // The eleven buttons fill rows 0 to 3. The last row starts at y = 25 + 3 * 74 = 247, so the
    // log starts at 247 + 64 + 10 = 321.
    EXPECT_FLOAT_EQ(log.rect.y, buttons.back().rect.y + height / 20.0f + 10.0f)
        << "the log under the last row";
    EXPECT_TRUE(log.wordWrap);

    // The reply is set up before the click, so it is ready when INIT calls Start.
    device->script.Script("Start", ScriptedReply::Answer());
    Click("INIT");
    EXPECT_EQ(device->script.Count("Start"), 1);
    Click("SET ALARM");
    const std::vector<std::string> alarm = device->script.LastArgs("SetAlarm");
    ASSERT_EQ(alarm.size(), 6u);
    // The sample draws the number itself, so the test reads it back from the call and checks its
    // range before using it to build the expected texts. A draw of 250 must show up as the id
    // "250", inside both texts and as "param250".
    const int drawn = std::stoi(alarm[4]);
    EXPECT_GE(drawn, 100);
    EXPECT_LE(drawn, 9999);
    const std::string n = std::to_string(drawn);
    EXPECT_EQ(alarm,
              (std::vector<std::string>{"5000", "테스트 : " + n, "메시지 : " + n, "", n, "param" + n}));
    EXPECT_EQ(demo->alarmId, drawn);
    Click("CANCEL ALARM");
    // The cancel uses the id kept from the last SET ALARM, so the two clicks must stay in this
    // order.
    EXPECT_EQ(device->script.LastArgs("CancelAlarm"), (std::vector<std::string>{n}));
    Click("CLEAR ALARM");
    EXPECT_EQ(device->script.Count("ClearAlarms"), 1);
    Click("SET CLIPBOARD DATA");
    EXPECT_EQ(device->script.LastArgs("SetClipboardData"),
              (std::vector<std::string>{"test clipboard data", "클립보드에 복사하였습니다."}));
    device->token = "secret-token";
    Click("GET DEVICE TOKEN");
    EXPECT_EQ(demo->_debugLog.find("secret-token"), std::string::npos) << "a token shows only its length";
    // Compares the whole log, one line for each click so far and in click order. Another logging
    // click added above would need its line here.
    EXPECT_EQ(demo->_debugLog, "InitComplete\nSetAlarm, alarmId : " + n + ", rNum : " + n +
                                   "\nCancelAlarm, alarmId : " + n +
                                   "\nClearAlarm\nSetClipboardData\nGetDeviceToken : *** (12 characters)\n");
    // Draws the GUI again so that its last label holds the current log.
    world->RunFrames(1);
    EXPECT_EQ(Drawn(GuiControl::Label).back().text, demo->_debugLog) << "the log is drawn";
    Click("ClearLog");
    EXPECT_EQ(demo->_debugLog, "");

    // Set directly on the component, as no button of the sample is pressed to reach this state.
    demo->viewIsShowing = true;
    world->RunFrames(1);
    EXPECT_TRUE(Drawn(GuiControl::Button).empty()) << "nothing is drawn while a view shows";
}

// The store-helper sample: its buttons in order, each calling the store helper with the sample
// product ids; the two listing buttons do nothing.
TEST_F(SampleScreens, TheStoreHelperSampleCallsTheStoreWithTheSampleProducts) {
    Open("Demo");
    const std::vector<std::string> skus = Demo::SampleSkus();
    ASSERT_EQ(skus.size(), 7u);
    std::vector<std::string> texts;
    for (const GuiItem& item : Drawn(GuiControl::Button))
        texts.push_back(item.text);
    EXPECT_EQ(texts, Demo::Buttons());
    // Five general buttons plus a purchase and a consume button for each of the first three
    // products make eleven. The other four products are only part of the list that SetSkuList
    // sends.
    ASSERT_EQ(texts.size(), 11u);
    EXPECT_EQ(Drawn(GuiControl::Label).front().text, Demo::kTitle);
    EXPECT_FLOAT_EQ(Drawn(GuiControl::Label).front().rect.width, 600.0f);

    Click("Init");
    EXPECT_EQ(shop->script.LastArgs("Start"),
              (std::vector<std::string>{"Demo", "GooglePaymentResultCallBack"}));
    Click("SetSkuList");
    EXPECT_EQ(shop->productList, skus);
    Click("UpdateInventory");
    EXPECT_EQ(shop->script.Count("QueryInventory"), 1);
    // Counts calls of every name, so the next two clicks cannot reach the store unnoticed through
    // some other operation.
    const size_t before = shop->script.calls().size();
    Click("GetAllSkuDetails");
    Click("GetAllPurchases");
    EXPECT_EQ(shop->script.calls().size(), before) << "drawn, no action";
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(skus[i]);
        Click("Purchase " + skus[i]);
        EXPECT_EQ(shop->script.LastArgs("Purchase"), (std::vector<std::string>{skus[i], ""}));
        Click("Consume " + skus[i]);
    }
    // One entry per click, in click order, which shows that each consume button passes its own
    // product.
    EXPECT_EQ(shop->consumed(), (std::vector<std::string>{skus[0], skus[1], skus[2]}));
}

// The sound test scene: "btnLoad" opens the in-game scene's bundles; "btnStart" does nothing.
TEST_F(SampleScreens, TheSoundTestSceneLoadsTheInGameBundles) {
    Open("SoundTestScene");
    auto* scene = world->FindObjectOfType<SoundTestScene>();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene->_sdProgress.get(), nullptr) << "the slider ProgressBarLoading";
    // Pressed before btnLoad, while the count is still zero. Afterwards, a count left by the load
    // would hide whether this button had loaded something.
    ClickWidget(scene, "btnStart");
    EXPECT_EQ(scene->lastLoadCount(), 0u);
    ClickWidget(scene, "btnLoad");
    // The expected number comes from the same bundle list the game uses, so a change to that list
    // needs no change here.
    EXPECT_EQ(scene->lastLoadCount(),
              DownLoadSetting::GetBundleListByLoadSceneType(AssetSceneType::Ingame).size());
}

// The skeletal-animation test scene: "btnLoad" puts the rescue piece under the scene at
// (0, 0, -1); the play buttons set its tracks; "btnSkin" dresses two eater pieces.
TEST_F(SampleScreens, TheAnimationTestScenePlaysTheLoadedPiecesAnimations) {
    Open("SpineTestScene");
    auto* scene = world->FindObjectOfType<SpineTestScene>();
    ASSERT_NE(scene, nullptr);
    // Pressing play with nothing loaded must neither create the piece nor crash.
    ClickWidget(scene, "btnStart");
    EXPECT_EQ(scene->_SpineObj.get(), nullptr) << "nothing to play before a load";
    ClickWidget(scene, "btnLoad");
    ASSERT_NE(scene->_SpineObj.get(), nullptr);
    EXPECT_EQ(scene->_SpineObj->parent(), scene->gameObject());
    EXPECT_EQ(scene->_SpineObj->localPosition(), engine::Vector3(0.0f, 0.0f, -1.0f));
    engine::anim::SkeletonAnimation* animation = scene->skeletonAnimation.get();
    ASSERT_NE(animation, nullptr);
    // Each row names a button, the track it must set, the animation and whether that loops. Shoot
    // has track 1 to itself, while the others replace one another on track 0.
    const struct {
        const char* button;
        int track;
        const char* name;
        bool loop;
    } plays[] = {{"btnStart", 0, "run", true},      {"btnIdle", 0, "idle", true},
                 {"btnJump", 0, "jump", false},     {"btnShoot", 1, "shoot", false},
                 {"btnIdle00", 0, "idle_00", true}, {"btnIdle01", 0, "idle_01", true}};
    for (const auto& play : plays) {
        SCOPED_TRACE(play.button);
        ClickWidget(scene, play.button);
        // ClickWidget has already run three frames, so the two animations that do not loop must
        // still be current after that time.
        auto entry = animation->state().GetCurrent(play.track);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->animationName(), play.name);
        EXPECT_EQ(entry->loop, play.loop);
    }

    const auto shared = std::make_shared<engine::anim::Material>("SharedSkeleton");
    // The two new pieces are appended, so their child indexes start at the old count. That holds
    // only if nothing else is added to the scene between here and the checks.
    const size_t children = scene->gameObject()->childCount();
    ClickWidget(scene, "btnSkin");
    ASSERT_EQ(scene->gameObject()->childCount(), children + 2);
    const std::vector<std::string> skins = {"Ani_2001", "Ani_1021"};
    for (size_t i = 0; i < 2; ++i) {
        engine::GameObject* eater = scene->gameObject()->GetChild(children + i);
        // Searches below the piece as well, so the skeleton may sit on a child object.
        auto* skeleton = eater->GetComponentInChildren<engine::anim::SkeletonAnimation>();
        ASSERT_NE(skeleton, nullptr);
        EXPECT_EQ(skeleton->skeleton().skinName(), skins[i]);
    }

    // Two copies of "spineboy"; either material button gives each of their mesh renderers a
    // material of its own.
    ClickWidget(scene, "btnMTLoad");
    ASSERT_NE(scene->_SpineObj1.get(), nullptr);
    ASSERT_NE(scene->_SpineObj2.get(), nullptr);
    // Each round first puts the one shared material on every renderer. Without that, the second
    // button could do nothing and still pass on the materials the first one made.
    for (const char* button : {"btnMT2", "btnMT1"}) {
        SCOPED_TRACE(button);
        for (engine::GameObject* copy : {scene->_SpineObj1.get(), scene->_SpineObj2.get()})
            for (auto* renderer : copy->GetComponentsInChildren<engine::anim::MeshRenderer>(true))
                renderer->SetSharedMaterial(shared);
        ClickWidget(scene, button);
        // The set keeps each material's address once, so its size equals the renderer count only
        // if no two renderers share one. Two renderers with the same material would give 1 against
        // 2.
        std::set<const engine::anim::Material*> materials;
        size_t renderers = 0;
        for (engine::GameObject* copy : {scene->_SpineObj1.get(), scene->_SpineObj2.get()})
            for (auto* renderer : copy->GetComponentsInChildren<engine::anim::MeshRenderer>(true)) {
                ++renderers;
                // A null material would also differ from the shared one, so it is ruled out first.
                ASSERT_NE(renderer->sharedMaterial(), nullptr);
                EXPECT_NE(renderer->sharedMaterial(), shared);
                materials.insert(renderer->sharedMaterial().get());
            }
        // With fewer than two renderers, the check for distinct materials would prove nothing.
        EXPECT_GE(renderers, 2u);
        EXPECT_EQ(materials.size(), renderers) << "one material each";
    }
}

}  // namespace
