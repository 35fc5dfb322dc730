/*
 * Exercises the markers that show on the wheel where the player and a friend stand: their place,
 * scale, move, crown icon and picture. The base fixture stores a friend on stage 103 and builds
 * the wheel, and the tests then take the markers from its nodes. Moves are timed by counting
 * frames of 0.02 s. The photo fixture adds a local picture server and polls the HTTP client from a
 * frame hook, so its downloads advance as frames run. Preferences, folders and the HTTP client are
 * shared beyond a test, so what is changed there is put back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "WorldMapTestSupport.h"
#include "core/StageProcessData.h"
#include "core/Util.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/PreferenceStore.h"
#include "engine/net/HttpClient.h"
#include "engine/render/PictureCodec.h"
#include "engine/ui/RuntimePictures.h"
#include "events/LadyBugCrownData.h"
#include "social/FriendsData.h"
#include "social/PhotoDownManager.h"
#include "social/ProfilePopup.h"
#include "tests/support/DevServer.h"
#include "tests/support/TempFolder.h"
#include "worldmap/StageProfile.h"
#include "worldmap/WorldMapTouch.h"

using worldmap_test::WheelTest;

namespace {

// Markers on the wheel's nodes: the player's on the head stage 105, a friend's on 103.
class MarkerTest : public WheelTest {
protected:
    void SetUp() override {
        WheelTest::SetUp();
        P_FriendInfo row;
        // The friend must be stored before MakeWheel, because the tests expect the marker on 103
        // as soon as the wheel exists.
        row.head_stage = 103;
        LocalData::friendsData->SetFriendDatas({{"friend7", row}});
        map = MakeWheel();
    }
    // Gives null both when the wheel has no node for the stage and when the node carries no
    // marker.
    StageProfile* MarkerOn(int stageNum) {
        Stage* node = map->GetStage(stageNum);
        return node ? node->stageProfile() : nullptr;
    }
    WorldMapScroll* map = nullptr;
};

TEST_F(MarkerTest, ThePlayersMarkerStandsOnTheHeadStageAndAFriendsSmallerOnTheirs) {
    StageProfile* mine = MarkerOn(105);
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->isMy());
    EXPECT_TRUE(mine->imgBox->gameObject()->activeSelf());
    EXPECT_FALSE(mine->imgBox_friend->gameObject()->activeSelf());
    EXPECT_EQ(mine->imgPhoto->spriteName, Util::GetGuestPicture(LocalData::playerData->guestProfileIndex()))
        << "a guest's picture";
    EXPECT_EQ(mine->gameObject()->localPosition().y, 45.0f) << "no stars on the head stage";

    StageProfile* theirs = MarkerOn(103);
    ASSERT_NE(theirs, nullptr);
    EXPECT_FALSE(theirs->isMy());
    EXPECT_TRUE(theirs->imgBox_friend->gameObject()->activeSelf());
    EXPECT_EQ(MarkerOn(104), nullptr) << "nobody stands on 104";
    // A node at its normal scale keeps its marker's world scale: the friend's 0.9 of that.
    Stage* node = map->GetStage(103);
    node->ScaleUpdate(0.5f);
    // 0.9 / 0.78 is about 1.1538, which the next check also holds against the rounded 1.154.
    EXPECT_NEAR(theirs->gameObject()->localScale().x, 0.9f * (1.0f / 0.78f), 1e-4);
    EXPECT_NEAR(theirs->gameObject()->localScale().x, 1.154f, 1e-3);
    // Here the marker is half way between 1 / 0.78 and 1: (1.2821 + 1) / 2 is about 1.141, and 0.9
    // of that about 1.027.
    node->ScaleUpdate(0.075f);
    EXPECT_NEAR(theirs->gameObject()->localScale().x, 0.9f * (1.0f / 0.78f + (1.0f - 1.0f / 0.78f) * 0.5f),
                1e-4);

    // On a node with stars the marker stands higher.
    theirs->SetData(map->GetStage(101), theirs->_friendInfo);
    // The order counts: the score is set as the last stage's result, then recorded, then node 101
    // is bound again, and the marker is bound last because its height follows the node's stars.
    LocalData::SetLastStageScoreData(101, 3000, 3);
    LocalData::stageProcessData->RecordStageProcess(true, true);
    map->GetStage(101)->SetData(map->GetStage(101)->stageIndex(), false, false);
    theirs->SetData(map->GetStage(101), theirs->_friendInfo);
    EXPECT_EQ(theirs->gameObject()->localPosition().y, 60.0f);
}

TEST_F(MarkerTest, AMoveTakesLongerWithItsAnimationAndRisesOverTheNodes) {
    StageProfile* mine = MarkerOn(105);
    ASSERT_NE(mine, nullptr);
    const int box = mine->imgBox->depth;
    // Reading the events also uses them up, so the next read holds nothing from before this move.
    Events("marker.move");
    // The landing point is taken when the move starts.
    const engine::Vector3 at = map->GetStage(106)->gameObject()->TransformPoint(mine->initLocalPos);
    mine->MoveStage(map->GetStage(106), true);
    // The box is raised by 10 for the length of the move and must be back at its old depth after
    // landing.
    EXPECT_EQ(mine->imgBox->depth, box + 10);
    ASSERT_NE(mine->_skeletonAnimation.get(), nullptr) << "\"stage_in\" around the moving marker";
    auto* mesh = mine->_skeletonAnimation->gameObject()->GetComponent<engine::anim::MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->sortingOrder, 100);
    bool effect = false;
    for (const auto& child : mine->gameObject()->children())
        if (child->name().find("fx_stageIn_start") != std::string::npos) {
            effect = true;
            // The true also takes in renderers on inactive objects. All of them sit at 99, one
            // below the animation's 100.
            for (const auto* r : child->GetComponentsInChildren<engine::anim::Renderer>(true))
                EXPECT_EQ(r->sortingOrder, 99);
        }
    EXPECT_TRUE(effect) << "effect 447 at the marker";
    const auto moves = Events("marker.move");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0]["duration"], 1.5);
    // Code that asks a moving marker for its stage gets the target, not the node it left.
    EXPECT_EQ(mine->stage(), map->GetStage(106)) << "the destination is its node at once";
    // 74 frames make 1.48 s, just short of the duration; the next one reaches 1.5 s.
    world.RunFrames(74);
    EXPECT_TRUE(mine->moving());
    world.RunFrames(1);
    EXPECT_FALSE(mine->moving()) << "1.5 s";
    EXPECT_EQ(mine->imgBox->depth, box);
    EXPECT_EQ(mine->_skeletonAnimation->state().GetCurrent(0)->animationName(), "out");
    EXPECT_NEAR(mine->gameObject()->position().x, at.x, 1e-2);
    EXPECT_NEAR(mine->gameObject()->position().y, at.y, 1e-2);

    mine->MoveStage(map->GetStage(105), false);
    // Index 0 is the second move, since the earlier read took the first one's event. Without the
    // animation 1.0 s is 50 frames.
    EXPECT_EQ(Events("marker.move")[0]["duration"], 1.0);
    world.RunFrames(50);
    EXPECT_FALSE(mine->moving());
}

TEST_F(MarkerTest, TheCrownsLevelShowsOnThePlayersMarkerUntilTheEventEnds) {
    LocalData::_ladyBugCrown->endTime = UtcDateTime::FromUnixSeconds(Util::GetCurrentUTCTime() + 3600);
    LocalData::_ladyBugCrown->SetCorwnLevel(2);
    Stage* head = map->GetStage(105);
    // The marker was made in SetUp, before the crown had a level, so it is dropped and made again
    // to pick up level 2.
    head->DestoryStageProfile(true);
    head->SetProfile();
    StageProfile* mine = head->stageProfile();
    ASSERT_NE(mine, nullptr);
    ASSERT_EQ(mine->_ladybugCrownImage.size(), 3u);
    EXPECT_FALSE(mine->_ladybugCrownImage[0]->gameObject()->activeSelf());
    EXPECT_TRUE(mine->_ladybugCrownImage[1]->gameObject()->activeSelf()) << "level 2: the second icon";
    EXPECT_EQ(mine->_ladybugLevel, 2);
    StageProfile* theirs = MarkerOn(103);
    for (const auto& icon : theirs->_ladybugCrownImage)
        EXPECT_FALSE(icon->gameObject()->activeSelf()) << "only the player's marker";

    // The end is put one second into the past while the marker is on show; a single frame must
    // then hide the icon and set the level to 0, without a new SetData.
    LocalData::_ladyBugCrown->endTime = UtcDateTime::FromUnixSeconds(Util::GetCurrentUTCTime() - 1);
    world.RunFrames(1);
    EXPECT_FALSE(mine->_ladybugCrownImage[1]->gameObject()->activeSelf()) << "hidden within a frame";
    EXPECT_EQ(mine->_ladybugLevel, 0);
}

// A picture address goes to the photo loader, here against the development server on a loopback
// port: a picture it serves shows over the marker; a missing one, a body that is no picture and a
// plain-http address leave "profile_00" under an empty picture.
class MarkerPhotoTest : public MarkerTest {
protected:
    void SetUp() override {
        MarkerTest::SetUp();
        engine::io::Folders::SetPersistent(data.Path());
        const std::filesystem::path content = data.Path() / "content";
        engine::ui::Picture picture;
        picture.width = picture.height = 64;
        // Four bytes a pixel, 16384 in all, so that EncodePng gets a full 64 by 64 picture.
        picture.rgba.assign(64 * 64 * 4, 0xC0);
        ASSERT_TRUE(
            engine::io::WriteFileAtomic(content / "photo" / "7.png", *engine::render::EncodePng(picture)));
        ASSERT_TRUE(engine::io::WriteFileAtomic(content / "photo" / "bad.png", "no picture at all"));
        server = std::make_unique<testsupport::DevServerProcess>(content);
        // The server's own certificate file is needed for the client to accept its https
        // addresses.
        engine::net::HttpClient::Global().SetCaFile(server->caFile());
        // The client hands over its results when polled, so a download can finish only while the
        // world runs frames.
        world.AddFrameHook(engine::FramePhase::PreUpdate, [] { engine::net::HttpClient::Global().Poll(); });
        PhotoDownManager::GetInstance()->downloadInit();
    }
    void TearDown() override {
        // The client and the folder setting are global and would otherwise carry the test's
        // certificate file and temporary folder into the next test.
        engine::net::HttpClient::Global().SetCaFile({});
        engine::io::Folders::Reset();
        MarkerTest::TearDown();
    }
    // Binds the friend's marker to the address and runs until the photo cache has no download
    // left (at most 10 s).
    StageProfile* ShowFriendWith(const std::string& url) {
        StageProfile* theirs = MarkerOn(103);
        // ASSERT_NE can't be used in a function that returns a value, hence the check followed by
        // a return; callers assert on the null.
        EXPECT_NE(theirs, nullptr);
        if (!theirs) return nullptr;
        // Works on a copy, so that the marker gets the new address through SetData with the other
        // friend data unchanged.
        FriendInfo info = theirs->_friendInfo;
        info.pictureUrl = url;
        theirs->SetData(map->GetStage(103), info);
        const PhotoDownManager* photos = PhotoDownManager::GetInstance();
        // The limit is in real time, because the server answers in real time while the world's
        // frames are simulated.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Gives the loader time to take up the request; with both lists still empty the loop below
        // would end before the download began.
        world.RunFrames(3);
        while ((!photos->GetDownloading().empty() || !photos->GetDicWaitURL().empty()) &&
               std::chrono::steady_clock::now() < until) {
            world.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Five frames are 0.1 s, room for two such looks.
        world.RunFrames(5);  // the loader looks every 0.04 s
        return theirs;
    }

    // Declared before the server and so destroyed after it, as the folder being served lies inside
    // this one.
    testsupport::TempFolder data;
    std::unique_ptr<testsupport::DevServerProcess> server;
};

TEST_F(MarkerPhotoTest, AServedPictureShowsAndAFailureLeavesTheDefaultPicture) {
    const std::string url = server->baseUrl() + "/content/photo/7.png";
    StageProfile* theirs = ShowFriendWith(url);
    ASSERT_NE(theirs, nullptr);
    ASSERT_TRUE(theirs->imgPhotoWeb);
    EXPECT_TRUE(theirs->imgPhotoWeb->gameObject()->activeSelf());
    EXPECT_EQ(theirs->imgPhotoWeb->textureName, url) << "the loader shows the picture by its address";
    const auto shown = engine::ui::RuntimePictures::Find(url);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width, 64);
    EXPECT_EQ(theirs->imgPhoto->gameObject()->localScale().x, 1.0f) << "a downloaded photo at scale 1";

    // The same marker takes these addresses right after a picture that loaded, so a leftover would
    // be noticed. The last address names the picture that does exist, but over plain http.
    for (const std::string& failing :
         {server->baseUrl() + "/content/photo/missing.png", server->baseUrl() + "/content/photo/bad.png",
          "http://127.0.0.1:" + std::to_string(server->port()) + "/content/photo/7.png"}) {
        SCOPED_TRACE(failing);
        StageProfile* marker = ShowFriendWith(failing);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->imgPhoto->atlas, StageProfile::kGuestAtlas);
        EXPECT_EQ(marker->imgPhoto->spriteName, "profile_00");
        EXPECT_EQ(marker->imgPhotoWeb->textureName, "") << "no picture over it, not even the last one";
        EXPECT_FALSE(engine::ui::RuntimePictures::Find(failing));
    }
}

// A tap on the player's own marker with a guest picture opens the picture choice; its OK redraws
// that marker with the new choice.
TEST_F(MarkerTest, ATapOnTheGuestsMarkerOpensThePictureChoiceWhichRedrawsIt) {
    StageProfile* mine = MarkerOn(105);
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(mine->IsGuestPlayer());
    world.RunFrames(2);
    const engine::Vector3 at = mine->gameObject()->position();
    // The marker's position is in UI units, while HitAt and Tap take screen points.
    const engine::Vector2 screen = engine::ui::UIRoot::UiToScreen({at.x, at.y});
    // Checked before the tap, so a marker covered by something else fails here and not as a popup
    // that didn't open.
    ASSERT_EQ(WorldMapTouch::HitAt(screen), mine->gameObject()) << "the marker stands over its node";
    engine::ui::Input::Tap(screen);
    world.RunFrames(30);
    UIManager* views = UIManager::GetInstance();
    ASSERT_EQ(views->GetTopViewType(), UI_VIEW::ProfilePopup);
    auto* popup = views->GetpnlView<ProfilePopup>(UI_VIEW::ProfilePopup);
    ASSERT_NE(popup, nullptr);
    // Three further on, wrapping round at the count, to get a choice other than the current one.
    const int other = (LocalData::playerData->guestProfileIndex() + 3) % ProfilePopup::kGuestCount;
    char button[24];
    // The choice is passed as a button name with a two-digit number, so 4 becomes "btnGutest_04".
    std::snprintf(button, sizeof button, "btnGutest_%02d", other);
    popup->OnClickSelectProfile(button);
    ASSERT_EQ(popup->selectId(), other);
    popup->OnClickOk();
    EXPECT_EQ(LocalData::playerData->guestProfileIndex(), other);
    EXPECT_EQ(mine->imgPhoto->spriteName, Util::GetGuestPicture(other)) << "the marker shows the new choice";
    // The choice is kept in the preferences, which outlast the test.
    engine::io::PreferenceStore::DeleteKey("Guest_profile_id");
}

}  // namespace
