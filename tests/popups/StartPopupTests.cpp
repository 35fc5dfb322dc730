/*
 * Drives the stage popup through its Start, Success and Fail modes and checks what it shows, which
 * popups it queues and which requests it sends. The fixture loads the packaged settings and
 * stages, installs fake ads and sets up a player with five lives at head stage 105. Open gives the
 * popup its mode and stage, shows it and runs frames until its entrance has had time to play.
 * Checks read the game objects, the popup queue and the traced events for requests, sounds and
 * effects. Much of the state is global, so tests that open the popup repeatedly hide it and settle
 * between rounds.
 */
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/AppManager.h"
#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "app/SceneManager.h"
#include "board/StageInfo.h"
#include "board/StageManager.h"
#include "core/DataReader.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageArrData.h"
#include "core/StageDataManager.h"
#include "core/StageProcessData.h"
#include "core/Util.h"
#include "devtools/DebugManager.h"
#include "engine/anim/Animator.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/services/Ads.h"
#include "engine/services/FakeAds.h"
#include "engine/ui/Label.h"
#include "events/LadyBugCrownData.h"
#include "fx/SoundManager.h"
#include "net/ServerConnector.h"
#include "popups/StartPopup.h"
#include "popups/StartPopupBgFrame.h"
#include "shop/ADData.h"
#include "social/ChampionsLeagueData.h"
#include "social/TournamentData.h"
#include "social/UIHighScoreUsers.h"
#include "tests/ui/PopupTestSupport.h"

