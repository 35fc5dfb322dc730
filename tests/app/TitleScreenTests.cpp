#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/BuildSetting.h"
#include "app/ConnectNetworkPopup.h"
#include "app/ConnectScene.h"
#include "app/SceneManager.h"
#include "app/TitleBg.h"
#include "app/TitleLoading.h"
#include "app/VideoSizeRefresh.h"
#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageDataManager.h"
#include "core/Util.h"
#include "engine/anim/AnimationTable.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Renderer.h"
#include "engine/codec/JsonRecord.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/services/FakeDeviceInfo.h"
#include "engine/services/FakeMoviePlayer.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/Texture.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIRoot.h"
#include "events/EventSkinData.h"
#include "fx/EffectControl.h"
#include "net/NetworkConnector.h"
#include "tests/net/NetHarness.h"
#include "ui/CommonPopup.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIManager.h"
#include "ui/UISetting.h"
#include "ui/ViewTemplates.h"

namespace {

// The title's view and the intro movie on a screen of a given size, without the flow running
// (no frame is stepped before the layout is read).
class TitleScreenTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::ui::Input::Reset();
        engine::services::MoviePlayer::SetCurrent(nullptr);
        engine::Screen::SetSize(720, 1280);
    }
    void Screen(int width, int height) {
        engine::Screen::SetSize(width, height);
        world.reset();
        world = std::make_unique<engine::World>();
        engine::GameObject* root = engine::GameObject::Create("UI Root");
        root->AddComponent<engine::ui::UIRoot>();
        camera = engine::GameObject::Create("Camera", root);
        UIManager::GetInstance();
        // The view manager's anchor points take their places for the screen.
        world->RunFrames(1);
    }
    ConnectScene* Title() {
        ConnectScene::RegisterTemplates();
        engine::GameObject* view = ViewTemplates::Build(ConnectScene::kTemplateName, camera);
        return view ? view->GetComponent<ConnectScene>() : nullptr;
    }

    // Opens the start-up's network popup (a retry popup when `retry`), counting its restarts and
    // retries, and lets it settle; null unless it is then the top view.
    ConnectNetworkPopup* OpenNetworkPopup(bool retry) {
        PopupManager::restartHooks() = {};
        restarts = 0;
        retries = 0;
        PopupManager::restartHooks().restartConnectInPlace = [this] { ++restarts; };
        const PopupManager::AddInfo mode{{"mode", "retry"}};
        PopupManager::GetInstance()->OpenPopupUIView(UI_VIEW::ConnectNetworkPopup, "337", "323", "OK",
                                                     retry ? &mode : nullptr,
                                                     [this](const std::string&) { ++retries; });
        world->RunFrames(30);
        UIManager* views = UIManager::GetInstance();
        if (!views->IsTopView(UI_VIEW::ConnectNetworkPopup)) return nullptr;
        return views->GetpnlView<ConnectNetworkPopup>(UI_VIEW::ConnectNetworkPopup);
    }

    std::unique_ptr<engine::World> world;
    engine::GameObject* camera = nullptr;
    int restarts = 0;  // of the network popup opened by OpenNetworkPopup
    int retries = 0;
};

// The Connect scene chooses the language as it starts, before its flow reads the stage data
// file: on a live build the device's language, or the one the player chose in the settings.
TEST_F(TitleScreenTest, TheConnectSceneAppliesTheLanguageAsItStarts) {
    auto device = std::make_unique<engine::services::FakeDeviceInfo>();
    device->SetLanguage(engine::services::DeviceLanguage::German);
    engine::services::DeviceInfo::SetCurrent(std::move(device));
    BuildSetting::instance().targetServer = SERVER::real;
    struct Back {
        ~Back() {
            engine::services::DeviceInfo::SetCurrent(nullptr);
            BuildSetting::ResetForTests();
            engine::io::PreferenceStore::DeleteKey(LanguageManager::kChosenLanguagePref);
        }
    } back;
    for (const char* kept : {"", "ru"}) {
        SCOPED_TRACE(kept);
        Screen(720, 1280);
        LanguageManager::GetInstance()->SetLanguageChange(Language::ENG);  // English until the scene starts
        engine::io::PreferenceStore::DeleteKey(LanguageManager::kChosenLanguagePref);
        if (*kept) engine::io::PreferenceStore::SetString(LanguageManager::kChosenLanguagePref, kept);
        ASSERT_NE(Title(), nullptr);
        world->RunFrames(1);
        EXPECT_EQ(LanguageManager::GetInstance()->language(), *kept ? Language::RUS : Language::GER);
    }
}

