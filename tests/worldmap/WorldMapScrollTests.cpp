/*
 * Drives a WorldMapScroll wheel with direct calls and simulated finger input, then checks its
 * angles, loaded chapters, node scales, locked places and the popup a tap opens. Most tests start
 * from MakeWheel of the shared fixture, which builds the wheel and lets its first move finish.
 * Input is given between frames, and frames are run after each step so that the wheel can take it
 * in. What the wheel did along the way is read back through Events, which drains the captured
 * trace, so the place of each call decides which stretch of frames it covers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "WorldMapTestSupport.h"
#include "engine/ui/Input.h"
#include "engine/ui/Texture.h"
#include "social/FriendInfo.h"
#include "ui/UIDimmedArea.h"
#include "worldmap/StageProfile.h"
#include "worldmap/WorldMapSwipe.h"

using worldmap_test::WheelTest;

namespace {

engine::Vector2 Screen(float x, float y) {
    return {x, y};
}

}  // namespace

// A chapter 1920 wide on a radius of 2000 spans 1920 / 2000 = 0.96 rad, or 55.0039 degrees, and
// later chapters lie at negative angles. The entry after the second chapter is only half a width
// further: -55.0039 - 27.5020 = -82.5059. The bounds run from half a chapter before the first
// centre to two whole chapters past it.
TEST_F(WheelTest, TheChapterAnglesAndBoundsFollowTheWidths) {
    WorldMapScroll* map = MakeWheel(2);
    ASSERT_EQ(map->GetChapterCount(), 2);
    const std::vector<float>& angles = map->nextChapterAngles();
    ASSERT_GE(angles.size(), 3u);
    EXPECT_NEAR(angles[0], 0.0f, 1e-4);
    EXPECT_NEAR(angles[1], -55.0039f, 1e-3);
    EXPECT_NEAR(angles[2], -82.5059f, 1e-3);
    EXPECT_NEAR(map->minAngleBoundary, 27.5020f, 1e-3);
    EXPECT_NEAR(map->maxAngleBoundary, -110.0079f, 1e-3);
    EXPECT_NEAR(map->GetWorldToLocalScale(), engine::ui::UIRoot::FullHeight() / 2.0f, 1e-4);
}

TEST_F(WheelTest, AMoveFarAwayMovesTheThreeRootsAndLoadsInOrder) {
    WorldMapScroll* map = MakeWheel();
    StageDataManager* stages = StageDataManager::GetInstance();
    // GetStartStageIndex counts chapters from 1 and RootChapters from 0, so chapter 6 ends up as
    // the middle root 5. This first move loads chapters 4 to 6, none of which the second move may
    // keep.
    map->MoveToStage(stages->GetStartStageIndex(6), false, 0.7f, true);  // chapter index 5
    EXPECT_EQ(map->RootChapters(), (std::vector<int>{4, 5, 6}));
    Events("");                                                              // drop what came before
    map->MoveToStage(stages->GetStartStageIndex(9) + 3, false, 0.7f, true);  // chapter index 8
    EXPECT_EQ(map->RootChapters(), (std::vector<int>{7, 8, 9}));
    std::vector<int> loaded;
    for (const nlohmann::json& line : Events("map.loadChapter"))
        loaded.push_back(line["chapter"]);
    EXPECT_EQ(loaded, (std::vector<int>{7, 8, 9}));
    for (int c : {4, 5, 6})
        EXPECT_FALSE(map->IsLoaded(c)) << c;
    EXPECT_EQ(map->stageList().size(), 45u) << "three chapters of nodes, no more";
    const Stage* closest = map->GetClosetStage();
    ASSERT_NE(closest, nullptr);
    // The target was 3 past the first stage of chapter 9, so its fourth stage, numbered 904, must
    // rest on the centre line.
    EXPECT_EQ(closest->stageNum(), 904);
    EXPECT_LT(std::fabs(closest->WorldX()), 0.01f);
}

TEST_F(WheelTest, ADragTurnsTheWheelByTheArcOfTheFingersTravel) {
    WorldMapScroll* map = MakeWheel();
    const float before = map->angleZ();
    engine::ui::Input::Press(Screen(300, 700));
    world.RunFrames(1);
    engine::ui::Input::Move(Screen(400, 700));
    world.RunFrames(1);
    // The 720 px screen is 640 UI units wide, so 100 px are 88.9 units. As an arc that is 88.9 /
    // 2000 = 0.0444 rad, or 2.5465 degrees.
    EXPECT_NEAR(map->angleZ() - before, 2.5465f, 1e-3) << "100 px of 720 is 88.9 UI units at R 2000";
    engine::ui::Input::Release(Screen(400, 700));
    ASSERT_GT(RunUntilRest(map), 0);
    const Stage* closest = map->GetClosetStage();
    ASSERT_NE(closest, nullptr);
    EXPECT_LT(std::fabs(closest->WorldX()), 0.01f) << "every move rests on a node";
}

TEST_F(WheelTest, AReleaseIsAFlickASnapOrATap) {
    WorldMapSwipe swipe;
    struct Case {
        float pixels;
        float seconds;
        WorldMapSwipe::Release::Kind kind;
        float length;
    };
    using Kind = WorldMapSwipe::Release::Kind;
    // A snap's length is the travel divided by 100: 200 px give 2.0 and 50 px give 0.5. The flicks
    // here move at 1000 px/s or more, the timed snaps at 400 and 500 px/s. A zero time with travel
    // is still a snap, and no travel is a tap whatever the time.
    const Case cases[] = {
        {100, 0.1f, Kind::Flick, 1.0f},    {300, 0.2f, Kind::Flick, 1.0f}, {600, 0.05f, Kind::Flick, 3.0f},
        {-600, 0.05f, Kind::Flick, -3.0f}, {200, 0.5f, Kind::Snap, 2.0f},  {50, 0.1f, Kind::Snap, 0.5f},
        {0, 0.1f, Kind::Tap, 0.0f},        {40, 0.0f, Kind::Snap, 0.4f},   {0, 0.0f, Kind::Tap, 0.0f},
    };
    for (const Case& c : cases) {
        const WorldMapSwipe::Release release = swipe.Classify(c.pixels, c.seconds);
        EXPECT_EQ(release.kind, c.kind) << c.pixels << " px in " << c.seconds << " s";
        EXPECT_NEAR(release.length, c.length, 1e-4) << c.pixels << " px in " << c.seconds << " s";
        EXPECT_TRUE(std::isfinite(release.force)) << "no division by a zero time";
    }
}

TEST_F(WheelTest, AFlickRestsTwentyFiveFramesAfterItsReleaseOnANode) {
    WorldMapScroll* map = MakeWheel();
    engine::ui::Input::Press(Screen(300, 700));
    world.RunFrames(1);
    // Four steps of 25 px to the left end at x 200, where the finger is released, so the whole
    // travel is -100 px and the length -1.
    for (int i = 1; i <= 4; ++i) {
        engine::ui::Input::Move(Screen(300.0f - 25.0f * static_cast<float>(i), 700));
        world.RunFrames(1);
    }
    engine::ui::Input::Release(Screen(200, 700));
    world.RunFrames(1);
    const auto swipes = Events("map.swipe");
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_EQ(swipes[0]["flick"], true);
    EXPECT_NEAR(swipes[0]["length"].get<double>(), -1.0, 1e-3);
    // Counting starts after the frame that handled the release. The limit of 100 ends the loop if
    // the tween never stops, and the check for 25 then fails.
    int frames = 0;
    while (map->isTweening() && frames < 100) {
        world.RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 25);
    const Stage* closest = map->GetClosetStage();
    ASSERT_NE(closest, nullptr);
    EXPECT_LT(std::fabs(closest->WorldX()), 0.01f);
    EXPECT_GT(closest->stageNum(), 105) << "thrown to the left: later stages come in";
}

TEST_F(WheelTest, ATapOnTheCentredOpenNodeOpensItsStagePopupThatFrame) {
    WorldMapScroll* map = MakeWheel();
    Stage* centred = map->GetClosetStage();
    ASSERT_NE(centred, nullptr);
    ASSERT_EQ(centred->stageNum(), 105) << "the wheel starts on the head stage";
    const engine::Vector2 at = engine::ui::Input::ScreenPositionOf(centred->gameObject());
    engine::ui::Input::Press(at);
    world.RunFrames(1);
    // Drops the trace of the press, so the tab sound found below must come from the release frame.
    Events("");
    engine::ui::Input::Release(at);
    world.RunFrames(1);
    EXPECT_EQ(UIManager::GetInstance()->GetTopViewType(), UI_VIEW::StartPopup);
    bool tab = false;
    for (const nlohmann::json& line : Events("sound"))
        tab = tab || line.dump().find("sound_ui_stagetab") != std::string::npos;
    EXPECT_TRUE(tab);
    world.RunFrames(15);
    EXPECT_NEAR(UIManager::GetInstance()->GetDimmedArea()->imgSprite->color().a, 0.75529414f, 1e-3);
}

TEST_F(WheelTest, NodesGrowNearTheCentreLine) {
    WorldMapScroll* map = MakeWheel();
    Stage* node = map->GetClosetStage();
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->stageProfile(), nullptr) << "the player's own marker on the head stage";
    const engine::GameObject* marker = node->stageProfile()->gameObject();
    // The node shrinks with the value passed in: 0.89 at 0.075 and 0.78 at 0.15, which is 0.11
    // less for each 0.075.
    node->ScaleUpdate(0.075f);
    EXPECT_NEAR(node->gameObject()->localScale().x, 0.89f, 1e-4);
    EXPECT_NEAR(marker->localScale().x, 1.141f, 1e-3);
    FriendInfo friendInfo;
    friendInfo.userId = "friend1";
    const engine::GameObject* friends = node->LoadProfile(friendInfo)->gameObject();
    // Repeated with the same value after the friend's profile is loaded, so that both profiles can
    // be compared: 0.9 x 1.141 = 1.027.
    node->ScaleUpdate(0.075f);
    EXPECT_NEAR(friends->localScale().x, 1.027f, 1e-3) << "a friend's is 0.9 of it";
    node->ScaleUpdate(0.15f);
    EXPECT_NEAR(node->gameObject()->localScale().x, 0.78f, 1e-4);
}

TEST_F(WheelTest, APlacePastTheStageListIsLockedAndFoundByNoOne) {
    WorldMapScroll* map = MakeWheel();
    Stage* node = map->GetClosetStage();
    ASSERT_NE(node, nullptr);
    const int past = StageDataManager::GetInstance()->GetStageCount() + 3;
    // Gives the node a star first, so that the check below proves SetData clears what a reused
    // node still shows.
    node->SetStar(3, false);
    node->SetData(past, false, false);
    EXPECT_TRUE(node->isPlaceholder());
    EXPECT_FALSE(node->imgStar->gameObject()->activeSelf()) << "the pooled node's star is cleared";
    EXPECT_EQ(node->imgBody->spriteName, WorldMapSetting::stage_disableSprietName);
    EXPECT_EQ(node->stageIndex(), past);
    EXPECT_EQ(map->GetStage(node->stageNum()), nullptr) << "GetStage skips places without a stage";
    const engine::GameObject* digit = node->stageNumber->GetChild(0);
    ASSERT_NE(digit, nullptr);
    // A result of 0 from rfind with start 0 means the sprite name begins with this prefix; the
    // digit after it is left open.
    EXPECT_EQ(digit->GetComponent<engine::ui::Sprite>()->spriteName.rfind("stagenumber_disable_", 0), 0u)
        << "the place's own number, locked";
}