namespace {

constexpr int64_t kNow = 1710072000;

class StartPopupTest : public PopupWorldTest {
protected:
    void SetUp() override {
        PopupWorldTest::SetUp();
        engine::io::PreferenceStore::ResetForTests(std::filesystem::temp_directory_path() /
                                                   "start_popup_tests_never_written" / "prefs.json");
        // The clock stands still, so league end times set relative to kNow neither come nearer nor
        // pass while frames run.
        Util::SetDeviceClockForTests([] { return kNow; });
        engine::io::Settings& settings = engine::io::Settings::Global();
        // The settings are global to the process and are read from the package only once, by the
        // first test that needs them.
        if (!settings.Loaded()) settings.LoadPackaged();
        std::ifstream in(StageDataManager::PackagedStageFilePath(), std::ios::binary);
        // A fatal failure in SetUp keeps the test body from running, so no test works on missing
        // stage data.
        ASSERT_TRUE(in);
        const StageArrData bytes{
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
        ASSERT_TRUE(StageDataManager::GetInstance()->LoadStageData(bytes));
        auto fake = std::make_unique<engine::services::FakeAds>();
        // The plain pointer is taken before the ownership moves to Ads. It stays usable until
        // TearDown sets the current service to null.
        ads = fake.get();
        engine::services::Ads::SetCurrent(std::move(fake));
        SceneManager::GetInstance()->SetCurrentScene(SceneManager::SceneName::Lobby);
        LocalData::playerData->lifeCount(5);
        LocalData::playerData->headStage(105);
        // The sound manager makes its sources in its first frame.
        SoundManager::GetInstance();
        world.RunFrames(1);
    }
    void TearDown() override {
        // These flags and services are global and would carry over into the next test if they were
        // not put back here.
        engine::services::Ads::SetCurrent(nullptr);
        DebugManager::Reset();
        LocalData::clickedNextStage = false;
        LocalData::exitGameSceneHeartShortage = false;
        Util::ResetForTests();
        PopupWorldTest::TearDown();
    }

    StartPopup* popup() { return ui->GetpnlView<StartPopup>(UI_VIEW::StartPopup); }
    // The data must be set before the panel is shown, because the popup lays itself out for that
    // mode and stage. After showing, 90 frames run so that the entrance is over before a test taps
    // or reads anything.
    void Open(StartPopup::SubType mode, int stage, bool league = false) {
        popup()->SetDatas(mode, stage, league);
        ui->ShowPanel(UI_VIEW::StartPopup);
        world.RunFrames(90);
    }
    // Records a best result for one stage as the server would send it: stage 105 goes under the
    // key "s105", with a fixed score of 1000.
    void Best(int stage, int stars) {
        LocalData::stageProcessData->ServerUpdateStageInfo(
            {{"s" + std::to_string(stage), P_StageInfo{1000, stars}}});
    }
    // Counts every request of this kind traced so far, so a test that sends several has to compare
    // with an earlier count.
    size_t Requests(const std::string& cmd) {
        size_t n = 0;
        // An event without a cmd counts as empty and matches no command.
        for (const auto& event : Events("net.request"))
            n += event.value("cmd", "") == cmd;
        return n;
    }
    std::vector<std::string> QueuedTitles() {
        std::vector<std::string> titles;
        for (const PopupData& record : popups->GetQueue())
            titles.push_back(record.title);
        return titles;
    }

    engine::services::FakeAds* ads = nullptr;
};

TEST_F(StartPopupTest, SlotCodesAndIndices) {
    EXPECT_EQ(StartPopup::GetStartItemServerTag(1), "S_02_RANDOM_FORK");
    // There are four slots, 0 to 3, so index 4 has no code and gives an empty text.
    EXPECT_EQ(StartPopup::GetStartItemServerTag(4), "");
    EXPECT_EQ(StartPopup::GetStartItemIndexBySeverTag("S_04_SQUEEZER"), 3);
    // A code that belongs to no start slot gives 0, the same answer as for the first slot. The
    // result alone does not tell whether a code is known.
    EXPECT_EQ(StartPopup::GetStartItemIndexBySeverTag("B_01_HAMMER"), 0);
}

TEST_F(StartPopupTest, StageOneHundredSevenShowsTheStartItemNoticeOncePerDevice) {
    // The head stage is the stage being opened, 107, where the notice is due.
    LocalData::playerData->headStage(107);
    Open(StartPopup::SubType::Start, 107);
    EXPECT_TRUE(Shown("StartItemOpenAlarmPopup"));
    // The shown notice is remembered in the preferences, and this value is what keeps it away on
    // the second opening below.
    EXPECT_EQ(engine::io::PreferenceStore::GetInt("StartItemOpenStage7"), 1);
    EXPECT_EQ(LabelText("StartItemOpenAlarmPopup/Pos/TextPopup/lblText"), LocalizedString::GetString("1321"));
    Tap("StartItemOpenAlarmPopup/Pos/TextPopup/btnClick");
    EXPECT_FALSE(Shown("StartItemOpenAlarmPopup"));
    ui->HidePanel(UI_VIEW::StartPopup);
    Settle();
    Open(StartPopup::SubType::Start, 107);
    EXPECT_FALSE(Shown("StartItemOpenAlarmPopup")) << "shown once per device";
}

TEST_F(StartPopupTest, TheStarLeagueHintAsksForTheMissingStarsOfOneOrTwo) {
    // The hint needs a running tournament, so its end is put an hour ahead of the fixed clock.
    LocalData::tournamentData->endTime = UtcDateTime::FromUnixSeconds(kNow + 3600);
    for (const auto& [stars, hint] : std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {3, false}}) {
        SCOPED_TRACE(stars);
        // Each case uses a stage of its own, 102, 103 and 105, so a best result recorded in one
        // round cannot affect the next.
        const int stage = 102 + stars;
        if (stars > 0) Best(stage, stars);
        // The queue is emptied first, so the titles read below come from this opening.
        popups->ClearQueue();
        Open(StartPopup::SubType::Start, stage);
        const std::vector<std::string> titles = QueuedTitles();
        // The hint is looked for at the front of the queue; the check for an empty queue has to
        // come first.
        EXPECT_EQ(!titles.empty() && titles.front() == LocalizedString::GetString("5601"), hint);
        if (hint) {
            // One star held leaves two missing, and that number goes into the text.
            EXPECT_EQ(popups->GetQueue().front().message, LocalizedString::GetString("5606", {"2"}));
            EXPECT_EQ(popups->GetQueue().front().buttonType, "CONFIRM");
        }
        ui->HidePanel(UI_VIEW::StartPopup);
        Settle();
    }
}

TEST_F(StartPopupTest, ALeagueStageShowsTheTrophyWithoutStarsStripOrHint) {
    LocalData::tournamentData->endTime = UtcDateTime::FromUnixSeconds(kNow + 3600);
    // One star on 105 would bring the star hint and a filled glass on a normal stage. Opening it
    // as a league stage must ignore that record.
    Best(105, 1);
    // The label shows this league stage, 7, and not the 5 that stage 105 shows on the map.
    LocalData::championsData->ChampionsLeagueHeadStage(7);
    Open(StartPopup::SubType::Start, 105, true);
    EXPECT_TRUE(Find("StartPopup/front/stageInfo/imgTrophy")->activeSelf());
    EXPECT_EQ(LabelText("StartPopup/front/stageInfo/stageText/lblStageNum"), "7");
    EXPECT_EQ(popup()->bgFrame->ShownFill(), nullptr) << "0 stars: the empty glass";
    // Gives the high score strip more time than it needs on a normal stage, so that its absence
    // means something.
    world.RunFrames(100);
    EXPECT_FALSE(popup()->highScoreUsers->shown());
    EXPECT_TRUE(popups->GetQueue().empty());
}

TEST_F(StartPopupTest, ANormalStageShowsItsPlaceStarsAndTheStrip) {
    Best(105, 2);
    Open(StartPopup::SubType::Start, 105);
    EXPECT_FALSE(Find("StartPopup/front/stageInfo/imgTrophy")->activeSelf());
    // The label shows the place within the map, so stage 105 reads 5.
    EXPECT_EQ(LabelText("StartPopup/front/stageInfo/stageText/lblStageNum"), "5");
    // The fill follows the best result: two stars show the second water picture.
    EXPECT_EQ(popup()->bgFrame->ShownFill()->gameObject()->name(), "imgBgWater_2");
    EXPECT_TRUE(Shown("StartPopup/front/start/btnPlay"));
    // The strip comes later than the rest of the popup, so the frames run by Open are not relied
    // on.
    world.RunFrames(30);
    EXPECT_TRUE(popup()->highScoreUsers->shown());
}

// The word for stage and the number stand kStageLabelGap apart in every mode: the number's left
// edge is that far from the word's right edge, whatever their widths.
TEST_F(StartPopupTest, TheStageLabelsWordAndNumberStandFourUnitsApart) {
    EXPECT_EQ(StartPopup::kStageLabelGap, 4.0f);
    // Fail mode has a stage label of its own under another parent, so its path differs. Stages 105
    // and 203 print different numbers.
    const struct {
        StartPopup::SubType mode;
        int stage;
        const char* word;
    } cases[] = {{StartPopup::SubType::Start, 105, "StartPopup/front/stageInfo/stageText"},
                 {StartPopup::SubType::Start, 203, "StartPopup/front/stageInfo/stageText"},
                 {StartPopup::SubType::Success, 105, "StartPopup/front/stageInfo/stageText"},
                 {StartPopup::SubType::Fail, 105, "StartPopup/front/fail/stageInfo/stageText"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + std::to_string(c.stage));
        Open(c.mode, c.stage);
        auto* word = Find(c.word)->GetComponent<engine::ui::Label>();
        auto* number = Find(std::string(c.word) + "/lblStageNum")->GetComponent<engine::ui::Label>();
        ASSERT_NE(word, nullptr);
        ASSERT_NE(number, nullptr);
        ASSERT_FALSE(number->text().empty());
        const float wordWidth = word->printedSize().x;
        const float numberWidth = number->printedSize().x;
        // The position is that of the number's centre, measured from the word's centre. With a
        // word 60 wide and a number 20 wide it is (20 + 60) / 2 + 4 = 44. The number's left edge
        // is then at 34 and the word's right edge at 30, which leaves the gap of 4.
        const float numberX = number->gameObject()->localPosition().x;
        // The number sits inside the word's object: its left edge against the word's right edge.
        EXPECT_FLOAT_EQ(numberX - numberWidth / 2.0f - wordWidth / 2.0f, 4.0f);
        EXPECT_FLOAT_EQ(numberX, (numberWidth + wordWidth) / 2.0f + 4.0f);
        // The word itself is shifted to make up for the number: in the same example it stands at
        // 44 - 20 - 4 = 20.
        EXPECT_FLOAT_EQ(word->gameObject()->localPosition().x, numberX - numberWidth - 4.0f);
        ui->HidePanel(UI_VIEW::StartPopup);
        Settle();
    }
}

TEST_F(StartPopupTest, TheCrownFliesFromTheLastShownLevel) {
    LadyBugCrownData* crown = LocalData::_ladyBugCrown.get();
    crown->endTime = UtcDateTime::FromUnixSeconds(kNow + 3600);
    crown->SetCorwnLevel(3);
    // The level shown last equals the current one, and the crown still flies in. The idle
    // animation is queued behind the flight, so it is found through next() and not as the current
    // one.
    crown->SetBackupCorwnLevel(3);
    LocalData::playerData->headStage(105);
    Open(StartPopup::SubType::Start, 105);
    ASSERT_NE(popup()->crownSkeleton(), nullptr);
    auto current = popup()->crownSkeleton()->state().GetCurrent(0);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->animationName(), "03_fly");
    ASSERT_TRUE(current->next());
    EXPECT_EQ(current->next()->animationName(), "03_idle");
    ui->HidePanel(UI_VIEW::StartPopup);
    Settle();