TEST_F(TitleScreenTest, ATallScreenMovesTheLogoTheCharacterAndTheLabelDown) {
    Screen(640, 1400);  // UI half-height 700 (the design is 640 x 1136)
    ASSERT_EQ(UIManager::GetInstance()->GetFullHeight(), 1400);
    ConnectScene* title = Title();
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->titleLoading.get(), nullptr);
    TitleLoading& loading = *title->titleLoading;
    const engine::Vector3 character = loading.characterAni->gameObject()->localPosition();
    const engine::Vector3 label = loading.lblLoading->gameObject()->localPosition();
    const engine::Vector3 logoEnd = title->tweener->to;
    title->LayoutLogoSlide();
    EXPECT_FLOAT_EQ(title->tweener->to.y - logoEnd.y, -132.0f);
    EXPECT_FLOAT_EQ(loading.characterAni->gameObject()->localPosition().y - character.y, -132.0f);
    EXPECT_FLOAT_EQ(loading.lblLoading->gameObject()->localPosition().y - label.y, -135.0f);
}

// The version label, anchored to the screen's top-left corner, shows whole inside the screen
// near that corner on the default window, the design screen, a tall and a wide screen, however
// long the version is.
TEST_F(TitleScreenTest, TheVersionLabelStaysInsideTheScreensTopLeftCorner) {
    const struct {
        int width;
        int height;
    } screens[] = {{720, 1280}, {640, 1136}, {640, 1400}, {1024, 1280}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
        Screen(screen.width, screen.height);
        ConnectScene* title = Title();
        ASSERT_NE(title, nullptr);
        title->ApplyAnchors();
        ASSERT_NE(title->lblVersion.get(), nullptr);
        EXPECT_EQ(title->lblVersion->text(), "v0.1.0");
        engine::ui::Label& version = *title->lblVersion;
        version.gameObject()->SetActive(true);
        const float halfWidth = static_cast<float>(UIManager::GetInstance()->GetFullWidth()) / 2.0f;
        const float halfHeight = static_cast<float>(UIManager::GetInstance()->GetFullHeight()) / 2.0f;
        for (const std::string text : {"v0.1.0", "v10.12.345"}) {
            version.SetText(text);
            const std::vector<engine::ui::DrawItem> items =
                engine::ui::DrawList::Collect(title->gameObject());
            const auto drawn =
                std::find_if(items.begin(), items.end(),
                             [&](const engine::ui::DrawItem& item) { return item.widget.get() == &version; });
            ASSERT_NE(drawn, items.end()) << text;
            const engine::ui::Rect at = drawn->worldRect;
            EXPECT_GE(at.xMin, -halfWidth) << text;
            EXPECT_LE(at.xMax, halfWidth) << text;
            EXPECT_LE(at.yMax, halfHeight) << text;
            EXPECT_GE(at.yMin, -halfHeight) << text;
            EXPECT_LT(at.xMin, -halfWidth + 40.0f) << text << ": near the left edge";
            EXPECT_GT(at.yMax, halfHeight - 40.0f) << text << ": near the top edge";
        }
    }
}

TEST_F(TitleScreenTest, OnlyAScreenWiderThan768WidensTheLogoBackground) {
    for (const int width : {768, 769}) {
        SCOPED_TRACE(width);
        Screen(width, 1136);
        ASSERT_EQ(UIManager::GetInstance()->GetFullWidth(), width);
        ConnectScene* title = Title();
        const int before = title->textureLogoBg->width();
        title->LayoutLogoSlide();
        EXPECT_EQ(title->textureLogoBg->width(), width > 768 ? width : before);
    }
}

