/*
 * Drives the lobby's notice board, orange notice, reward box and chest popup through the real view
 * manager, and checks what they show, queue and record. Board tests put notices into the shared
 * notice data, show the panel and then call its reply handler by hand in place of a server answer.
 * Reward box tests set the box and its rewards before showing the panel, then count frames and
 * read the step times from the trace. Much of the state is static in LocalData, so the order in
 * which a test sets it, shows a view and reads it back matters.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "core/StageClearRewardData.h"
#include "engine/io/PreferenceStore.h"
#include "engine/ui/RuntimePictures.h"
#include "engine/ui/Texture.h"
#include "net/ServerConnector.h"
#include "popups/NoticeDataGroup.h"
#include "popups/NoticeOrangePopup.h"
#include "popups/NoticePopup.h"
#include "popups/RewardBoxEventPopup.h"
#include "popups/TarvoChestPopup.h"
#include "popups/UINoticeItem.h"
#include "tests/popups/ScriptedPhotos.h"
#include "tests/ui/PopupTestSupport.h"
#include "worldmap/LobbyScene.h"

namespace {

// The lobby's board popups: the notice board, the orange notice, the reward box and the chest,
// with preferences that never reach the disk, and banners from a scripted photo cache.
class LobbyBoardPopupTest : public PopupWorldTest {
protected:
    void SetUp() override {
        // The store is pointed at its test path before the base set-up runs, so whatever reads
        // preferences during that set-up already uses this one.
        engine::io::PreferenceStore::ResetForTests(std::filesystem::temp_directory_path() /
                                                   "lobby_board_tests_never_written" / "prefs.json");
        PopupWorldTest::SetUp();
        ScriptedPhotos::Reset();
    }
    // Undone in the reverse order: the banner loader goes first, and the preference store is reset
    // only after the base has taken the world down.
    void TearDown() override {
        UINoticeItem::ResetBannerLoader();
        PopupWorldTest::TearDown();
        engine::io::PreferenceStore::ResetForTests();
    }

    ScriptedPhotos photos;

    // A notice of the board's item form.
    static std::string Notice(const std::string& code, const std::string& extra = "") {
        // `extra` is appended straight after ".png", so it has to bring its own leading comma, as
        // in ",DEEP_LINK:MailPopup".
        return "EVT_CODE:" + code + ",BANNER_IMG:https://cdn.example.com/" + code + ".png" + extra;
    }
    // The board of these notices (their order as given), then the popup on its reply.
    NoticePopup* OpenBoard(const std::vector<std::string>& notices) {
        // The data must be in place before the reply handler runs, since the handler is given only
        // the message name and not the notices.
        P_EventInfo event;
        event.event_code = "NOTICE_BOARD";
        // Numbering from 10 keeps the keys at two digits, so sorting them as text keeps the given
        // order: the tenth notice is "n19", while counting from 0 would put "n10" before "n2".
        // NOTI_ORDER carries the same position, so row i shows notice i.
        for (size_t i = 0; i < notices.size(); ++i)
            event.add_info["n" + std::to_string(10 + i)] = notices[i] + ",NOTI_ORDER:" + std::to_string(i);
        LocalData::_noticeDataGrop->SetEventData(event);
        ui->ShowPanel(UI_VIEW::NoticePopup);
        auto* view = ui->GetpnlView<NoticePopup>(UI_VIEW::NoticePopup);
        view->ResuctNoticeList("ToC_NOTICE_BOARD");
        // The request layer takes its loading mark off with the reply.
        ui->HideLoadingProgress();
        Settle();
        return view;
    }
    // Over another view, as over the lobby: the back key goes to the box.
    RewardBoxEventPopup* OpenBox(int box, std::vector<RewardData> rewards) {
        // Shown only if it is not already on the stack, so a test can open a box twice without
        // stacking the settings twice.
        if (!ui->IsContaineViewStack(UI_VIEW::SettingPopup)) {
            ui->ShowPanel(UI_VIEW::SettingPopup);
            Settle();
        }
        auto* view = ui->GetpnlView<RewardBoxEventPopup>(UI_VIEW::RewardBoxEventPopup);
        view->SetGiftBoxNum(box, false);
        view->SetRewardData(rewards);
        // No Settle follows, unlike in OpenBoard: the callers count frames from here, and settling
        // would run into the opening animation they measure.
        ui->ShowPanel(UI_VIEW::RewardBoxEventPopup);
        return view;
    }
    // Seconds from the box's opening to each step of the trace "rewardBox" named so.
    std::vector<double> StepTimes(const std::string& step) {
        // Each time is measured from the latest "open" before it, so an opening at 1.0 and a "fly"
        // at 3.35 give 2.35. The start value -1.0 means that no opening was seen yet, and steps
        // before the first one are dropped.
        std::vector<double> times;
        double open = -1.0;
        for (const auto& event : Events("rewardBox")) {
            const double t = event.value("t", 0.0);
            if (event["step"] == "open") open = t;
            if (event["step"] == step && open >= 0.0) times.push_back(t - open);
        }
        return times;
    }
};

TEST_F(LobbyBoardPopupTest, TheBoardMakesAtMostSixRowsAndDragsFromFiveNotices) {
    struct Case {
        int notices;
        size_t rows;
        bool drag;
    };
    // Five is the edge for dragging and six the limit for rows: five notices already drag although
    // each has its own row, and nine share six rows.
    for (const Case c : {Case{3, 3, false}, Case{5, 5, true}, Case{9, 6, true}}) {
        SCOPED_TRACE(c.notices);
        std::vector<std::string> notices;
        for (int i = 0; i < c.notices; ++i)
            notices.push_back(Notice("c" + std::to_string(i)));
        NoticePopup* view = OpenBoard(notices);
        EXPECT_EQ(view->Rows().size(), c.rows);
        EXPECT_EQ(view->_scrollView->enabled(), c.drag);
        // Indices run downwards from 0, so nine notices reach from 0 to -8. The range follows the
        // number of notices, not the number of rows.
        EXPECT_EQ(view->_wrapContent->minIndex, 1 - c.notices) << "the rows are reused for every notice";
        EXPECT_EQ(LabelText("NoticePopup/Title"), LocalizedString::GetString("6210"));
        // Closed between cases, so the next OpenBoard shows the panel anew with its own notices.
        ui->HidePanel(UI_VIEW::NoticePopup);
        Settle();
    }
}

// A row's banner is the downloaded picture, drawn from the photo cache; until it is there (and
// for good when it cannot be had) the row shows its loading marker and no picture.
TEST_F(LobbyBoardPopupTest, ARowDrawsItsDownloadedBannerAndShowsTheLoadingMarkerUntilThen) {
    // Named before the board opens, so the banner already fails when its row first asks for it.
    // The address must match the one Notice("gone") builds.
    photos.missing = {"https://cdn.example.com/gone.png"};
    OpenBoard({Notice("here"), Notice("gone")});
    // Gives null if the object or its texture is absent, which the callers check before using it.
    const auto banner = [this](const char* row) {
        engine::GameObject* object =
            Find(std::string("NoticePopup/scrollView/wrapContent/") + row + "/object/photoDownLoader");
        return object ? object->GetComponent<engine::ui::Texture>() : nullptr;
    };
    const auto loading = [this](const char* row) {
        return Find(std::string("NoticePopup/scrollView/wrapContent/") + row + "/object/textureLoading")
            ->activeSelf();
    };
    engine::ui::Texture* drawn = banner("0");
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(drawn->enabled());
    // The texture's name is the address itself, and the same address is the key under which the
    // downloaded picture is looked up next.
    EXPECT_EQ(drawn->mainTexture(), "https://cdn.example.com/here.png");
    const auto picture = engine::ui::RuntimePictures::Find(drawn->mainTexture());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, ScriptedPhotos::kWidth) << "the window draws the downloaded picture";
    EXPECT_FALSE(loading("0"));
    engine::ui::Texture* failed = banner("1");
    ASSERT_NE(failed, nullptr);
    EXPECT_FALSE(failed->enabled()) << "no picture, no address on screen";
    EXPECT_TRUE(loading("1"));
}

TEST_F(LobbyBoardPopupTest, ARowOpensWhatItsNoticeLinksToAndRecordsItAsRead) {
    int alarms = 0;
    Messenger::AddListener<>(MessengerEvent::RefreshNoticeAlarm, [&] { ++alarms; });
    // Five notices cover the combinations of deep link, link address and popup picture. Rows 0 to
    // 4 follow this order, and the paths below rely on it.
    NoticePopup* view = OpenBoard({
        Notice("web", ",DEEP_LINK:MailPopup,LINK_URL:https://news.example.com/1"),
        Notice("all",
               ",DEEP_LINK:MailPopup,LINK_URL:https://news.example.com/2,POPUP_IMG:https://cdn.example.com/"
               "p.png"),
        Notice("img", ",POPUP_IMG:https://cdn.example.com/i.png"),
        Notice("game", ",POPUP_IMG:https://cdn.example.com/g.png,DEEP_LINK:MailPopup"),
        Notice("link", ",POPUP_IMG:https://cdn.example.com/l.png,LINK_URL:https://news.example.com/3"),
    });
    ASSERT_EQ(view->Rows().size(), 5u);
    EXPECT_TRUE(LocalData::_noticeDataGrop->IsNewAlarm());
    EXPECT_TRUE(Find("NoticePopup/scrollView/wrapContent/0/object/new")->activeSelf()) << "new, banner drawn";

    // A deep link with a link address and no picture opens the web view.
    Tap("NoticePopup/scrollView/wrapContent/0");
    EXPECT_EQ(webView->opened, (std::vector<std::string>{"https://news.example.com/1"}));
    EXPECT_FALSE(Find("NoticePopup/scrollView/wrapContent/0/object/new")->activeSelf());
    ui->HidePanel(UI_VIEW::WebViewPopup);
    Settle();

    // All three set: nothing opens, but the notice counts as read.
    const size_t shown = Events("ui.show").size();
    // The number of "ui.show" events was taken just before this tap, so an equal number afterwards
    // means that it showed no panel.
    Tap("NoticePopup/scrollView/wrapContent/1");
    EXPECT_EQ(Events("ui.show").size(), shown);
    // The codes come back in the order in which they were read. The alarm was broadcast once for
    // each of the two reads, though only the first one opened anything.
    EXPECT_EQ(LocalData::_noticeDataGrop->LoadNoticeCodeData(), (std::vector<std::string>{"web", "all"}));
    EXPECT_EQ(alarms, 2);

    // The picture kinds queue an image popup at the head of the queue.
    struct Kind {
        const char* row;
        const char* button;
        const char* linkType;
        const char* link;
    };
    for (const Kind k : {Kind{"2", "Close", nullptr, nullptr}, Kind{"3", "Detail", "Game", "MailPopup"},
                         Kind{"4", "Detail", "Web", "https://news.example.com/3"}}) {
        SCOPED_TRACE(k.row);
        // Emptied first, so the front entry below can only come from this row's click.
        popups->ClearQueue();
        engine::GameObject* row = Find(std::string("NoticePopup/scrollView/wrapContent/") + k.row);
        // The handler is called directly and no frame runs before the queue is read, so the queue
        // is seen just as the handler left it.
        row->GetComponent<UINoticeItem>()->OnClickLink();
        // A copy of the queue, which keeps the reference to its front entry valid for the checks
        // below.
        const auto queue = popups->GetQueue();
        ASSERT_FALSE(queue.empty());
        const PopupData& image = queue.front();
        EXPECT_EQ(image.type, "IMG");
        EXPECT_EQ(image.add_info.at("BUTTON_TYPE"), k.button);
        EXPECT_EQ(image.add_info.at("MOVE_TO"), "HEAD");
        // For a picture without a link the key must be absent altogether; an empty value would
        // fail here.
        EXPECT_EQ(image.add_info.contains("LINK_TYPE"), k.linkType != nullptr);
        if (k.linkType) {
            EXPECT_EQ(image.add_info.at("LINK_TYPE"), k.linkType);
            EXPECT_EQ(image.add_info.at("LINK_URL"), k.link);
        }
    }
    // The two taps and the three direct clicks have now read all five notices, which is what
    // clears the alarm.
    EXPECT_FALSE(LocalData::_noticeDataGrop->IsNewAlarm()) << "every notice read";
}

TEST_F(LobbyBoardPopupTest, OneNoticeTakesTheRangeZeroToOneAndARowOutsideStaysUnfilled) {
    NoticePopup* view = OpenBoard({Notice("only")});
    // The lower end follows the usual rule, 1 - 1 = 0. The upper end is 1, so the range is wider
    // than the single notice and index 1 can be asked for without having one.
    EXPECT_EQ(view->_wrapContent->minIndex, 0);
    EXPECT_EQ(view->_wrapContent->maxIndex, 1);
    engine::GameObject* row = Find("NoticePopup/scrollView/wrapContent/0");
    UINoticeItem* item = row->GetComponent<UINoticeItem>();
    ASSERT_NE(item->_noticeData, nullptr);
    // Cleared by hand, so a notice filled in by the next call would show up.
    item->_noticeData = nullptr;
    // The last argument is the index outside the data: only notice 0 exists, so the row must be
    // left as it is.
    view->OnNoticeInitializeItem(row, 0, 1);
    EXPECT_EQ(item->_noticeData, nullptr);
}

TEST_F(LobbyBoardPopupTest, TheOrangeNoticeShowsOneBlockByItsType) {
    auto* view = ui->GetpnlView<NoticeOrangePopup>(UI_VIEW::NoticeOrangePopup);
    ui->ShowPanel(UI_VIEW::NoticeOrangePopup);
    // The type is given after the panel is shown, and each later SetData switches the blocks at
    // once, without frames in between.
    view->SetData(NoticeOrangePopup::OrangePopupType::ChampionReward);
    Settle();
    EXPECT_TRUE(view->_championReward->activeSelf());
    EXPECT_FALSE(view->_normalNotice->activeSelf());
    EXPECT_EQ(LabelText("NoticeOrangePopup/Champion/lblMessage"), LocalizedString::GetString("6802", {"0"}));
    view->SetData(NoticeOrangePopup::OrangePopupType::Notice);
    EXPECT_FALSE(view->_championReward->activeSelf());
    EXPECT_TRUE(view->_normalNotice->activeSelf());
    // Decorations open from the start: the note says what oranges are for ("stage 0" it read).
    EXPECT_EQ(LabelText("NoticeOrangePopup/NormalNotice/lblMessage"), LocalizedString::GetString("7043"));
    // Opening at head-stage index 5, below it: the stage of that index, 106.
    LocalData::_buttonEventList["BTN_DECO"] = 5;
    // Called again although the type is the same, so that the message is written from the opening
    // index just changed.
    view->SetData(NoticeOrangePopup::OrangePopupType::Notice);
    EXPECT_EQ(LabelText("NoticeOrangePopup/NormalNotice/lblMessage"),
              LocalizedString::GetString("6808", {"106"}));
    // The list is static and would otherwise keep the entry after this test.
    LocalData::_buttonEventList.erase("BTN_DECO");
    Tap("NoticeOrangePopup/btnOk");
    EXPECT_FALSE(ui->IsContaineViewStack(UI_VIEW::NoticeOrangePopup));
}

TEST_F(LobbyBoardPopupTest, TheLobbyNoticeButtonFollowsTheBoardAndOpensIt) {
    // Fills the notice data without opening the board, since here the lobby button has to do the
    // opening. The notices carry no links, so clicking their rows only marks them as read.
    const auto board = [](const std::vector<std::string>& codes) {
        P_EventInfo event;
        event.event_code = "NOTICE_BOARD";
        for (size_t i = 0; i < codes.size(); ++i)
            event.add_info["n" + std::to_string(i)] =
                "EVT_CODE:" + codes[i] + ",NOTI_ORDER:" + std::to_string(i);
        LocalData::_noticeDataGrop->SetEventData(event);
    };
    board({"a", "b"});
    ui->ShowPanel(UI_VIEW::LobbyScene);
    Settle();
    LobbyScene* lobby = LobbyScene::Find();
    ASSERT_NE(lobby, nullptr);
    const std::string button = "LobbyScene/sidePos/sideIcons/notice/btnNotice";
    // Looked up once and kept: the checks below follow this same object through the board's
    // opening, the reads and the refresh.
    engine::GameObject* marker = Find(button + "/icon/imgDefaultIcon");
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->activeSelf()) << "set when the lobby shows its data";
    EXPECT_TRUE(lobby->eventIconNode->GetEventIcon(EventIconNode::EvectIconType::NoticeIcon) == nullptr)
        << "not part of the icon column";

    // A static lock. It has to be released before the second tap, or that tap would be ignored
    // like the first.
    LocalData::successStageEvent = true;
    Tap(button);
    EXPECT_FALSE(ui->IsContaineViewStack(UI_VIEW::NoticePopup)) << "dead while the lobby input is locked";
    LocalData::successStageEvent = false;
    Tap(button);
    ASSERT_TRUE(ui->IsContaineViewStack(UI_VIEW::NoticePopup));
    auto* view = ui->GetpnlView<NoticePopup>(UI_VIEW::NoticePopup);
    // The button only opens the panel; the reply is given by hand here, as in OpenBoard, before
    // rows can be expected.
    view->ResuctNoticeList("ToC_NOTICE_BOARD");
    ui->HideLoadingProgress();
    Settle();
    ASSERT_EQ(view->Rows().size(), 2u);
    // Of "a" and "b" this reads the first, leaving one new notice; the click on the other row
    // brings the number to zero.
    Find("NoticePopup/scrollView/wrapContent/0")->GetComponent<UINoticeItem>()->OnClickLink();
    EXPECT_TRUE(marker->activeSelf()) << "one notice is still new";
    Find("NoticePopup/scrollView/wrapContent/1")->GetComponent<UINoticeItem>()->OnClickLink();
    EXPECT_FALSE(marker->activeSelf()) << "the last new notice read hides it at once";
    ui->HidePanel(UI_VIEW::NoticePopup);
    Settle();

    // Hidden, the button hears nothing; the lobby's next refresh sets it again.
    engine::GameObject* side = Find("LobbyScene/sidePos/sideIcons/notice");
    // Switching off the parent leaves the marker's own flag untouched, so activeSelf still tells
    // whether the broadcast changed it.
    side->SetActive(false);
    // "a" and "b" were read above, so "c" is the one notice that can make the marker come back.
    board({"a", "b", "c"});
    Messenger::Broadcast(MessengerEvent::RefreshNoticeAlarm);
    EXPECT_FALSE(marker->activeSelf());
    side->SetActive(true);
    // Needed besides reactivating the parent: the broadcast was missed while it was off and is not
    // repeated.
    lobby->SetEventInfos();
    EXPECT_TRUE(marker->activeSelf());
    ASSERT_FALSE(Events("notice.icon").empty());
    EXPECT_EQ(Events("notice.icon").back()["new"], true);
}

TEST_F(LobbyBoardPopupTest, TheLobbyOrangeButtonShowsTheGeneralNoteWhateverShowedLast) {
    auto* orange = ui->GetpnlView<NoticeOrangePopup>(UI_VIEW::NoticeOrangePopup);
    ui->ShowPanel(UI_VIEW::NoticeOrangePopup);
    // Leaves the shared view on its champion block, so the lobby button has something to replace.
    orange->SetData(NoticeOrangePopup::OrangePopupType::ChampionReward);
    Settle();
    Tap("NoticeOrangePopup/btnOk");
    // This value reaches the message unchanged as "25", whereas the index 5 in the other orange
    // notice test is turned into stage 106.
    LocalData::_buttonEventList["BTN_DECO"] = 25;
    ui->ShowPanel(UI_VIEW::LobbyScene);
    Settle();
    Tap("LobbyScene/menuIcons/heartAndRuby/orange/btnOrangeQuestion");
    ASSERT_TRUE(ui->IsContaineViewStack(UI_VIEW::NoticeOrangePopup));
    EXPECT_TRUE(orange->_normalNotice->activeSelf());
    EXPECT_FALSE(orange->_championReward->activeSelf());
    EXPECT_FALSE(orange->_lblCount->gameObject()->activeSelf());
    EXPECT_EQ(LabelText("NoticeOrangePopup/NormalNotice/lblMessage"),
              LocalizedString::GetString("6808", {"25"}));
}

TEST_F(LobbyBoardPopupTest, ThreeRewardsFlyOutOnTheirTimesAndTheBackKeyWaitsForTheButton) {
    // The box number selects the look: box 2 starts with "start_02", idles with "idle_02" and uses
    // the green effect, as checked below.
    RewardBoxEventPopup* view = OpenBox(2, {{"RUBY", 10}, {"B_01_HAMMER", 1}, {"LIFE_FREE_10", 1}});
    world.RunFrames(3);
    ASSERT_TRUE(LocalData::stageClearRewardData->isOpenRewardBoxEvent);
    EXPECT_EQ(view->_skeletonAni->state().GetCurrent(0)->animationName(), "start_02");
    world.RunFrames(120);
    // Already true while the back key is still refused, so this flag alone does not mean that the
    // popup can be closed.
    EXPECT_TRUE(view->openEventClear);
    BackKey();
    EXPECT_TRUE(ui->IsContaineViewStack(UI_VIEW::RewardBoxEventPopup)) << "ignored in flight";
    // Carries the box past its last step, "ready" at 3.35 seconds, so that the times can be read
    // and the second back key is accepted.
    world.RunFrames(100);
    // The lengths are compared first, so a missing or doubled step stops the helper before it
    // indexes past the shorter list. That assertion leaves only the lambda; the test itself goes
    // on.
    const auto near = [](std::vector<double> got, std::vector<double> want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 0.021) << i;
    };
    // The rewards start 0.15 seconds apart and each flies for 0.5: the first from 2.35 to 2.85,
    // the last from 2.65 to 3.15. The button is ready 0.2 after the last arrival, at 3.35.
    near(StepTimes("fly"), {2.35, 2.5, 2.65});
    near(StepTimes("arrive"), {2.85, 3.0, 3.15});
    near(StepTimes("ready"), {3.35});
    // The trace begins with the idle entry, then the opening, then the effect. The fixed positions
    // in these three lines depend on that order.
    ASSERT_EQ(Events("rewardBox")[1]["step"], "open");
    EXPECT_EQ(Events("rewardBox")[2]["effect"], "fx_event_giftbox_Green");
    EXPECT_EQ(Events("rewardBox")[0]["idle"], "idle_02");
    EXPECT_EQ(view->_uiRewardList.size(), 3u);
    int received = 0;
    // Set only now, so the count covers the accepted back key and not the one ignored in flight.
    view->onReceived = [&] { ++received; };
    BackKey();
    EXPECT_EQ(received, 1) << "the back key receives like the button";
    EXPECT_FALSE(ui->IsContaineViewStack(UI_VIEW::RewardBoxEventPopup));
    EXPECT_FALSE(LocalData::stageClearRewardData->isOpenRewardBoxEvent);
}

TEST_F(LobbyBoardPopupTest, AnEmptyBoxShowsTheButtonWithoutFlightAndExtraRewardsAreLeftOut) {
    RewardBoxEventPopup* view = OpenBox(1, {});
    // Long enough for the button to appear although nothing flies; "ready" must still be traced,
    // and exactly once.
    world.RunFrames(200);
    EXPECT_TRUE(StepTimes("fly").empty());
    ASSERT_EQ(StepTimes("ready").size(), 1u);
    EXPECT_TRUE(Find("RewardBoxEventPopup/btnReceiveStep2")->activeSelf());
    Tap("RewardBoxEventPopup/btnReceiveStep2");
    EXPECT_FALSE(ui->IsContaineViewStack(UI_VIEW::RewardBoxEventPopup));

    // More rewards than the view has places for: as many as the largest group holds.
    std::vector<RewardData> many(static_cast<size_t>(view->MaxRewardCount()) + 2, RewardData{"RUBY", 1});
    trace.Forget();
    // Two rewards more than the view has places for. The limit is read from the view, so the test
    // follows its layout instead of a fixed number.
    OpenBox(1, many);
    world.RunFrames(300);
    EXPECT_EQ(view->_uiRewardList.size(), static_cast<size_t>(view->MaxRewardCount()));
}

TEST_F(LobbyBoardPopupTest, TheSpecialShopMapReadsAmountsAndAnUnknownAmountAsZero) {
    auto* view = ui->GetpnlView<RewardBoxEventPopup>(UI_VIEW::RewardBoxEventPopup);
    // The type is spelled out to pick the overload that takes amounts as text. "30" becomes 30,
    // and "x" becomes 0 while its entry stays in the list.
    view->SetRewardData(
        std::vector<std::pair<std::string, std::string>>{{"RUBY", "30"}, {"B_01_HAMMER", "x"}});
    EXPECT_EQ(view->_rewardDataList, (std::vector<RewardData>{{"RUBY", 30}, {"B_01_HAMMER", 0}}));
}

TEST_F(LobbyBoardPopupTest, TheChestPopupNamesTheStageAndCyclesTheBoxLook) {
    StageClearRewardData::RewardTable table;
    // Only these four stage indices hold rewards; 7 in the cases below is deliberately not among
    // them.
    for (int index : {4, 9, 14, 19})
        table[index] = {{"RUBY", 5}};
    LocalData::stageClearRewardData->LoadData({}, table);
    auto* view = ui->GetpnlView<TarvoChestPopup>(UI_VIEW::TarvoChestPopup);
    struct Case {
        int index;
        const char* look;
    };
    // The look goes by the place among the reward stages and there are three looks: 4, 9 and 14
    // take the first to the third, and 19, the fourth, starts again at "idle_01". Index 7 has no
    // reward and also gets "idle_01".
    for (const Case c : {Case{4, "idle_01"}, Case{9, "idle_02"}, Case{14, "idle_03"}, Case{19, "idle_01"},
                         Case{7, "idle_01"}}) {
        SCOPED_TRACE(c.index);
        view->SetStageData(c.index);
        ui->ShowPanel(UI_VIEW::TarvoChestPopup);
        Settle();
        // The label counts stages from 1, so index 4 reads as stage 5.
        EXPECT_EQ(LabelText("TarvoChestPopup/text/lblText_0"),
                  LocalizedString::GetString("5102", {std::to_string(c.index + 1)}));
        EXPECT_EQ(view->_chest->state().GetCurrent(0)->animationName(), c.look);
        Tap("TarvoChestPopup/btnOk");
        EXPECT_EQ(view->touchOpenIndex, -1);
    }
    // Five showings have passed by now, so parts built again on each showing would push the child
    // count above three.
    EXPECT_EQ(view->imgIcon->gameObject()->Find("popup_giftbox") != nullptr, true);
    EXPECT_EQ(view->imgIcon->gameObject()->childCount(), 3u) << "the chest and its two effects, made once";
}

}  // namespace