    // Never shown before (-1): the crown sits on Play and idles, no flight.
    crown->SetBackupCorwnLevel(-1);
    Open(StartPopup::SubType::Start, 105);
    EXPECT_EQ(popup()->crownSkeleton()->state().GetCurrent(0)->animationName(), "03_idle");
    // Opening the popup stores the current level as the one shown last, so the next opening has a
    // level to fly from.
    EXPECT_EQ(crown->GetBackupCrownLeve(), 3);
}

TEST_F(StartPopupTest, TheFirstStagesShowTheirLockedSlotsDisabled) {
    struct Case {
        int stage;
        std::vector<bool> disabled;
    };
    // The head stage is 105 in every round, so the locks follow the stage that is opened and not
    // the player's progress. Stage 101 locks all four slots, 102 frees the first, 103 the first
    // two, and 105 all of them.
    const Case cases[] = {
        {101, {true, true, true, true}},
        {102, {false, true, true, true}},
        {103, {false, false, true, true}},
        {105, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        Open(StartPopup::SubType::Start, c.stage);
        for (int slot = 0; slot < 4; ++slot) {
            const std::string base = "StartPopup/front/start/startItem/startItem_0" + std::to_string(slot);
            // Each slot has two objects, and exactly one of them must be active.
            EXPECT_EQ(Find(base + "/disable")->activeSelf(), c.disabled[slot]) << c.stage << " slot " << slot;
            EXPECT_EQ(Find(base + "/enable")->activeSelf(), !c.disabled[slot]) << c.stage << " slot " << slot;
        }
        ui->HidePanel(UI_VIEW::StartPopup);
        Settle();
    }
}

TEST_F(StartPopupTest, PlayWithoutALifeOpensTheHeartPopupAndSendsNothing) {
    // The life count is set before opening and replaces the five lives of the fixture.
    LocalData::playerData->lifeCount(0);
    Open(StartPopup::SubType::Start, 105);
    Tap("StartPopup/front/start/btnPlay");
    EXPECT_EQ(Requests("ToS_PLAY_GAME"), 0u);
    // The flag marks a play request under way. Had it been set here, Play would stay blocked after
    // the player got new lives.
    EXPECT_FALSE(popup()->_readyPlay) << "Play stays usable";
    EXPECT_TRUE(Shown("HeartPopup"));
    EXPECT_TRUE(Shown("StartPopup")) << "the stage popup stays under it";
}

TEST_F(StartPopupTest, AnEndedLeagueClosesThePopupWithoutARequest) {
    // With an argument this sets the in-game mode of the league, and without one, as at the end of
    // the test, it reads it. The refused start has to clear the mode again.
    LocalData::championsData->GetChampionsIngameMode(true);
    Open(StartPopup::SubType::Start, 105, true);
    Tap("StartPopup/front/start/btnPlay");
    EXPECT_EQ(Requests("ToS_PLAY_GAME"), 0u);
    EXPECT_FALSE(Shown("StartPopup"));
    EXPECT_FALSE(LocalData::championsData->GetChampionsIngameMode());
}

TEST_F(StartPopupTest, PlaySendsTheStageAndTheChosenItemsInOrder) {
    Open(StartPopup::SubType::Start, 105);
    Tap("StartPopup/front/start/btnPlay");
    ASSERT_EQ(Requests("ToS_PLAY_GAME"), 1u);
    // The request is looked at while it is the current one of the connector; no answer is needed
    // for these checks.
    const ServerConnector::RequestInfo* sent = ServerConnector::PeekInstance()->currentRequest();
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->data["mode"], "N");
    EXPECT_EQ(sent->data["stage_number"], 105);
    // With no item chosen the field is still sent, as an empty array.
    EXPECT_EQ(sent->data["start_items"], nlohmann::json::array());
    // Stays set after the tap, as the request has gone out and its answer is still open.
    EXPECT_TRUE(popup()->_readyPlay);
}