TEST_F(TitleScreenTest, ATapAnywhereSkipsTheMovieAndItsSurfaceHidesASecondLater) {
    Screen(720, 1280);
    auto fake = std::make_unique<engine::services::FakeMoviePlayer>();
    engine::services::FakeMoviePlayer* player = fake.get();
    engine::services::MoviePlayer::SetCurrent(std::move(fake));
    engine::GameObject* object = VideoSizeRefresh::Create(camera);
    VideoSizeRefresh* movie = object->GetComponent<VideoSizeRefresh>();
    int ended = 0;
    movie->ConnectScenePopup([&] { ++ended; });
    EXPECT_TRUE(player->playing);
    world->RunFrames(2);
    // The skip button covers the screen: a tap in a corner skips.
    engine::ui::Input::Tap({20.0f, 20.0f});
    world->RunFrames(2);
    EXPECT_EQ(ended, 1) << "the end runs at once on a skip";
    EXPECT_TRUE(movie->_quad->activeSelf());
    world->RunFrames(50);
    EXPECT_FALSE(movie->_quad->activeSelf()) << "the surface hides one second after the skip";
    EXPECT_EQ(ended, 1);
}

TEST_F(TitleScreenTest, TheMovieSurfaceKeepsItsScaleWhenWidthAndHeightDifferEqually) {
    struct Case {
        int width;
        int height;
        bool kept;
    };
    // 672 x 1136 differs from 852 x 1316 by -180 both ways; 640 x 1136 by -212 and -180.
    for (const Case c : {Case{672, 1136, true}, Case{640, 1136, false}}) {
        SCOPED_TRACE(c.width);
        Screen(c.width, c.height);
        ASSERT_EQ(UIManager::GetInstance()->GetFullWidth(), c.width);
        VideoSizeRefresh* movie = VideoSizeRefresh::Create(camera)->GetComponent<VideoSizeRefresh>();
        const engine::Vector3 before = movie->_quad->localScale();
        movie->ScreenSize();
        EXPECT_EQ(movie->_quad->localScale() == before, c.kept);
    }
}

// Step 21: the intro movie over the title is marked seen; a tap skips it. Its end sends a new
// player with lives into stage 101 and a new player without lives to the lobby (22).
TEST_F(TitleScreenTest, TheMovieStepMarksTheMovieSeenAndItsEndRoutesOn) {
    const struct {
        int lives;
        std::vector<int> steps;
        const char* to;
        int stage;
    } cases[] = {{0, {22}, "Lobby", 0}, {5, {}, "InGame", 101}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lives);
        Screen(640, 1136);
        engine::Trace::CaptureForTests(true);
        auto fake = std::make_unique<engine::services::FakeMoviePlayer>();
        engine::services::MoviePlayer::SetCurrent(std::move(fake));
        LocalData::Init();
        LocalData::playerData->lifeCount(c.lives);
        NetworkConnector::GetInstance()->gameInitedForTests(true);
        ConnectScene* title = Title();
        ASSERT_NE(title, nullptr);
        title->ChangeConnectStep(ConnectScene::ConnectStep::PlayVideo);
        EXPECT_EQ(engine::io::PreferenceStore::GetInt("PlayIntroVideo", 0), 1);
        world->RunFrames(2);
        EXPECT_EQ(title->GetCurrConnectStep(), ConnectScene::ConnectStep::PlayVideo);
        engine::Trace::TakeCaptured();
        engine::ui::Input::Tap({20.0f, 20.0f});
        world->RunFrames(2);
        std::vector<int> steps;
        std::vector<nlohmann::json> routes;
        for (const nlohmann::json& line : engine::Trace::TakeCaptured()) {
            if (line.value("ev", "") == "connect.step") steps.push_back(line["step"]);
            if (line.value("ev", "") == "connect.route") routes.push_back(line);
        }
        EXPECT_EQ(steps, c.steps);
        ASSERT_EQ(routes.size(), 1u);
        EXPECT_EQ(routes[0]["to"], c.to);
        EXPECT_EQ(routes[0]["stage"], c.stage);
        engine::Trace::CaptureForTests(false);
        NetworkConnector::ResetForTests();
        LocalData::Reset();
        TearDown();
    }
}

