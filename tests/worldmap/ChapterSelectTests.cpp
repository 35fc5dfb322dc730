// The chapter select (view 15): the strip of chapter rows, its glide, snap, rows and taps.
#include <gtest/gtest.h>

#include <cmath>

#include "WorldMapTestSupport.h"
#include "content/PatchSystemManager.h"
#include "core/StageProcessData.h"
#include "engine/anim/Animator.h"
#include "engine/codec/JsonRecord.h"
#include "engine/io/PreferenceStore.h"
#include "engine/ui/Label.h"
#include "social/ChampionsLeagueData.h"
#include "social/SocialSources.h"
#include "worldmap/SelectMapPopup.h"
#include "worldmap/UIChapterItem.h"

using worldmap_test::WheelTest;

namespace {

// Tests call Open() first: it makes the wheel that map points to and returns the popup at rest,
// and the static helpers then read the popup's loaded rows.
class ChapterSelectTest : public WheelTest {
protected:
    // Opens view 15 over a wheel and runs until its glide has ended.
    SelectMapPopup* Open(int headStage, int chapters = kChapters, bool league = false) {
        // Set before the wheel and the popup are made, since both take their starting chapter from
        // it.
        LocalData::playerData->headStage(headStage);
        if (league) {
            // The league wheel is built by hand, because the chapter list has to include the
            // league's chapter before the map receives the setting.
            setting->SetCurrentChapterList(chapters, true);
            engine::GameObject* object = WorldMapScroll::BuildTemplate(nullptr);
            map = object->GetComponent<WorldMapScroll>();
            map->SetWorldMapSetting(setting);
            RunUntilRest(map);
        } else {
            map = MakeWheel(chapters);
        }
        // Drops the lines of building the wheel, so a test finds just those of the popup's
        // opening.
        engine::Trace::TakeCaptured();
        UIManager::GetInstance()->ShowPanel(UI_VIEW::SelectMapPopup);
        auto* popup = UIManager::GetInstance()->GetpnlView<SelectMapPopup>(UI_VIEW::SelectMapPopup);
        // An ASSERT would not compile in a function that returns a value, so the failure is
        // recorded here and the null is returned to the caller.
        EXPECT_NE(popup, nullptr);
        if (!popup) return nullptr;
        for (int frame = 0; frame < 120; ++frame) {
            world.RunFrames(1);
            // The first six frames are not judged: before the glide has begun both flags can be
            // false, and the loop would stop too early.
            if (frame > 5 && !popup->isGliding() && !popup->isPlayAnimation()) break;
        }
        return popup;
    }
    // Rows count from 0, so chapter 2 is row 1. A row that is not loaded gives null.
    static UIChapterItem* Row(SelectMapPopup* popup, int index) {
        const auto found = popup->_loadedChapterItemDic.find(index);
        return found == popup->_loadedChapterItemDic.end() ? nullptr : found->second.get();
    }
    // Reads the first and last key, relying on the dictionary being sorted. An empty one gives -1
    // twice, and gaps between the ends do not show.
    static std::pair<int, int> RowRange(SelectMapPopup* popup) {
        if (popup->_loadedChapterItemDic.empty()) return {-1, -1};
        return {popup->_loadedChapterItemDic.begin()->first, popup->_loadedChapterItemDic.rbegin()->first};
    }
    // A missing row, look or animator reads as not idle, so a false answer alone does not prove
    // that the row exists.
    static bool Idle(UIChapterItem* row) {
        UIChapterObj* look = row ? row->_current_obj.get() : nullptr;
        return look && look->animIcon && look->animIcon->GetBool("idle");
    }
    int Sounds(const std::vector<nlohmann::json>& lines, const std::string& name) {
        int count = 0;
        for (const nlohmann::json& line : lines)
            if (line.value("ev", "") == "sound" && line.value("name", "") == name) ++count;
        return count;
    }