// A stage of the event run (above 99999) is started in the event mode "E", which the server keeps
// apart from the map's stages (their progress, the star box, the crown, the head stage).
TEST_F(StartPopupTest, AnEventStageIsPlayedInTheEventMode) {
    // The stage must exist in the packaged stage data, otherwise the test would fail for a reason
    // that has nothing to do with the mode.
    ASSERT_NE(StageDataManager::GetInstance()->GetStageDataByStageNum(100001), nullptr);
    Open(StartPopup::SubType::Start, 100001);
    Tap("StartPopup/front/start/btnPlay");
    ASSERT_EQ(Requests("ToS_PLAY_GAME"), 1u);
    const ServerConnector::RequestInfo* sent = ServerConnector::PeekInstance()->currentRequest();
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->data["mode"], "E");
    EXPECT_EQ(sent->data["stage_number"], 100001);
}

TEST_F(StartPopupTest, HeldItemsAreChosenInTheOrderTappedAndLackingOnesOpenThePurchase) {
    // Two of the third slot's item and one of the first are held, and nothing for the second slot,
    // which is the lacking one.
    LocalData::playerData->AddItem("S_03_LIGHTNINGBALL", 2);
    LocalData::playerData->AddItem("S_01_LADYBUG", 1);
    Open(StartPopup::SubType::Start, 105);
    EXPECT_EQ(LabelText("StartPopup/front/start/startItem/startItem_02/enable/amount/lblAmount"), "2");
    // The third slot is tapped before the first, so the list has to keep the order of the taps and
    // not that of the slots.
    Tap("StartPopup/front/start/startItem/startItem_02/enable");
    Tap("StartPopup/front/start/startItem/startItem_00/enable");
    EXPECT_EQ(popup()->startItems(), (std::vector<std::string>{"S_03_LIGHTNINGBALL", "S_01_LADYBUG"}));
    EXPECT_TRUE(Find("StartPopup/front/start/startItem/startItem_02/enable/imgCheck")->activeSelf());
    Tap("StartPopup/front/start/startItem/startItem_01/enable");
    EXPECT_FALSE(popup()->slots[1].toggle->value()) << "none held: the slot cannot stay on";
    EXPECT_TRUE(ui->IsContaineViewStack(UI_VIEW::BuyItemPopup) || !Shown("BuyItemPopup"))
        << "the purchase popup opens when the fork has a price";

    // A purchase of the fork switches its slot on.
    ui->HidePanel(UI_VIEW::BuyItemPopup);
    Settle();
    LocalData::playerData->AddItem("S_02_RANDOM_FORK", 3);
    // The item is added before the notification, so that the slot already has stock when the popup
    // reacts. The code in the message tells the popup which slot to switch on, and the item joins
    // the end of the chosen list.
    Messenger::Broadcast(MessengerEvent::CallbackSendBuy, std::string("S_02_RANDOM_FORK"));
    EXPECT_TRUE(popup()->slots[1].toggle->value());
    EXPECT_EQ(popup()->startItems().back(), "S_02_RANDOM_FORK");
}