// Step 21 on the shown title: the back key asks nothing while the movie plays, and asks to quit
// once the title has moved on.
TEST_F(TitleScreenTest, TheBackKeyIsIgnoredOnTheTitleWhileTheMoviePlays) {
    UISetting::SetUISettingData({{ConnectScene::kTemplateName, UI_VIEW::ConnectScene}});
    ConnectScene::RegisterTemplates();
    Screen(720, 1280);
    UIManager* ui = UIManager::GetInstance();
    auto* title = ui->GetpnlView<ConnectScene>(UI_VIEW::ConnectScene);
    ASSERT_NE(title, nullptr);
    engine::services::MoviePlayer::SetCurrent(std::make_unique<engine::services::FakeMoviePlayer>());
    title->ChangeConnectStep(ConnectScene::ConnectStep::PlayVideo);
    engine::ui::Input::PressBackKey();
    world->RunFrames(2);
    EXPECT_EQ(title->GetCurrConnectStep(), ConnectScene::ConnectStep::PlayVideo);
    EXPECT_FALSE(ui->IsQuitPopupOpen());
    title->ChangeConnectStep(ConnectScene::ConnectStep::None);
    engine::ui::Input::PressBackKey();
    world->RunFrames(2);
    EXPECT_TRUE(ui->IsQuitPopupOpen());
    UISetting::Clear();
}

// The title's text lines: the download count in the form of "6014", and a bottom log that hides
// the maker's logo.
TEST_F(TitleScreenTest, TheTextLinesShowTheDownloadCountAndTheBottomLog) {
    Screen(720, 1280);
    ConnectScene* title = Title();
    ASSERT_NE(title, nullptr);
    const engine::ui::Label* line = title->titleLoading->lblLoading.get();
    ASSERT_NE(line, nullptr);
    title->SetProgressbar(3, 12);
    EXPECT_EQ(line->text(), LocalizedString::GetString("6014") + "( 3/12 )");
    EXPECT_TRUE(line->gameObject()->activeInHierarchy());
    EXPECT_TRUE(title->textureLog->gameObject()->activeSelf());
    title->SetBottomLog("ServerConnect");
    EXPECT_EQ(line->text(), "ServerConnect");
    EXPECT_FALSE(title->textureLog->gameObject()->activeSelf());
}

// The network popup opened by the transport for a retry while the flow asks for a restart: its
// button restarts, and the retry is left waiting.
TEST_F(TitleScreenTest, TheNetworkPopupWithBothFlagsRestarts) {
    Screen(720, 1280);
    ConnectScene::RegisterTemplates();
    ConnectNetworkPopup* popup = OpenNetworkPopup(true);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->needRetry());
    popup->needRestart(true);
    engine::ui::Input::Tap(engine::ui::Input::ScreenPositionOf(popup->btnOk->gameObject()));
    world->RunFrames(3);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(retries, 0);
    EXPECT_FALSE(popup->needRestart());
    EXPECT_TRUE(popup->needRetry());
    PopupManager::restartHooks() = {};
}