    WorldMapScroll* map = nullptr;
};

TEST_F(ChapterSelectTest, OpeningGlidesToTheHeadChapter) {
    struct Case {
        int headStage;
        int row;
        bool sound;
    };
    // The row is the head chapter less one: 701 lies in chapter 7 and gives row 6. Row 0 is where
    // the strip already stands, so the move is logged but makes no sound.
    for (const Case c : {Case{701, 6, true}, Case{101, 0, false}}) {
        SCOPED_TRACE(c.headStage);
        SelectMapPopup* popup = Open(c.headStage);
        ASSERT_NE(popup, nullptr);
        const auto lines = engine::Trace::TakeCaptured();
        std::vector<nlohmann::json> moves;
        for (const auto& line : lines)
            if (line.value("ev", "") == "select.move") moves.push_back(line);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0]["index"], c.row);
        EXPECT_EQ(moves[0]["duration"], 0.5);
        EXPECT_EQ(Sounds(lines, "sound_ui_minimap_scroll"), c.sound ? 1 : 0);
        // Rows are 203 units apart and the strip moves left, so row 6 is centred at -203 x 6 =
        // -1218.
        EXPECT_FLOAT_EQ(popup->StripX(), -203.0f * static_cast<float>(c.row));
        EXPECT_TRUE(Idle(Row(popup, c.row))) << "the centred row's picture idles";
        // Row 0 has no neighbour on this side to check.
        if (c.row > 0) {
            EXPECT_FALSE(Idle(Row(popup, c.row - 1)));
        }
        UIManager::GetInstance()->HidePanel(UI_VIEW::SelectMapPopup);
        world.RunFrames(30);
        EXPECT_TRUE(popup->_loadedChapterItemDic.empty()) << "closing destroys the rows";
        // The next case makes its own wheel, so this one has to go first; the extra frame lets the
        // destruction happen.
        engine::Destroy(map->gameObject());
        world.RunFrames(1);
    }
}

TEST_F(ChapterSelectTest, RowsShowRangeStarsAndLockedLooks) {
    SelectMapPopup* popup = Open(501);
    ASSERT_NE(popup, nullptr);
    // Chapter 2: stages 16 to 30, "~" on the middle label.
    UIChapterItem* second = Row(popup, 1);
    ASSERT_NE(second, nullptr);
    // In this test even chapters have the upper look and odd ones the lower, and chapters up to
    // the head chapter are enabled.
    EXPECT_EQ(second->CurrentLookName(), "up_enable");
    std::string shown;
    for (int i = 0; i < UIChapterObj::numberCount; ++i)
        shown += second->_current_obj->lblChapterNum[static_cast<size_t>(i)]->text() + "|";
    // With 15 stages a chapter, chapter 2 runs from 15 + 1 = 16 to 2 x 15 = 30. The separators
    // make blank labels visible: nine labels, two blank at each end and the tilde on the fifth.
    EXPECT_EQ(shown, "||1|6|~|3|0|||");
    // Chapter 8, head chapter 5: locked, upper, the locked picture, no stars yet.
    UIChapterItem* eighth = Row(popup, 7);
    ASSERT_NE(eighth, nullptr);
    EXPECT_EQ(eighth->CurrentLookName(), "up_disable");
    EXPECT_EQ(eighth->_current_obj->imgChapterIcon->textureName, "chapter_01_disable");
    EXPECT_EQ(eighth->_current_obj->lblStarCount->text(), "0/45");
    EXPECT_EQ(Row(popup, 2)->CurrentLookName(), "down_enable") << "chapter 3, odd, open";
    EXPECT_EQ(Row(popup, 4)->CurrentLookName(), "down_enable") << "chapter 5, the head chapter";
    EXPECT_EQ(Row(popup, 5)->CurrentLookName(), "up_disable");

    // The locked road begins past the head chapter: 6 x 203 for head 5, 8 x 203 for head 6.
    const float road = popup->imgBgRoad->gameObject()->localPosition().x;
    EXPECT_FLOAT_EQ(popup->imgBgRoadDisable->gameObject()->localPosition().x - road, 6.0f * 203.0f);
    LocalData::playerData->headStage(601);
    // Called directly, because changing the head stage alone moves nothing. The odd head 5 begins
    // the locked road one row on and the even head 6 two rows on, so it falls on an even row count
    // both times.
    popup->OnClipMove();
    EXPECT_FLOAT_EQ(popup->imgBgRoadDisable->gameObject()->localPosition().x - road, 8.0f * 203.0f);
}

TEST_F(ChapterSelectTest, OnlyTheCentredRowAndFiveOnEachSideExist) {
    // A stage file of 30 chapters.
    engine::io::Settings& settings = engine::io::Settings::Global();
    stagedata_sample::SampleOptions options;
    options.chapters = 30;
    options.fileVersion = 6;
    const std::optional<std::string> bytes =
        stagedata_sample::MakeFile(settings.GetString("stageKey"), settings.GetString("stageIv"), options);
    ASSERT_TRUE(bytes);
    // The larger file must be loaded before Open(), as the wheel and the strip take their chapters
    // from the stage data.
    ASSERT_TRUE(StageDataManager::GetInstance()->LoadStageData(StageArrData(*bytes)));
    PatchSystemManager::GetInstance()->SaveAllStageDownload();
    SelectMapPopup* popup = Open(101, 30);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetMaxChapterCount(), 30);
    // Row 0 is centred and has nothing to its left, so just the five on its right are added.
    EXPECT_EQ(RowRange(popup), (std::pair{0, 5}));
    // A duration of 0 jumps without a glide, and one frame is enough for the rows to be made anew.
    popup->MoveChapter(15, 0.0f);
    world.RunFrames(1);
    EXPECT_EQ(RowRange(popup), (std::pair{10, 20}));
    // Rows 10 to 20 are 11 in all. The count also rules out gaps, which the range alone would not
    // show.
    EXPECT_EQ(popup->_chapterItemList.size(), 11u);
    popup->MoveChapter(29, 0.0f);
    world.RunFrames(1);
    EXPECT_EQ(RowRange(popup), (std::pair{24, 29})) << "cut at the last chapter";
    // A stored preference outlives the world and would be seen by later tests.
    engine::io::PreferenceStore::DeleteKey("AllStageDownload");
}