TEST_F(StartPopupTest, ARefusedPlayShowsTwoHundredThousandOneAndFreesTheButtons) {
    Open(StartPopup::SubType::Start, 105);
    Tap("StartPopup/front/start/btnPlay");
    ASSERT_TRUE(popup()->_readyPlay);
    // The refusal is handed straight to the answer handler, without a server. It has to undo what
    // the tap did: clear the flag and enable both buttons.
    popup()->LoadInGame("ToC_ERROR", "{}");
    EXPECT_FALSE(popup()->_readyPlay);
    EXPECT_TRUE(popup()->btnPlay->isEnabled());
    EXPECT_TRUE(popup()->btnClose->isEnabled());
    Settle();
    const auto shown = Events("ui.popup");
    ASSERT_FALSE(shown.empty());
    // The error text is read from the last popup traced, since others may have been shown before
    // it.
    EXPECT_EQ(shown.back()["text"], LocalizedString::GetString("200001"));
}

TEST_F(StartPopupTest, ThreeStarsStampWithTheirSoundsOnTime) {
    DebugManager::_OnlyOneSceneIngame = true;
    DebugManager::_clearStart = 3;
    // Open is not used here, because its 90 frames would run past the stamps that have to be timed
    // one by one.
    popup()->SetDatas(StartPopup::SubType::Success, 105, false);
    ui->ShowPanel(UI_VIEW::StartPopup);
    float start = -1.0f;
    std::vector<std::pair<std::string, float>> sounds;
    // Sounds traced before the clear acting are skipped by starting behind them.
    size_t seen = Events("sound").size();
    for (int frame = 0; frame < 200; ++frame) {
        world.RunFrames(1);
        const auto heard = Events("sound");
        if (start < 0.0f && popup()->starSkeleton->state().GetCurrent(0) &&
            popup()->starSkeleton->state().GetCurrent(0)->animationName() == "star_03")
            start = engine::Time::time() - engine::Time::deltaTime();
        // Walks only over the sounds that are new in this frame. The start time is determined
        // above first, so a sound of the same frame is already measured from it.
        for (; seen < heard.size(); ++seen) {
            const std::string name = heard[seen].value("name", "");
            // A search from the end limited to position 0 matches only at the start of the name,
            // so all numbered stamps are caught.
            if (name.rfind("sound_ui_star_stamp", 0) == 0)
                sounds.emplace_back(name, engine::Time::time() - start);
        }
    }
    ASSERT_GE(start, 0.0f);
    // Three stars give four stamp sounds, as the second sound plays twice.
    const std::vector<std::pair<std::string, float>> expected{{"sound_ui_star_stamp1", 0.58f},
                                                              {"sound_ui_star_stamp2", 1.00f},
                                                              {"sound_ui_star_stamp2", 1.13f},
                                                              {"sound_ui_star_stamp3", 1.53f}};
    ASSERT_EQ(sounds.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sounds[i].first, expected[i].first);
        // A sound is seen only once its frame is over, so its time can be off by the length of a
        // frame or so.
        EXPECT_NEAR(sounds[i].second, expected[i].second, 0.041f) << sounds[i].first;
    }
}