// The back key on the network popup does what its button does: a retry popup retries, a restart
// popup restarts; one that does neither just closes. (It used to close a retry popup without
// retrying, leaving the title on its connecting line for good.)
TEST_F(TitleScreenTest, TheBackKeyOnTheNetworkPopupRetriesOrRestartsAsItsButtonDoes) {
    Screen(720, 1280);
    ConnectScene::RegisterTemplates();
    struct Case {
        bool retry;
        bool restart;
        int retries;
        int restarts;
    };
    for (const Case c : {Case{true, false, 1, 0}, Case{false, true, 0, 1}, Case{false, false, 0, 0}}) {
        ConnectNetworkPopup* popup = OpenNetworkPopup(c.retry);
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->needRetry(), c.retry);
        popup->needRestart(c.restart);
        engine::ui::Input::PressBackKey();
        world->RunFrames(30);
        EXPECT_EQ(retries, c.retries) << c.retry << c.restart;
        EXPECT_EQ(restarts, c.restarts) << c.retry << c.restart;
        EXPECT_FALSE(UIManager::GetInstance()->IsTopView(UI_VIEW::ConnectNetworkPopup))
            << c.retry << c.restart;
        EXPECT_FALSE(UIManager::GetInstance()->IsQuitPopupOpen());
    }
    PopupManager::restartHooks() = {};
}

// The title art plays "start", then "idle", at order 11 over its particle (order 9, stopped).
// When "start" ends the glow comes up on the bone "fx_1" (order 11, kept 17 below it) with the
// back light (order 9), and 1.7 s later the particle plays.
TEST_F(TitleScreenTest, TheTitleArtLightsItsGlowBackLightAndParticle) {
    engine::anim::AnimationTable::LoadJson(
        {{"default", 1.0}, {"Bi_global", {{"start", 1.0}, {"idle", 2.0}, {"bones", {{"fx_1", {40, 60}}}}}}});
    Screen(720, 1280);
    engine::GameObject* object = engine::GameObject::Create("titleBg", camera);
    engine::GameObject::Create("bi_Pos", object);
    TitleBg* bg = object->AddComponent<TitleBg>();
    bg->Setup();
    bg->StartIntro();
    world->RunFrames(1);
    engine::anim::SkeletonAnimation* art = bg->aniTitle.get();
    ASSERT_NE(art, nullptr);
    const auto order = [](const engine::GameObject* effect) {
        const auto* renderer = effect->GetComponentInChildren<engine::anim::Renderer>(true);
        return renderer ? renderer->sortingOrder : -100;
    };
    EXPECT_EQ(order(art->gameObject()), 11);
    EXPECT_EQ(art->state().GetCurrent(0)->animationName(), "start");
    engine::anim::ParticleSystem* particle = bg->psTitle.get();
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->gameObject()->parent(), art->gameObject());
    EXPECT_EQ(order(particle->gameObject()), 9);
    EXPECT_FALSE(particle->isPlaying());
    EXPECT_EQ(bg->_Bi_Effect.get(), nullptr);

    world->RunFrames(50);  // "start" has ended
    EXPECT_EQ(art->state().GetCurrent(0)->animationName(), "idle");
    ASSERT_NE(bg->_Bi_Effect.get(), nullptr);
    ASSERT_NE(bg->_Bi_EffectBack.get(), nullptr);
    EXPECT_EQ(order(bg->_Bi_Effect->gameObject()), 11);
    EXPECT_EQ(order(bg->_Bi_EffectBack->gameObject()), 9);
    world->RunFrames(1);
    const engine::Vector3 bone = art->skeleton().FindBone("fx_1")->GetWorldPosition(*art->gameObject());
    const engine::Vector3 glow = bg->_Bi_Effect->gameObject()->position();
    EXPECT_NEAR(glow.x, bone.x, 1e-3f);
    EXPECT_NEAR(glow.y, bone.y - 17.0f, 1e-3f);
    int frames = 0;
    while (!particle->isPlaying() && frames < 200) {
        world->RunFrames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 84, 2) << "1.7 s after the end of start";
    engine::anim::AnimationTable::Reset();
}

