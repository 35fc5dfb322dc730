/*
 * Follows the wheel's background as it passes from one chapter to another: the closing and opening
 * animations, the blended sky, the ground, front and cloud fades, the change effect, loading ahead
 * and the coming-soon animation. Looks must run before the wheel is built, as it writes the
 * chapter data the wheel reads. The tests then let the wheel come to rest, move it to another
 * chapter and look at the background after a counted number of 0.02 s frames. Recorded events are
 * used up when read, so a bare States or Events call clears what came before the step under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldMapTestSupport.h"
#include "content/PatchSystemManager.h"
#include "deco/DecorationMap.h"
#include "engine/codec/JsonRecord.h"
#include "engine/io/PreferenceStore.h"
#include "social/ChampionsLeagueData.h"
#include "social/SocialSources.h"
#include "worldmap/WorldMapBackground.h"

using engine::Color;
using worldmap_test::WheelTest;
using Event = WorldMapBackground::ChangeEvent;

namespace {

// Three chapter looks: backgrounds 0, 1, 2 (a sky and a ground animation each, distinct sky
// colours), grounds and fronts given per test.
class BackgroundTest : public WheelTest {
protected:
    // Replaces the backgrounds and gives looks to the first three chapters; later chapters keep
    // the ids they had. Both lists are read by chapter index, so they need an entry for each of
    // these three.
    void Looks(std::vector<int> grounds, std::vector<int> fronts) {
        setting->_mainBgDataList.clear();
        for (int b = 0; b < 3; ++b) {
            MainBgData bg;
            const std::string n = "Lobby0" + std::to_string(b + 1);
            bg.spineList.push_back(
                {n + "_sky", WorldMapSpineInfo::Type::Sky, WorldMapSpineInfo::Anchor::Top, {0, -200}, 6});
            bg.spineList.push_back({n + "_ground",
                                    WorldMapSpineInfo::Type::Ground,
                                    WorldMapSpineInfo::Anchor::Bottom,
                                    {0, 120},
                                    8});
            // v is 0, 0.2 and 0.4, so the start colours are (0, 0.1, 0.9), (0.2, 0.1, 0.7) and
            // (0.4, 0.1, 0.5): different enough to tell the chapters apart.
            const float v = 0.2f * static_cast<float>(b);
            bg.startColor = {v, 0.1f, 0.9f - v, 1.0f};
            bg.middleColor = {0.5f, v, 0.3f, 1.0f};
            bg.endColor = {1.0f - v, 0.6f, v, 0.8f};
            setting->_mainBgDataList.push_back(bg);
        }
        for (size_t i = 0; i < setting->_chapterDataList.size() && i < 3; ++i) {
            // A reference, so the ids go into the chapter objects the setting holds.
            ChapterData& c = *setting->_chapterDataList[i];
            c.mainBgId = static_cast<int>(i);
            c.groundId = grounds[i];
            c.frontId = fronts[i];
        }
    }

    // The map.bg states since the last call.
    std::vector<std::string> States() {
        std::vector<std::string> out;
        // Reading takes the events out of the record, which is why some calls ignore the result.
        for (const nlohmann::json& e : Events("map.bg"))
            out.push_back(e["state"]);
        return out;
    }

    // Runs frames until the background plays rest (state None, no cross-fade); -1 past the limit.
    int RunUntilIdle(WorldMapScroll* map, int limit = 400) {
        // Runs a frame before the first look, so success is at least 1 and callers can test for a
        // result above 0. The default limit of 400 frames is 8 s.
        for (int frame = 1; frame <= limit; ++frame) {
            world.RunFrames(1);
            // State None isn't enough by itself: a cross-fade or the wheel's own movement may
            // still be going on.
            if (map->background().changeEvent() == Event::None && !map->background().changingOverlap() &&
                !map->moving && !map->isTweening())
                return frame;
        }
        return -1;
    }

    int FirstStageOf(int chapterNumber) {
        // Chapter numbers start at 1 while currChapterIndex starts at 0, so FirstStageOf(2) + 2 is
        // the third stage of the chapter with index 1.
        return StageDataManager::GetInstance()->GetStartStageIndex(chapterNumber);
    }
};

void ExpectColor(Color a, Color b, const char* what) {
    // The tolerance leaves room for float rounding in the blends, far below the 0.2 steps between
    // the looks.
    EXPECT_NEAR(a.r, b.r, 1e-5) << what;
    EXPECT_NEAR(a.g, b.g, 1e-5) << what;
    EXPECT_NEAR(a.b, b.b, 1e-5) << what;
    EXPECT_NEAR(a.a, b.a, 1e-5) << what;
}

TEST_F(BackgroundTest, AChangeIntoTheNextChapterClosesTheOldBackgroundThenOpensTheNew) {
    Looks({1, 2, 3}, {1, 2, 3});
    WorldMapScroll* map = MakeWheel();
    ASSERT_GT(RunUntilIdle(map), 0);
    ASSERT_EQ(map->currChapterIndex(), 0);
    // Drops the states recorded while the wheel was built and came to rest.
    States();
    // Three drags of 600 px to the left, each held still before its release.
    for (int drag = 0; drag < 3; ++drag) {
        engine::ui::Input::Press({680, 700});
        world.RunFrames(1);
        for (int step = 1; step <= 30; ++step) {
            // 30 steps of 20 px take the pointer from 680 to 80, where it is released.
            engine::ui::Input::Move({680.0f - 20.0f * static_cast<float>(step), 700});
            world.RunFrames(1);
        }
        world.RunFrames(10);
        engine::ui::Input::Release({80, 700});
        world.RunFrames(1);
    }
    ASSERT_GT(RunUntilIdle(map), 0);
    EXPECT_EQ(map->currChapterIndex(), 1);
    // The whole sequence is compared, so a new background that opened before the old one had
    // closed would fail.
    EXPECT_EQ(States(), (std::vector<std::string>{"Hide", "Hide_End", "Wait_Show", "Show", "None"}));
    const auto* shown = map->background().MainBgSpines(1);
    ASSERT_NE(shown, nullptr);
    // The sky and the ground animation that Looks gives to a background.
    ASSERT_EQ(shown->size(), 2u);
    for (const auto& spine : *shown) {
        EXPECT_TRUE(spine.ani->gameObject()->activeSelf());
        EXPECT_EQ(spine.ani->state().GetCurrent(0)->animationName(), "idle");
    }

    // Turning back while the old background closes plays its closing backwards, then idles.
    map->MoveToStage(FirstStageOf(3) + 2, false, 0.7f, true);
    // Just far enough to be inside the closing play, so that the next move has something to turn
    // back.
    world.RunFrames(3);
    EXPECT_EQ(map->background().changeEvent(), Event::Hide);
    States();
    map->MoveToStage(FirstStageOf(2) + 2, false, 0.7f, true);
    world.RunFrames(2);
    // Only a few frames of closing have been played, so the way back is over within two.
    EXPECT_EQ(States(), (std::vector<std::string>{"Hide_Back", "None"}));
    EXPECT_EQ(map->background().MainBgSpines(1)->front().ani->state().GetCurrent(0)->animationName(), "idle");
}

TEST_F(BackgroundTest, TheSkyBlendsTheTwoChaptersColoursOverTheCrossFade) {
    Looks({1, 2, 3}, {1, 2, 3});
    WorldMapScroll* map = MakeWheel();
    ASSERT_GT(RunUntilIdle(map), 0);
    WorldMapBackground& bg = map->background();
    const auto shared = bg.sharedSkyMaterial();
    ASSERT_NE(bg.matSkyBg(), nullptr);
    // The blends write into the material, so the sky needs one of its own; otherwise the colours
    // would reach every other user of the shared one.
    EXPECT_NE(bg.matSkyBg(), shared) << "the sky's own instance";
    ExpectColor(bg.SkyColor(WorldMapBackground::kStartColor), setting->_mainBgDataList[0].startColor,
                "chapter 0");

    // Sets the pair of backgrounds and then the blend by hand, with no frames run, so the result
    // depends on 0.5 alone.
    bg.LoadSkyColor(0, 1);
    bg.ChangingSky(0.5f);
    const MainBgData& a = setting->_mainBgDataList[0];
    const MainBgData& b = setting->_mainBgDataList[1];
    const auto mid = [](Color x, Color y) {
        return Color{(x.r + y.r) / 2, (x.g + y.g) / 2, (x.b + y.b) / 2, (x.a + y.a) / 2};
    };
    // For the start colour this is half way from (0, 0.1, 0.9) to (0.2, 0.1, 0.7): (0.1, 0.1,
    // 0.8).
    ExpectColor(bg.SkyColor(WorldMapBackground::kStartColor), mid(a.startColor, b.startColor), "start");
    ExpectColor(bg.SkyColor(WorldMapBackground::kMiddleColor), mid(a.middleColor, b.middleColor), "middle");
    ExpectColor(bg.SkyColor(WorldMapBackground::kEndColor), mid(a.endColor, b.endColor), "end");
    // Passes as well when there is no shared material to compare with.
    EXPECT_FALSE(shared && shared->HasColor(WorldMapBackground::kStartColor))
        << "the shared material is untouched";

    // A chapter change fades for 75 frames of 0.02 s; a pause holds it.
    map->MoveToStage(FirstStageOf(2) + 2, false, 0.7f, false);
    ASSERT_TRUE(bg.changingOverlap());
    // 10 frames before the pause and 64 after it make 74; the 20 in between must not count.
    world.RunFrames(10);
    map->PauseSpineAnimations();
    const float held = bg.changingOverlapValue();
    world.RunFrames(20);
    EXPECT_EQ(bg.changingOverlapValue(), held);
    map->ResumeSpineAnimation();
    world.RunFrames(64);
    EXPECT_TRUE(bg.changingOverlap()) << "74 running frames";
    world.RunFrames(1);
    EXPECT_FALSE(bg.changingOverlap()) << "the 75th ends it";
    // The 75th frame ends the fade without another blend, so the weight stays at 74/75: red goes
    // from 1.0 towards 0.8 and stops at about 0.8027, blue at about 0.1973. Green and alpha are
    // the same in both looks.
    ExpectColor(bg.SkyColor(WorldMapBackground::kEndColor),
                {a.endColor.r + (b.endColor.r - a.endColor.r) * 74.0f / 75.0f, 0.6f,
                 a.endColor.b + (b.endColor.b - a.endColor.b) * 74.0f / 75.0f, 0.8f},
                "the sky keeps the last step below 1");
}

TEST_F(BackgroundTest, GroundAndFrontCrossFadeAndASecondChangeEndsTheFirstAtOnce) {
    Looks({1, 2, 3}, {1, 2, 3});
    WorldMapScroll* map = MakeWheel();
    ASSERT_GT(RunUntilIdle(map), 0);
    WorldMapBackground& bg = map->background();
    ASSERT_NE(bg.GroundSprite(1), nullptr);
    EXPECT_EQ(bg.GroundSprite(1)->depth, 15);

    map->MoveToStage(FirstStageOf(2) + 2, false, 0.7f, false);
    // 30 of the 75 steps, so t is about 0.4.
    world.RunFrames(30);
    const float t = bg.changingOverlapValue();
    engine::ui::Sprite* fading = bg.GroundSprite(2);
    ASSERT_NE(fading, nullptr);
    EXPECT_EQ(fading->depth, 16) << "the new ground fades in over the old";
    EXPECT_NEAR(fading->alpha(), t, 1e-5);
    // The old ground stays opaque under the new one, so nothing shows through during the fade. The
    // fronts differ: one fades in while the other fades out.
    EXPECT_EQ(bg.GroundSprite(1)->depth, 15) << "the old ground of a normal chapter stays";
    const auto* front = bg.FrontSpine(2);
    ASSERT_NE(front, nullptr);
    EXPECT_NEAR(front->renderer->material()->color.a, t, 1e-5);
    EXPECT_NEAR(bg.FrontSpine(1)->renderer->material()->color.a, 1.0f - t, 1e-5);

    Events("map.fade");
    // No frame runs between this call and the checks, so the first fade has to be finished inside
    // the call: ground 2 goes to full alpha and from depth 16 down to 15, which frees 16 for the
    // next ground.
    map->MoveToStage(FirstStageOf(3) + 2, false, 0.7f, false);
    EXPECT_EQ(bg.GroundSprite(1), nullptr) << "the first fade ended: chapter 0's ground is gone";
    EXPECT_EQ(bg.GroundSprite(2)->depth, 15);
    EXPECT_EQ(bg.GroundSprite(2)->alpha(), 1.0f);
    const auto fades = Events("map.fade");
    // Exactly one fade is recorded: the first is completed, not started again.
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0]["from"], 0.0) << "the new fade starts from 0";
    ASSERT_GT(RunUntilIdle(map), 0);
    EXPECT_EQ(bg.GroundSprite(2), nullptr);
    // A ground that has faded in takes over the resting depth of 15.
    EXPECT_EQ(bg.GroundSprite(3)->depth, 15);
}

TEST_F(BackgroundTest, SameGroundAndFrontDoNotFade) {
    Looks({1, 1, 1}, {4, 4, 4});
    WorldMapScroll* map = MakeWheel();
    ASSERT_GT(RunUntilIdle(map), 0);
    WorldMapBackground& bg = map->background();
    engine::ui::Sprite* before = bg.GroundSprite(1);
    ASSERT_NE(before, nullptr);
    map->MoveToStage(FirstStageOf(2) + 2, false, 0.7f, false);
    // The 70 frames lie within the 75 of a cross-fade, so a fade of the ground or the front would
    // show in one of them.
    for (int frame = 0; frame < 70; ++frame) {
        world.RunFrames(1);
        ASSERT_NE(bg.GroundSprite(1), nullptr);
        EXPECT_EQ(bg.GroundSprite(1)->depth, 15) << frame;
        EXPECT_EQ(bg.GroundSprite(1)->alpha(), 1.0f) << frame;
        EXPECT_EQ(bg.FrontSpine(4)->renderer->material()->color.a, 1.0f) << frame;
    }
    ASSERT_GT(RunUntilIdle(map), 0);
    EXPECT_EQ(bg.GroundSprite(1)->depth, 15);
    EXPECT_EQ(bg.GroundSprite(1)->alpha(), 1.0f);
}

TEST_F(BackgroundTest, TheLeagueGroundFadesWithItsGrassAndTheCloudLeaves) {
    // Ground id 100 brings a second sprite, the grass, which is found under 101.
    Looks({1, 100, 3}, {1, 100, 3});
    // The background picks its cloud from these common items, so one named "cloud" has to be there
    // before the wheel is built.
    setting->_commonObjectData.itemList = {{"lobby_bg_common", "hill_far", {}, engine::Vector3::One(), 1},
                                           {"lobby_bg_common", "cloud", {}, engine::Vector3::One(), 2}};
    WorldMapScroll* map = MakeWheel();
    ASSERT_GT(RunUntilIdle(map), 0);
    WorldMapBackground& bg = map->background();
    ASSERT_NE(bg.cloud(), nullptr);
    EXPECT_EQ(bg.cloud()->gameObject()->name(), "cloud");

    map->MoveToStage(FirstStageOf(2) + 2, false, 0.7f, false);
    world.RunFrames(30);
    const float t = bg.changingOverlapValue();
    ASSERT_NE(bg.GroundSprite(100), nullptr);
    ASSERT_NE(bg.GroundSprite(101), nullptr) << "the grass";
    EXPECT_EQ(bg.GroundSprite(100)->depth, 16);
    EXPECT_EQ(bg.GroundSprite(101)->depth, 18);
    EXPECT_NEAR(bg.GroundSprite(101)->alpha(), t, 1e-5);
    // Cloud and grass run against each other: at t = 0.4 the grass has alpha 0.4 and the cloud
    // 0.6.
    EXPECT_NEAR(bg.cloud()->alpha(), 1.0f - t, 1e-5);
    EXPECT_EQ(bg.cloud()->depth, 0);

    // The change effect once the closing play reaches 0.9 s, at height 108 outside the league.
    EXPECT_EQ(bg.effectStar(), nullptr) << "0.6 s into the closing play";
    // 30 + 17 frames are 0.94 s, just past the 0.9 s mark.
    world.RunFrames(17);
    ASSERT_NE(bg.effectStar(), nullptr) << "0.94 s";
    EXPECT_EQ(bg.effectStar()->localPosition().y, 108.0f);
    EXPECT_EQ(bg.effectStar()->layer(), WorldMapScroll::kStageScrollLayer);
    // Hidden behind a full-screen view and shown again, the map has no change effect left.
    map->SetActiveWorldMap(false);
    map->SetActiveWorldMap(true);
    EXPECT_EQ(bg.effectStar(), nullptr) << "destroyed when the map is shown again";
    ASSERT_GT(RunUntilIdle(map), 0);
    // Ground and grass each drop by one once the fade is over, from 16 and 18 to 15 and 17, so the
    // grass stays above the ground.
    EXPECT_EQ(bg.GroundSprite(100)->depth, 15);
    EXPECT_EQ(bg.GroundSprite(101)->depth, 17);
    EXPECT_EQ(bg.cloud()->alpha(), 0.0f);

    map->MoveToStage(FirstStageOf(3) + 2, false, 0.7f, false);
    world.RunFrames(30);
    EXPECT_NEAR(bg.cloud()->alpha(), bg.changingOverlapValue(), 1e-5) << "the cloud comes back";
}

TEST_F(BackgroundTest, LoadingAheadMakesOneObjectOfEachKindEveryThirdFrame) {
    Looks({1, 2, 3}, {1, 2, 3});
    WorldMapScroll* map = MakeWheel();
    ASSERT_GT(RunUntilIdle(map), 0);
    // Drops what was loaded ahead for the first chapter, so that the lists hold the objects made
    // after the move.
    Events("map.ahead");
    map->MoveToStage(FirstStageOf(5) + 2, false, 0.7f, true);
    // Each entry is the number of the frame in which an object was made, kept apart by kind.
    std::vector<int> fronts, backgrounds;
    for (int frame = 0; frame < 150; ++frame) {
        world.RunFrames(1);
        for (const nlohmann::json& e : Events("map.ahead"))
            (e["kind"] == "front" ? fronts : backgrounds).push_back(frame);
    }
    EXPECT_FALSE(fronts.empty()) << "the neighbours' fronts are made ahead";
    EXPECT_FALSE(backgrounds.empty()) << "and their background animations";
    // The kinds are checked separately, so a front and a background may share a frame. Two of one
    // kind in the same frame would give a difference of 0 and fail.
    for (const auto* list : {&fronts, &backgrounds})
        for (size_t i = 1; i < list->size(); ++i)
            EXPECT_GE((*list)[i] - (*list)[i - 1], 3) << "one a frame at most every third frame";
    const WorldMapBackground& bg = map->background();
    EXPECT_NE(bg.FrontSpine(1), nullptr) << "chapter 4's neighbours: fronts 1 and 3";
    EXPECT_NE(bg.FrontSpine(3), nullptr);
}

}  // namespace

namespace {

// The map's end shows the coming-soon animation at its last two stages once every stage is
// downloaded; while chapters are still to download, the map ends where the downloaded content
// ends (download chapter - 1 = the last chapter) and shows none.
TEST_F(BackgroundTest, ComingSoonShowsAtTheLastTwoStagesUnlessMoreChaptersAreToDownload) {
    Looks({1, 2, 3}, {1, 2, 3});
    PatchSystemManager* patches = PatchSystemManager::GetInstance();
    for (const bool allDownloaded : {false, true}) {
        SCOPED_TRACE(allDownloaded);
        // Clears the flag at the start of both passes; only the second sets it again, so the first
        // runs with chapters still to download.
        engine::io::PreferenceStore::DeleteKey("AllStageDownload");
        if (allDownloaded) patches->SaveAllStageDownload();
        EXPECT_EQ(StageDataManager::GetInstance()->GetMaxChapter() == patches->GetDownloadChapter() - 1,
                  !allDownloaded);
        WorldMapScroll* map = MakeWheel();
        // Stage indices start at 0, so the last two stages are last - 1 and last; last - 3 lies
        // before them and must show nothing.
        const int last = StageDataManager::GetInstance()->GetStageCount() - 1;
        map->MoveToStage(last - 3, false, 0.7f, true);
        EXPECT_EQ(map->background().comminSoonState(), WorldMapBackground::CommingSoonState::Hide);
        map->MoveToStage(last - 1, false, 0.7f, true);
        EXPECT_EQ(map->background().comminSoonState() == WorldMapBackground::CommingSoonState::Show,
                  allDownloaded);
        EXPECT_EQ(map->background().commingSoonAni() != nullptr, allDownloaded);
        map->MoveToStage(last, false, 0.7f, true);
        EXPECT_EQ(map->background().comminSoonState() == WorldMapBackground::CommingSoonState::Show,
                  allDownloaded);
        // Away from the end it plays backwards and hides.
        map->MoveToStage(last - 5, false, 0.7f, true);
        EXPECT_EQ(map->background().comminSoonState(), WorldMapBackground::CommingSoonState::Hide);
        // The first pass's wheel is taken away, with a frame run after it, before the second pass
        // builds another.
        engine::Destroy(map->gameObject());
        world.RunFrames(1);
    }
    // The second pass leaves the flag set in the preferences, so it is removed for later tests.
    engine::io::PreferenceStore::DeleteKey("AllStageDownload");
}

// Entering the league's chapter while the league is open: the change effect stands at height 166
// (108 elsewhere) at order 29 once the closing play reaches 0.9 s.
TEST_F(BackgroundTest, TheChangeEffectStandsHigherWhenTheLeagueChapterIsEntered) {
    Looks({1, 2, 3}, {1, 2, 3});
    P_EventInfo info;
    ASSERT_TRUE(engine::codec::ParseRecord(
        R"({"event_code":"LEAGUE","add_info":{"league_key":"L7","open_chapter":"12"}})", info));
    // A league key left in the preferences is removed before LoadData, so that the league starts
    // from the record above.
    engine::io::PreferenceStore::DeleteKey(ChampionsLeagueData::kLeagueKeyPref);
    LocalData::championsData->LoadData(info);
    // From here the setup makes the league open: one chapter more than the normal ones, the
    // highest chapter reached and all stages downloaded. The assertion below stops the test if
    // that isn't enough.
    SocialSources::SetWorldMapChapterCountSource([] { return std::optional<int>(kChapters + 1); });
    LocalData::maxChapter = kChapters;
    PatchSystemManager::GetInstance()->SaveAllStageDownload();
    // A copy of the third chapter's data, so the event key set on it doesn't change the normal
    // chapter.
    auto league = std::make_shared<ChapterData>(*setting->_chapterDataList[2]);
    league->eventKey = "Normal";
    setting->_ChampionsLeagueDataList = {league};
    ASSERT_TRUE(LocalData::championsData->IsOpenChampionsLeague());
    // Comes after the league list is filled; with true the league's chapter is added behind the
    // normal ones, which the chapter count below confirms.
    setting->SetCurrentChapterList(kChapters, true);
    engine::GameObject* object = WorldMapScroll::BuildTemplate(nullptr);
    WorldMapScroll* map = object->GetComponent<WorldMapScroll>();
    map->SetWorldMapSetting(setting);
    ASSERT_GT(RunUntilIdle(map), 0);
    ASSERT_EQ(map->GetChapterCount(), kChapters + 1);

    // Comes to rest in the last normal chapter first, so that the next move is the one that enters
    // the league's.
    map->MoveToStage(FirstStageOf(kChapters) + 7, false, 0.7f, true);
    ASSERT_GT(RunUntilIdle(map), 0);
    map->MoveToStage_ChampionsLeague(-1, false, 0.7f, false);
    // The normal chapters have the indices 0 to kChapters - 1, so the league's is kChapters.
    EXPECT_EQ(map->currChapterIndex(), kChapters) << "the league's chapter";
    WorldMapBackground& bg = map->background();
    // 44 frames are 0.88 s, and two more make 0.92 s, so the 0.9 s mark is closed in from both
    // sides.
    world.RunFrames(44);
    EXPECT_EQ(bg.effectStar(), nullptr) << "0.88 s into the closing play";
    world.RunFrames(2);
    ASSERT_NE(bg.effectStar(), nullptr);
    EXPECT_EQ(bg.effectStar()->localPosition().y, WorldMapBackground::kEffectStarLeagueHeight);
    EXPECT_EQ(bg.effectStar()->localPosition().y, 166.0f);
    // Without this flag an effect with no renderers would pass, because the loop would check
    // nothing.
    bool ordered = false;
    for (const engine::anim::Renderer* renderer :
         bg.effectStar()->GetComponentsInChildren<engine::anim::Renderer>(true)) {
        EXPECT_EQ(renderer->sortingOrder, 29);
        ordered = true;
    }
    EXPECT_TRUE(ordered) << "the effect has renderers";
    // The wheel goes first, with its last frame, while the league's data is still in place; then
    // the source and the preferences are cleared.
    engine::Destroy(map->gameObject());
    world.RunFrames(1);
    SocialSources::ResetForTests();
    engine::io::PreferenceStore::DeleteKey(ChampionsLeagueData::kLeagueKeyPref);
    engine::io::PreferenceStore::DeleteKey("AllStageDownload");
}

// The decoration map paints its own sky with the current chapter's three colours, drawn as the
// lobby's sky is: a vertical gradient from "_StartColor" at the top.
TEST_F(BackgroundTest, TheDecorationMapsSkyDrawsTheChaptersGradient) {
    Looks({1, 2, 3}, {1, 2, 3});
    WorldMapScroll* map = MakeWheel();
    ASSERT_GT(RunUntilIdle(map), 0);
    const MainBgData* current = map->background().GetCurrentBgData();
    ASSERT_NE(current, nullptr);
    engine::GameObject* root = DecorationMap::BuildTemplate(nullptr);
    // Lets the new map run a frame before its data is set.
    world.RunFrames(1);
    root->GetComponent<DecorationMap>()->SetDataSetting();
    std::vector<Color> sky;
    // The sky is read from the draw list and not from a material, so the check covers what is
    // really drawn.
    for (const engine::render::DrawCommand& cmd : engine::render::RenderList::Build(root, true))
        if (cmd.path.ends_with("/SkyBg")) sky = cmd.gradient;
    // Also stops the test when no "SkyBg" command was found, since the list is then empty and the
    // indexing below would run past its end.
    ASSERT_EQ(sky.size(), 3u);
    // The wheel rests on the first look, so the colours from the top down are (0, 0.1, 0.9), (0.5,
    // 0, 0.3) and (1, 0.6, 0), the last with alpha 0.8.
    ExpectColor(sky[0], current->startColor, "top");
    ExpectColor(sky[1], current->middleColor, "middle");
    ExpectColor(sky[2], current->endColor, "bottom");
}

}  // namespace