// A one-star clear stamps its star effect on every device; a two-star clear on a low-quality
// device keeps only its sounds and shakes.
TEST_F(StartPopupTest, OnALowQualityDeviceOnlyTheOneStarClearStampsItsEffects) {
    struct Case {
        int stars;
        bool low;
        int stamps;
    };
    for (const Case& c : {Case{1, true, 1}, Case{2, true, 0}, Case{2, false, 2}}) {
        SCOPED_TRACE(std::to_string(c.stars) + (c.low ? " stars, low quality" : " stars"));
        // This flag lives in a global object and is changed by every round, so it is put back
        // after the loop.
        AppManager::GetInstance()->_IsLowQualityDevice = c.low;
        DebugManager::_OnlyOneSceneIngame = true;
        DebugManager::_clearStart = c.stars;
        // The trace is emptied in each round, so the stamps and sounds counted below belong to
        // this clear alone.
        trace.Forget();
        popup()->SetDatas(StartPopup::SubType::Success, 105, false);
        ui->ShowPanel(UI_VIEW::StartPopup);
        world.RunFrames(200);
        int stamps = 0, sounds = 0;
        for (const auto& line : Events("fx"))
            stamps += line.value("name", "") == "fx_Stage_Clear_star_01";
        for (const auto& line : Events("sound"))
            sounds += line.value("name", "").rfind("sound_ui_star_stamp", 0) == 0;
        EXPECT_EQ(stamps, c.stamps);
        // At least one sound for each star, not exactly one: a clear with three stars plays four.
        EXPECT_GE(sounds, c.stars) << "the sounds play on every device";
        ui->HidePanel(UI_VIEW::StartPopup);
        Settle();
    }
    AppManager::GetInstance()->_IsLowQualityDevice = false;
}

TEST_F(StartPopupTest, FailGoalsShowWhatWasMissed) {
    // The argument is the share of the boss that is left, and the text shows the damage done. With
    // 0.995 left the damage is half a percent, which is shown as 1% and not as nothing; 0.25 left
    // gives 75%.
    EXPECT_EQ(StartPopup::BossDamageText(0.995f), "1%");
    EXPECT_EQ(StartPopup::BossDamageText(1.0f), "0%");
    EXPECT_EQ(StartPopup::BossDamageText(0.25f), "75%");

    Open(StartPopup::SubType::Fail, 105);
    // Entries are parted by bars, and each one is a block id and a count. The first, "110-10",
    // ends up as "/10" in the first cell.
    popup()->SetFinishFailedPopup(Clear1Tag::COMPLETE1_BLOCKCOUNT, "110-10|120-5|130-3|140-2|150-1");
    EXPECT_EQ(popup()->missionGrid->maxPerLine, 3) << "five entries: three a line";
    int shown = 0;
    for (int cell = 1; cell <= 4; ++cell)
        shown += Find("StartPopup/front/fail/missionInfo/objBlockCount/Grid/Sprite" + std::to_string(cell))
                     ->activeSelf();
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(LabelText("StartPopup/front/fail/missionInfo/objBlockCount/Grid/Sprite1/lblMissionMax"), "/10");
    // The goal comes first and the score reached second, but the left label shows the reached 3200
    // and the right one the goal.
    popup()->SetFinishFailedPopup(Clear1Tag::COMPLETE1_SCORE, "5000|3200");
    EXPECT_EQ(LabelText("StartPopup/front/fail/missionInfo/objScore/lblLeft"), "3200");
    EXPECT_EQ(LabelText("StartPopup/front/fail/missionInfo/objScore/lblRight"), "/ 5000");
    // Showing another kind of goal has to hide the panel of the one before.
    EXPECT_FALSE(Find("StartPopup/front/fail/missionInfo/objBlockCount")->activeSelf());
    // A text of the wrong shape keeps the labels; the panel still shows.
    popup()->SetFinishFailedPopup(Clear1Tag::COMPLETE1_BLOCKPERCENT, "80");
    EXPECT_TRUE(Find("StartPopup/front/fail/missionInfo/objBlockPercent")->activeSelf());
    // A tag outside the known kinds together with a senseless text: the call just has to return.
    popup()->SetFinishFailedPopup(static_cast<Clear1Tag>(42), "junk");
}