TEST_F(ChapterSelectTest, ADragEndingBetweenRowsSnapsToTheNearerThenTheForegroundFades) {
    SelectMapPopup* popup = Open(301);
    ASSERT_NE(popup, nullptr);
    // Head stage 301 is in chapter 3, row 2, so the strip starts at -2 x 203 = -406.
    ASSERT_FLOAT_EQ(popup->StripX(), -406.0f);
    engine::Trace::TakeCaptured();
    // A slow drag 1.4 rows to the left, released without momentum.
    UIScrollViewEx* strip = popup->scrollViewEx.get();
    strip->OnPress(true);
    // Fourteen steps of 20.3 make 284.2 units, which is 1.4 rows, and bring the strip to -690.2.
    // Row 3 at -609 is 81.2 away and row 4 at -812 is 121.8 away, so row 3 wins.
    for (int i = 0; i < 14; ++i)
        strip->OnDrag({-20.3f, 0.0f});
    // Drags without movement use up the momentum, so the release snaps from this spot instead of
    // gliding on.
    for (int i = 0; i < 10; ++i)
        strip->OnDrag({0.0f, 0.0f});
    strip->OnPress(false);
    int frames = 0;
    // The exact comparison is deliberate: the snap has to end on the row's position itself, not
    // close to it.
    for (; frames < 400 && popup->StripX() != -203.0f * 3.0f; ++frames)
        world.RunFrames(1);
    EXPECT_FLOAT_EQ(popup->StripX(), -609.0f) << "1.4 rows on: the nearer row is the next one";
    world.RunFrames(2);
    EXPECT_TRUE(Idle(Row(popup, 3)));
    EXPECT_EQ(popup->_currentFrontIndex, 3);
    // The cross-fade runs 1 s once the new foreground is made.
    int fadeFrames = 0;
    // The new foreground may take a few frames to appear, so its start is awaited with a small
    // limit.
    while (!popup->_changingOverlap && fadeFrames < 5) {
        world.RunFrames(1);
        ++fadeFrames;
    }
    ASSERT_TRUE(popup->_changingOverlap);
    // The fade may already have run when it is first noticed. Its elapsed time is turned into
    // frames, so 0.04 s would count as 2, leaving 48 of the 50 for the loop below.
    const int done = static_cast<int>(std::lround(popup->_changingOverlapValue / 0.02f));
    int fading = 0;
    while (popup->_changingOverlap && fading < 100) {
        world.RunFrames(1);
        ++fading;
    }
    EXPECT_EQ(done + fading, 50) << "1 s of 0.02 s frames";
}

TEST_F(ChapterSelectTest, ATapPutsTheMapOnTheChapterAndARowPastTheLastDoesNothing) {
    SelectMapPopup* popup = Open(501);
    ASSERT_NE(popup, nullptr);
    Row(popup, 2)->OnClickItem();
    // Read before another frame runs, so the map must have moved within the tap itself. Row 2 is
    // chapter 3, whose first stage is 301.
    EXPECT_EQ(map->GetClosetStage()->stageNum(), 301) << "at once";
    world.RunFrames(30);
    EXPECT_NE(UIManager::GetInstance()->GetTopViewType(), UI_VIEW::SelectMapPopup);

    UIManager::GetInstance()->ShowPanel(UI_VIEW::SelectMapPopup);
    world.RunFrames(60);
    // The strip glides to the head chapter again, so row 4 is centred and sure to be loaded. It is
    // then given chapter numbers beyond the last one.
    UIChapterItem* beyond = Row(popup, 4);
    ASSERT_NE(beyond, nullptr);
    beyond->SetData(StageDataManager::GetInstance()->GetMaxChapter() + 1, false);
    beyond->OnClickItem();
    world.RunFrames(5);
    EXPECT_EQ(UIManager::GetInstance()->GetTopViewType(), UI_VIEW::SelectMapPopup) << "the popup stays";
    beyond->SetData(StageDataManager::GetInstance()->GetMaxChapter() + 2, false);
    EXPECT_EQ(beyond->CurrentLookName(), "") << "an out-of-range row shows nothing";
}