// At step 18 the start button and then the social-login button come up with their "title_idle"
// flag set, and each gets its glow half a second later: a child of its button, drawn in front of
// the button's picture at the view's highest order. The glows are made once per view: the title
// shown again keeps them.
TEST_F(TitleScreenTest, TheTitleButtonsIdleAndTheirGlowsStandInFrontOfThemOncePerView) {
    Screen(720, 1280);
    ConnectScene* title = Title();
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->btnStart.get(), nullptr);
    ASSERT_NE(title->btnFacebookLogin.get(), nullptr);
    world->RunFrames(1);  // the scene starts its road; step 18 is entered over it
    title->ChangeConnectStep(ConnectScene::ConnectStep::ShowStartButton);
    // 0.4 s for the social-login button, then 0.5 s for its glow.
    world->RunFrames(60);
    ASSERT_EQ(static_cast<int>(title->GetCurrConnectStep()), 18);
    ASSERT_TRUE(title->WaitsForStart());
    const struct {
        const char* name;
        engine::ui::Button* button;
        engine::GameObject* effect;
    } buttons[] = {{"start", title->btnStart.get(), title->effectStart()},
                   {"social login", title->btnFacebookLogin.get(), title->effectFacebook()}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        engine::GameObject* object = b.button->gameObject();
        EXPECT_TRUE(object->activeInHierarchy());
        auto* animator = object->GetComponent<engine::anim::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_TRUE(animator->GetBool(ConnectScene::kTitleIdleFlag));
        ASSERT_NE(b.effect, nullptr);
        EXPECT_EQ(b.effect->parent(), object);
        auto* modifier = b.effect->GetComponent<RenderQueueModifier>();
        ASSERT_NE(modifier, nullptr);
        EXPECT_EQ(modifier->type, RenderQueueModifier::RenderType::FRONT);
        EXPECT_EQ(modifier->target.get(), object->GetComponent<engine::ui::Widget>());
        EXPECT_EQ(modifier->sortingOrder, title->GetHighSortingOrder());
    }
    title->ChangeConnectStep(ConnectScene::ConnectStep::ShowStartButton);
    world->RunFrames(60);
    EXPECT_EQ(title->effectStart(), buttons[0].effect);
    EXPECT_EQ(title->effectFacebook(), buttons[1].effect);
    for (const auto& b : buttons) {
        int glows = 0;
        for (size_t i = 0; i < b.button->gameObject()->childCount(); ++i)
            if (b.button->gameObject()->GetChild(i)->GetComponent<RenderQueueModifier>()) ++glows;
        EXPECT_EQ(glows, 1) << b.name;
    }
}

// While a skin event runs the title shows its art "Bi_<key>" (order 10 on the UI layer, "start"
// then "idle") once; a closed skin, a key that is no plain asset key or art that does not exist
// shows none.
TEST_F(TitleScreenTest, ARunningSkinEventShowsItsTitleArtOnce) {
    engine::anim::AnimationTable::LoadJson(
        {{"default", 1.0}, {"Bi_winter", {{"start", 1.0}, {"idle", 2.0}}}});
    Screen(720, 1280);
    LocalData::Init();
    const int64_t now = Util::GetCurrentUTCTime();
    const auto stamp = [](int64_t seconds) {
        const UtcDateTime t = UtcDateTime::FromUnixSeconds(seconds);
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                      t.minute, t.second);
        return std::string(text);
    };
    const auto skin = [&](const std::string& key, int64_t end) {
        P_EventInfo info;
        ASSERT_TRUE(engine::codec::ParseRecord(R"({"event_code":"EVT_SKIN","add_info":{"EVENT_KEY":")" + key +
                                                   R"(","PREIOD":")" + stamp(now - 60) + "~" + stamp(end) +
                                                   "\"}}",
                                               info));
        LocalData::eventSkinData = std::make_unique<EventSkinData>();
        LocalData::eventSkinData->EventParse(&info);
    };
    const auto art = [&](const std::string& key, int64_t end) {
        skin(key, end);
        engine::GameObject* object = engine::GameObject::Create("titleBg", camera);
        engine::GameObject* pos = engine::GameObject::Create("bi_Pos", object);
        TitleBg* bg = object->AddComponent<TitleBg>();
        bg->Setup();
        bg->SetEventBi();
        bg->SetEventBi();
        return pos;
    };
    engine::GameObject* pos = art("winter", now + 3600);
    ASSERT_EQ(pos->childCount(), 1u) << "made once";
    engine::GameObject* shown = pos->Find("Bi_winter");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetComponent<engine::anim::Renderer>()->sortingOrder, 10);
    EXPECT_EQ(shown->GetComponent<engine::anim::Renderer>()->sortingLayerName, "UI");
    auto* spine = shown->GetComponent<engine::anim::SkeletonAnimation>();
    EXPECT_EQ(spine->state().GetCurrent(0)->animationName(), "start");
    world->RunFrames(55);
    EXPECT_EQ(spine->state().GetCurrent(0)->animationName(), "idle");

    EXPECT_EQ(art("winter", now - 1)->childCount(), 0u) << "the skin's period is over";
    EXPECT_EQ(art("spring", now + 3600)->childCount(), 0u) << "no art for this skin";
    EXPECT_EQ(art("x/../winter", now + 3600)->childCount(), 0u) << "not a plain key";
    LocalData::Reset();
    engine::anim::AnimationTable::Reset();
}