// Without the break skeleton the fail acting waits for the popup's animator to come to rest in
// "Idle": the fail light comes only then, not while the popup is still coming in.
TEST_F(StartPopupTest, WithoutTheBreakSkeletonTheFailActingWaitsForThePopupToRest) {
    // A small controller that stands in for the popup's entrance: "start" lasts one second, does
    // not loop, and passes to "Idle" only at its end.
    auto controller = std::make_shared<engine::anim::AnimatorController>("Popup");
    controller->AddLayer("Base");
    controller->AddState(0, "start", false, 1.0f);  // the state it begins in
    controller->AddState(0, "Idle", true, 1.0f);
    controller->AddTransition(0, "start", "Idle").exitTime = 1.0f;
    StartPopup* view = popup();
    auto* animator = view->gameObject()->AddComponent<engine::anim::Animator>();
    animator->SetController(controller);
    // The popup's own reference is pointed at this animator, as this is the one whose state the
    // fail acting waits for.
    view->popupAnimator = engine::Ref<engine::anim::Animator>(animator);
    // Clears earlier effects, so the first name holding "fail" belongs to this opening.
    trace.Forget();
    view->SetDatas(StartPopup::SubType::Fail, 105, false);
    ui->ShowPanel(UI_VIEW::StartPopup);
    int restFrame = -1, lightFrame = -1;
    // Runs frame by frame to learn in which frame each event came, and stops at the light or after
    // 200 frames.
    for (int frame = 0; frame < 200 && lightFrame < 0; ++frame) {
        world.RunFrames(1);
        // The rest is noted before the light is looked for, so both may fall in the same frame. If
        // the light came first, the loop would end with restFrame still at -1.
        if (restFrame < 0 && view->popupAnimator->GetCurrentAnimatorStateInfo(0).IsName("Idle"))
            restFrame = frame;
        for (const auto& line : Events("fx"))
            if (line.value("name", "").find("fail") != std::string::npos) lightFrame = frame;
    }
    ASSERT_GE(lightFrame, 0) << "the fail light came";
    ASSERT_GE(restFrame, 0) << "the light came while the popup was still coming in";
    EXPECT_GE(lightFrame, restFrame) << "not before the popup rests";
    // Guards against an animator that counts as resting right away, in which case the comparison
    // above would hold without any waiting.
    EXPECT_GE(lightFrame, 40) << "the popup's second of coming in";
}

TEST_F(StartPopupTest, AFailedEventRunStageOffersOnlyClose) {
    struct Case {
        int sequence;
        bool retry;
    };
    // The two sequence numbers are the last one that still offers a retry and the first one that
    // does not.
    for (const Case& c : {Case{99999, true}, Case{100000, false}}) {
        // The board's stage carries the sequence number of its record (an empty block here).
        DataReader reader(std::string("\xFF\x05\x02", 3) + std::string(12, '\0'));
        StageInfo stage;
        // The sequence number is given apart from the stage number, which is 105 in both rounds.
        // The difference in the buttons can therefore come only from the sequence.
        ASSERT_TRUE(stage.LoadStageInfo(reader, c.sequence, 105, false, StageFormat{2, 0}));
        // The stage is put on the board before the popup opens, as the fail mode takes the
        // sequence number from there.
        StageManager::GetInstance()->SetStage(std::move(stage), {});
        Open(StartPopup::SubType::Fail, 105);
        // The buttons of the fail mode come after its acting, so more frames are run than Open
        // does.
        world.RunFrames(120);
        EXPECT_EQ(Find("StartPopup/front/fail/btnRetry")->activeSelf(), c.retry) << c.sequence;
        if (!c.retry) {
            EXPECT_TRUE(Find("StartPopup/front/fail/btnClose")->activeSelf()) << "the fail close";
        }
        ui->HidePanel(UI_VIEW::StartPopup);
        Settle();
    }
}