// While the league is open the strip ends in the league's row, and taps move the wheel the
// league's way: the league row onto the league's node, wherever the wheel stood.
class ChapterSelectLeagueTest : public ChapterSelectTest {
protected:
    void SetUp() override {
        // Runs first, because the lines below change the setting and the player data it prepares.
        ChapterSelectTest::SetUp();
        P_EventInfo info;
        ASSERT_TRUE(engine::codec::ParseRecord(
            R"({"event_code":"LEAGUE","add_info":{"PREIOD":"2026-01-01 00:00:00~2036-12-31 23:59:59",
                "stage_start":"1","stage_end":"15","open_chapter":"12","league_key":"L7"}})",
            info));
        LocalData::championsData->LoadData(info);
        // One more than the stage chapters, which leaves room for the league's row at the end of
        // the strip.
        SocialSources::SetWorldMapChapterCountSource([] { return std::optional<int>(kChapters + 1); });
        SocialSources::SetPlayerSource([] {
            SocialSources::PlayerProfile player;
            player.isAllClear = true;
            return player;
        });
        LocalData::maxChapter = kChapters;
        PatchSystemManager::GetInstance()->SaveAllStageDownload();
        auto league = std::make_shared<ChapterData>();
        league->eventKey = "Normal";
        league->stageIconId = 1;
        // Has to be in place before Open() builds the chapter list with the league included.
        setting->_ChampionsLeagueDataList = {league};
        // Stops the test here, with a clear cause, if the data above does not open the league.
        ASSERT_TRUE(LocalData::championsData->IsOpenChampionsLeague());
    }
    void TearDown() override {
        // The sources are static functions and the preferences are stored, so both would otherwise
        // make later tests see an open league.
        SocialSources::ResetForTests();
        for (const char* key : {"AllStageDownload", "ChampionsLeagueKey"})
            engine::io::PreferenceStore::DeleteKey(key);
        engine::io::PreferenceStore::DeleteKey(ChampionsLeagueData::kPreOpenChapterPref);
        ChapterSelectTest::TearDown();
    }
};

TEST_F(ChapterSelectLeagueTest, TheLeagueRowPutsTheMapOnTheLeaguesNode) {
    const int last = StageDataManager::GetInstance()->GetMaxStageNum();
    SelectMapPopup* popup = Open(last, kChapters, true);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetMaxChapterCount(), kChapters + 1) << "the league's row follows the last chapter";
    // A chapter row first, the league being open: the wheel leaves the league's chapter.
    UIChapterItem* chapterRow = Row(popup, kChapters - 3);
    ASSERT_NE(chapterRow, nullptr);
    chapterRow->OnClickItem();
    ASSERT_NE(map->GetClosetStage(), nullptr);
    // Row kChapters - 3 is chapter kChapters - 2, as rows count from 0. With 12 chapters it would
    // be row 9, chapter 10 and stage 1001.
    EXPECT_EQ(map->GetClosetStage()->stageNum(), (kChapters - 2) * 100 + 1) << "at once";
    world.RunFrames(30);

    UIManager::GetInstance()->ShowPanel(UI_VIEW::SelectMapPopup);
    // Waits for the glide as Open() does, but keeps the wheel that the first tap has moved.
    for (int frame = 0; frame < 120; ++frame) {
        world.RunFrames(1);
        if (frame > 5 && !popup->isGliding() && !popup->isPlayAnimation()) break;
    }
    // The last chapter is row kChapters - 1, so this index is the league's row.
    UIChapterItem* leagueRow = Row(popup, kChapters);
    ASSERT_NE(leagueRow, nullptr) << "the glide goes to the league's row";
    ASSERT_TRUE(leagueRow->isChampionsLeagueItem);
    leagueRow->OnClickItem();
    ASSERT_NE(map->GetClosetStage(), nullptr);
    EXPECT_TRUE(map->GetClosetStage()->isLeague())
        << "the league's node, made again: its old nodes now show other stages";
    // The league's chapter is the last one on the wheel, so its index is the chapter count less
    // one.
    EXPECT_EQ(map->currChapterIndex(), map->GetChapterCount() - 1);
    world.RunFrames(30);
    EXPECT_NE(UIManager::GetInstance()->GetTopViewType(), UI_VIEW::SelectMapPopup);
}

}  // namespace