// A request that times out in the lobby opens the network popup (view 4) itself, with its own
// English texts, from the packaged view table and from the build's setting data alike, without
// the start-up's registrations; its OK retries, and the retried request completes.
TEST(NetworkPopupOutsideTheStartUpTest, ARequestTimeOutInTheLobbyShowsItAndItsRetryCompletes) {
    nettest::CannedServer server;
    std::atomic<bool> answer{false};
    server.SetScript([&answer](const nettest::CannedServer::Received& in) {
        return answer ? nettest::CannedServer::Default(in) : nettest::CannedServer::Answer{200, "", true};
    });
    for (const bool settingData : {false, true}) {
        SCOPED_TRACE(settingData ? "the build's setting data" : "the packaged view table");
        answer = false;
        nettest::Harness h;
        NetworkConnector::SetGameServerUrl(server.url());
        SceneManager::GetInstance()->SetCurrentScene(SceneManager::SceneName::Lobby);
        UISetting::Clear();
        if (!LocalizedString::ExistString("337")) {
            // The texts come with the packaged stage data file, as in the game.
            engine::io::Settings& settings = engine::io::Settings::Global();
            if (!settings.Loaded()) settings.LoadPackaged();
            std::ifstream in(StageDataManager::PackagedStageFilePath(), std::ios::binary);
            ASSERT_TRUE(in);
            const StageArrData bytes{std::string(std::istreambuf_iterator<char>(in), {})};
            ASSERT_TRUE(StageDataManager::GetInstance()->LoadStageData(bytes));
        }
        if (settingData) {
            ASSERT_TRUE(ResourceLoaderManager::LoadPackagedSetting());
        }
        const std::size_t sent = server.received("ToS_GET_PRICE").size();
        std::vector<nettest::Outcome> outcomes;
        h.network()->RubbyShopPriceRefresh(nettest::Record(outcomes));

        UIManager* views = UIManager::GetInstance();
        ConnectNetworkPopup* popup = nullptr;
        ASSERT_TRUE(h.StepUntil([&] {
            popup = views->GetpnlView<ConnectNetworkPopup>(UI_VIEW::ConnectNetworkPopup);
            return popup && views->IsTopView(UI_VIEW::ConnectNetworkPopup) && !popup->isPlayAnimation();
        }));
        EXPECT_FALSE(views->IsContaineViewStack(UI_VIEW::CommonPopup)) << "not the unmatched-popup notice";
        EXPECT_EQ(popup->lblTitle->text(), "Network error");
        EXPECT_EQ(popup->lblText->text(), "Could not reach the server. Check your connection and try again.");
        EXPECT_EQ(popup->lblBtnOk->text(), "Retry");
        EXPECT_TRUE(popup->needRetry());
        EXPECT_TRUE(outcomes.empty()) << "the request waits for the retry";

        answer = true;
        engine::ui::Input::Tap(engine::ui::Input::ScreenPositionOf(popup->btnOk->gameObject()));
        ASSERT_TRUE(h.StepUntil([&] { return !outcomes.empty(); }));
        EXPECT_EQ(outcomes[0].name, "ToC_GET_PRICE");
        EXPECT_EQ(server.received("ToS_GET_PRICE").size() - sent, 2u) << "the first try and the retry";
        EXPECT_FALSE(views->IsContaineViewStack(UI_VIEW::ConnectNetworkPopup));
        engine::ui::Input::Reset();
    }
}