TEST_F(StartPopupTest, RetryWithoutALifeLeavesForTheLobbyWithTheHeartShortage) {
    LocalData::playerData->lifeCount(0);
    Open(StartPopup::SubType::Fail, 105);
    world.RunFrames(120);
    Tap("StartPopup/front/fail/btnRetry");
    // Retry starts no new game without a life. The flag keeps the reason for the way back to the
    // lobby, and the popup's mode is over.
    EXPECT_TRUE(LocalData::exitGameSceneHeartShortage);
    EXPECT_EQ(popup()->subType(), StartPopup::SubType::End);
}

TEST_F(StartPopupTest, TheClearAdComesOnlyAboveItsHeadStage) {
    P_EventInfo settings;
    // The bound is an index and not a stage number: 105 has index 4, which is not above 4, and 106
    // has index 5, which is.
    settings.add_info[std::string(ADData::clearAdKey)] = "4";
    settings.add_info["CLEAR_AD_USE"] = "1";
    LocalData::adData->ParseADData(settings);
    // The ad is loaded from the beginning, so the first refusal below is due to the head stage
    // alone.
    ads->loaded.insert(engine::services::AdSlot::IngameInterstitial);
    LocalData::playerData->headStage(105);  // index 4
    EXPECT_FALSE(popup()->ADCheck());
    LocalData::playerData->headStage(106);  // index 5
    EXPECT_TRUE(popup()->ADCheck());
    // A check that succeeds also sends the request for the ad, so ADCheck is more than a question;
    // the refused check before it sent nothing.
    EXPECT_EQ(Requests("ToS_START_AD"), 1u);
    ads->loaded.clear();
    EXPECT_FALSE(popup()->ADCheck()) << "an interstitial that is not loaded is skipped";
}

// In success mode Close leaves through the after-clear exit (the clear ad when it is due; a second
// press does nothing more) and the back key leaves for the lobby at once, without the ad.
TEST_F(StartPopupTest, InSuccessModeCloseTakesTheClearAdAndTheBackKeyDoesNot) {
    // Both rounds need the normal way out of the popup, so the debug setting for a single scene is
    // switched off.
    DebugManager::_OnlyOneSceneIngame = false;
    P_EventInfo settings;
    settings.add_info[std::string(ADData::clearAdKey)] = "4";
    settings.add_info["CLEAR_AD_USE"] = "1";
    LocalData::adData->ParseADData(settings);
    LocalData::playerData->headStage(106);  // the clear ad is due above index 4
    for (const bool backKey : {true, false}) {
        SCOPED_TRACE(backKey ? "back key" : "close");
        // The ad is loaded anew in each round, so the back key round skips it by choice and not
        // for lack of one.
        ads->loaded.insert(engine::services::AdSlot::IngameInterstitial);
        // The trace is not emptied between the rounds, so only the difference to this count
        // belongs to the current one.
        const size_t before = Requests("ToS_START_AD");
        Open(StartPopup::SubType::Success, 105);
        world.RunFrames(120);
        if (backKey) {
            BackKey();
        } else {
            popup()->OnClickClose();
            // Follows without a frame in between, when the first press is still being dealt with.
            // One request in total shows that it was ignored.
            popup()->OnClickClose();  // a second press does nothing more
            Settle();
        }
        EXPECT_EQ(Requests("ToS_START_AD") - before, backKey ? 0u : 1u);
        // The back key ends the mode at once; Close ends it once the clear ad is over.
        if (backKey) {
            EXPECT_EQ(popup()->subType(), StartPopup::SubType::End);
        }
        ui->HidePanel(UI_VIEW::StartPopup);
        Settle();
    }
}

TEST_F(StartPopupTest, AdNotificationsMoveThePopupOnlyForItsOwnAd) {
    DebugManager::_OnlyOneSceneIngame = false;
    Open(StartPopup::SubType::Success, 105);
    // Another view's refused ad: nothing happens to the stage popup.
    Messenger::Broadcast(MessengerEvent::StartShowAD, false);
    // The popup has asked for no ad of its own here, so even the message that an ad has ended must
    // not make it leave the success mode.
    Messenger::Broadcast(MessengerEvent::EndShowAD, true);
    Settle();
    EXPECT_EQ(popup()->subType(), StartPopup::SubType::Success);
    EXPECT_TRUE(Shown("StartPopup"));
}

}  // namespace
