#include <gtest/gtest.h>

#include <memory>

#include "app/ConnectScene.h"
#include "app/TitleLoading.h"
#include "app/VideoSizeRefresh.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "engine/io/PreferenceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/services/FakeMoviePlayer.h"
#include "engine/ui/Input.h"
#include "engine/ui/Texture.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIRoot.h"
#include "ui/UIManager.h"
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

    std::unique_ptr<engine::World> world;
    engine::GameObject* camera = nullptr;
};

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

// Step 21: the intro movie over the title is marked seen; a tap skips it, and a player who is
// not new to stage 101 with lives goes on to the lobby (22).
TEST_F(TitleScreenTest, TheMovieStepMarksTheMovieSeenAndItsEndRoutesOn) {
    Screen(640, 1136);
    engine::Trace::CaptureForTests(true);
    auto fake = std::make_unique<engine::services::FakeMoviePlayer>();
    engine::services::MoviePlayer::SetCurrent(std::move(fake));
    LocalData::Init();
    LocalData::playerData->lifeCount(0);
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
    for (const nlohmann::json& line : engine::Trace::TakeCaptured())
        if (line.value("ev", "") == "connect.step") steps.push_back(line["step"]);
    EXPECT_EQ(steps, (std::vector<int>{22})) << "no lives: the lobby";
    engine::Trace::CaptureForTests(false);
    LocalData::Reset();
}

}  // namespace