// Every time-out in the lobby gets its retry: one while the network popup already shows without
// a mode (as the offline Facebook login shows it; the view manager does not show it again), and
// one after another popup came and went between two time-outs.
TEST(NetworkPopupOutsideTheStartUpTest, EveryTimeOutInTheLobbyGetsItsRetry) {
    nettest::CannedServer server;
    std::atomic<bool> answer{false};
    server.SetScript([&answer](const nettest::CannedServer::Received& in) {
        return answer ? nettest::CannedServer::Default(in) : nettest::CannedServer::Answer{200, "", true};
    });
    nettest::Harness h;
    NetworkConnector::SetGameServerUrl(server.url());
    SceneManager::GetInstance()->SetCurrentScene(SceneManager::SceneName::Lobby);
    ASSERT_TRUE(ResourceLoaderManager::LoadPackagedSetting());
    UIManager* views = UIManager::GetInstance();
    h.world().RunFrames(1);
    const auto atRest = [views](UI_VIEW view) {
        const UIPnlView* shown = views->GetpnlView(view);
        return views->IsTopView(view) && shown && !shown->isPlayAnimation();
    };
    const auto tap = [&h](const engine::ui::Button* button) {
        engine::ui::Input::Tap(engine::ui::Input::ScreenPositionOf(button->gameObject()));
        h.world().RunFrames(2);
    };
    // A price request that times out; the popup's Retry, then the reply.
    const auto timeOutAndRetry = [&] {
        answer = false;
        const std::size_t sent = server.received("ToS_GET_PRICE").size();
        std::vector<nettest::Outcome> outcomes;
        h.network()->RubbyShopPriceRefresh(nettest::Record(outcomes));
        ASSERT_TRUE(h.StepUntil(
            [&] { return h.connector()->currentRequest() && !h.connector()->currentRequest()->sending; }));
        ASSERT_TRUE(h.StepUntil([&] { return atRest(UI_VIEW::ConnectNetworkPopup); }));
        auto* popup = views->GetpnlView<ConnectNetworkPopup>(UI_VIEW::ConnectNetworkPopup);
        ASSERT_TRUE(h.StepUntil([popup] { return popup->needRetry(); }, 5)) << "the popup retries";
        answer = true;
        tap(popup->btnOk.get());
        ASSERT_TRUE(h.StepUntil([&] { return !outcomes.empty(); }));
        EXPECT_EQ(outcomes[0].name, "ToC_GET_PRICE");
        EXPECT_EQ(server.received("ToS_GET_PRICE").size() - sent, 2u) << "the first try and the retry";
    };

    {
        SCOPED_TRACE("under the network popup without a mode");
        views->ShowPanel(UI_VIEW::ConnectNetworkPopup);
        ASSERT_TRUE(h.StepUntil([&] { return atRest(UI_VIEW::ConnectNetworkPopup); }));
        timeOutAndRetry();
    }
    {
        SCOPED_TRACE("after a common popup");
        ASSERT_TRUE(h.StepUntil([&] { return !views->IsContaineViewStack(UI_VIEW::ConnectNetworkPopup); }));
        PopupManager::OpenCommonPopup("", "323", "CONFIRM", nullptr);
        ASSERT_TRUE(h.StepUntil([&] { return atRest(UI_VIEW::CommonPopup); }));
        tap(views->GetpnlView<CommonPopup>(UI_VIEW::CommonPopup)->btnOk.get());
        ASSERT_TRUE(h.StepUntil([&] { return !views->IsContaineViewStack(UI_VIEW::CommonPopup); }));
        timeOutAndRetry();
    }
    engine::ui::Input::Reset();
}

}  // namespace
