// The lobby ad: the icon's visibility, wait and press, and the popup's server-gated session
// (one start for two presses, a refusal, a rewarded end with its reward popup, the back key).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "engine/codec/Base64.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/services/Ads.h"
#include "engine/services/FakeAds.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "fx/SoundManager.h"
#include "shop/ADData.h"
#include "shop/ADManager.h"
#include "shop/AdShowIcon.h"
#include "shop/LobbyADPopup.h"
#include "shop/UISpecialShopItem.h"
#include "tests/net/NetHarness.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

namespace {

using engine::services::AdSlot;
using nlohmann::json;

// The device clock is pinned to this second. The waits below are set from it, so kNow + 2 reads as
// "0:02" and never depends on the real time of the run.
constexpr int64_t kNow = 1710072000;

// The server is declared before the harness, so it is built first and destroyed last, and its url
// is ready when the constructor body runs. The popup, ad and clock state the tests touch is
// reached through process-wide accessors, which is why the fixture sets it up and resets it around
// each test.
class LobbyAdTest : public ::testing::Test {
protected:
    LobbyAdTest() {
        Util::SetDeviceClockForTests([] { return kNow; });
        auto fake = std::make_unique<engine::services::FakeAds>();
        // The raw pointer has to be taken before the move, because afterwards the unique_ptr is
        // empty. The tests steer the fake through it while Ads owns the object.
        ads = fake.get();
        engine::services::Ads::SetCurrent(std::move(fake));
        engine::ui::Input::Reset();
        NetworkConnector::SetGameServerUrl(server.url());
        h.connector()->UnLockRequest();
        h.network()->sessionToken("session-9");
        ui = UIManager::GetInstance();
        popups = PopupManager::GetInstance();
        SoundManager::GetInstance();
        h.world().RunFrames(2);
        engine::Trace::CaptureForTests(true);
        // The lambda captures the fixture and reads startBody, endBody and startResult when a
        // request arrives, so a test can change them at any time before the request it cares
        // about.
        server.SetScript([this](const nettest::CannedServer::Received& in) {
            // The raw bodies are looked at before the scripted answers. An empty string means no
            // override, so an empty reply body cannot be sent this way.
            if (in.cmd == "ToS_START_AD" && !startBody.empty())
                return nettest::CannedServer::Answer{200, startBody, false};
            if (in.cmd == "ToS_END_AD" && !endBody.empty())
                return nettest::CannedServer::Answer{200, endBody, false};
            if (in.cmd == "ToS_START_AD")
                return nettest::CannedServer::Answer{
                    200,
                    nettest::Envelope("ToC_START_AD", {{"result", startResult}, {"session_key", "key-1"}}),
                    false};
            // The good end reply: a count of 3, the next view allowed 300 seconds after kNow, and
            // a list holding one reward entry of 5 RUBY.
            if (in.cmd == "ToS_END_AD")
                return nettest::CannedServer::Answer{
                    200,
                    nettest::Envelope(
                        "ToC_END_AD",
                        {{"result", 1},
                         {"count", 3},
                         {"next_time", kNow + 300},
                         {"reward_info", json::array({{{"type", "ad"}, {"rewards", {{"RUBY", "5"}}}}})}}),
                    false};
            return nettest::CannedServer::Default(in);
        });
    }
    // This body runs before the harness and the server are destroyed. Taking the fake out of Ads
    // ends the use of the ads pointer, and the clock, input and trace capture would otherwise
    // carry over into the next test.
    ~LobbyAdTest() override {
        engine::Trace::CaptureForTests(false);
        engine::services::Ads::SetCurrent(nullptr);
        engine::ui::Input::Reset();
        Util::ResetForTests();
    }

    // The daily limit is fixed at 3, so watched = 2 leaves one view and watched = 3 leaves none.
    // The reward is a comma-separated list of CODE:amount entries, and the use flag is passed as
    // text so that odd values can be tried.
    void Configure(const std::string& use, int watched, const std::string& reward = "RUBY:5") {
        P_EventInfo config;
        config.event_code = "AD_CONFIG";
        config.add_info = {{"LOBBY_AD_USE", use}, {"LOBBY_COUNT", "3"}, {"LOBBY_AD_REWARD1", reward}};
        LocalData::adData->ParseADData(config);
        LocalData::adData->ParseAdCurrentCount({{"lobby", watched}});
    }
    // The condition is never true, so the whole number of frames is run. At 0.02 s a frame the
    // default of 40 is 0.8 s, time for panels to finish opening or closing.
    void Settle(int frames = 40) {
        h.StepUntil([] { return false; }, frames);
    }
    bool StepUntilIdle() { return h.StepUntilIdle(); }
    LobbyADPopup* popup() { return ui->GetpnlView<LobbyADPopup>(UI_VIEW::LobbyADpopup); }
    engine::GameObject* Find(const std::string& path) { return ui->cameraObject()->Find(path); }
    // The press goes through the input layer at the object's place on screen, not straight to a
    // handler, and one frame is run so that it is handled. A failed ASSERT leaves only this helper
    // and the test goes on, hence the path in the message.
    void Tap(const std::string& path) {
        engine::GameObject* object = Find(path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_TRUE(object->activeInHierarchy()) << path;
        engine::ui::Input::Tap(engine::ui::Input::ScreenPositionOf(object));
        h.world().RunFrames(1);
    }
    void Open() {
        ui->ShowPanel(UI_VIEW::LobbyADpopup);
        Settle();
        ASSERT_TRUE(ui->IsTopView(UI_VIEW::LobbyADpopup));
    }

    // The package shop's ad row, the shop's ad on with that many views a day, none watched,
    // the next allowed at nextTime (0: now).
    UISpecialShopItem* ShopAdRow(int count, int64_t nextTime = 0) {
        // The count is parsed after the config and starts at 0, so the row has its full number of
        // views. The names "list" and "0" given below form the start of the path that the tests
        // tap.
        P_EventInfo config;
        config.event_code = "AD_CONFIG";
        config.add_info = {{"SHOP_AD_USE", "1"}, {"SHOP_COUNT", std::to_string(count)}};
        LocalData::adData->ParseADData(config);
        LocalData::adData->ParseAdCurrentCount({{"shop", 0}});
        // With 0 no next time is parsed at all. The cast to 32 bits holds for these values: kNow +
        // 2 is 1710072002, below the limit of 2147483647.
        if (nextTime > 0) LocalData::adData->ParseAdNextTime({{"shop", static_cast<int32_t>(nextTime)}});
        engine::GameObject* list = engine::GameObject::Create("list", ui->cameraObject());
        list->AddComponent<engine::ui::Panel>()->depth = 50;
        UISpecialShopItem* row = UISpecialShopItem::BuildRow(list, "0");
        row->SetSpecialData("PACKAGEAD", P_PackageInfo{}, 0);
        return row;
    }

    nettest::CannedServer server;
    nettest::Harness h;
    engine::services::FakeAds* ads = nullptr;
    UIManager* ui = nullptr;
    PopupManager* popups = nullptr;
    // Goes into the scripted start reply: 1 lets the video run, 0 refuses the session even though
    // the reply still carries a session key.
    int startResult = 1;
    // Replies given as they are, in place of the scripted ones, when set.
    std::string startBody;
    std::string endBody;
};

TEST_F(LobbyAdTest, TheIconShowsWhileTheLobbyAdIsOnAndItsCountAllows) {
    engine::GameObject* icon = AdShowIcon::Build(nullptr);
    auto* ad = icon->GetComponent<AdShowIcon>();
    ad->AutoSetting();
    struct Case {
        const char* use;
        int watched;
        bool shown;
    };
    // The limit is 3, so 2 watched shows the icon and 3 hides it. "true" counts as off just like
    // "0", even with nothing watched: of the values tried here only "1" turns the ad on.
    for (const Case& c :
         {Case{"1", 2, true}, Case{"1", 3, false}, Case{"true", 0, false}, Case{"0", 0, false}}) {
        SCOPED_TRACE(std::string(c.use) + " " + std::to_string(c.watched));
        Configure(c.use, c.watched);
        EXPECT_EQ(ad->SetEventInfos(), c.shown);
        EXPECT_EQ(icon->activeSelf(), c.shown);
    }
    // After the last allowed ad of the day the refresh hides it.
    Configure("1", 2);
    // The icon has to be visible first, otherwise the last check would pass without the refresh
    // having done anything.
    ASSERT_TRUE(ad->SetEventInfos());
    LocalData::adData->SetAdCount(ADType::LOBBY_AD_REWARD1, 3);
    // No frame is run between the broadcast and the check, so the icon must hide within the
    // broadcast itself.
    Messenger::Broadcast(MessengerEvent::ADRefresh);
    EXPECT_FALSE(icon->activeSelf());
}

TEST_F(LobbyAdTest, DuringTheWaitTheIconCountsDownAndItsPressOpensNothing) {
    // The icon needs a place under the camera object here, since Tap looks up "eventIcons/btnAD"
    // from there. The test before builds it without a parent because it never presses it.
    engine::GameObject* column = engine::GameObject::Create("eventIcons", ui->cameraObject());
    column->AddComponent<engine::ui::Panel>()->depth = 50;
    engine::GameObject* icon = AdShowIcon::Build(column);
    auto* ad = icon->GetComponent<AdShowIcon>();
    ad->AutoSetting();
    Configure("1", 1);
    LocalData::adData->ParseAdNextTime({{"lobby", static_cast<int32_t>(kNow + 2)}});
    // A wait is not the same as a used-up count: with 1 of 3 watched the icon stays visible, but
    // in its waiting look.
    ASSERT_TRUE(ad->SetEventInfos());
    ASSERT_NE(ad->Animation(), nullptr);
    EXPECT_EQ(ad->entry->animationName(), "idle_off");
    EXPECT_TRUE(icon->Find("LeftTime")->activeSelf());
    EXPECT_EQ(icon->Find("LeftTime/lblLeftTime")->GetComponent<engine::ui::Label>()->text(), "0:02");
    Tap("eventIcons/btnAD");
    Settle(5);
    EXPECT_FALSE(ui->IsTopView(UI_VIEW::LobbyADpopup)) << "a press during the wait does nothing";
    EXPECT_TRUE(popups->GetQueue().empty());

    // The wait ends: "idle" again, the time hidden, and the press opens the popup.
    Util::SetDeviceClockForTests([] { return kNow + 3; });
    // The clock now stands one second past the end of the wait. SetEventInfos is not called again,
    // so the icon has to notice the end by itself within these 60 frames.
    h.world().RunFrames(60);
    EXPECT_EQ(ad->entry->animationName(), "idle");
    EXPECT_FALSE(icon->Find("LeftTime")->activeSelf());
    Tap("eventIcons/btnAD");
    Settle();
    EXPECT_TRUE(ui->IsTopView(UI_VIEW::LobbyADpopup));
}

TEST_F(LobbyAdTest, TwoPressesOpenOneSessionAndARewardedEndShowsTheReward) {
    Configure("1", 2, "RUBY:3,RUBY:5");
    LocalData::playerData->rubyAmount(40);
    // The session key goes to the server only: neither the log nor the trace shows it.
    std::vector<std::string> lines;
    // The level is raised to Debug so that a key written only in the most detailed lines is caught
    // too. The old level is kept, to be put back once the session is over.
    const engine::LogLevel oldLevel = engine::Log::Level();
    engine::Log::SetLevel(engine::LogLevel::Debug);
    engine::Log::SetSink([&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    Open();
    EXPECT_EQ(popup()->lblReward1->text(), "x5") << "the last reward of the list";
    EXPECT_EQ(popup()->lblTitle->text(), LocalizedString::GetString("6509"));
    // The fake must hold a rewarded video as loaded, so that a granted start can go on to Show.
    ads->loaded.insert(AdSlot::Rewarded);
    // Tap runs a single frame, so the second press comes one frame after the first. The session
    // already under way must swallow it, which the single start request below proves.
    Tap("LobbyADpopup/adShowInfo_1/btnADShow");
    Tap("LobbyADpopup/adShowInfo_1/btnADShow");
    ASSERT_TRUE(h.StepUntil([&] { return ads->script.Count("Show") > 0; }));
    const auto starts = server.received("ToS_START_AD");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].packet["ad_type"], "lobby1");
    EXPECT_EQ(starts[0].packet["ad_onoff"], 1);
    // LOBBY_COUNT is the text "3" in the config but goes out as the number 3.
    EXPECT_EQ(starts[0].packet["ad_max_count"], 3);

    ads->Finish(true);
    // The order in the condition matters: StepUntilIdle is reached only once the end request has
    // arrived. Waiting for the request alone would stop before its reply had been handled.
    ASSERT_TRUE(h.StepUntil([&] { return !server.received("ToS_END_AD").empty() && StepUntilIdle(); }));
    const auto ends = server.received("ToS_END_AD");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].packet["ad_network"], "test-network");
    EXPECT_EQ(ends[0].packet["ad_type"], "lobby1");
    // The key handed out by the start reply has to come back unchanged, as it ties the end to that
    // start.
    EXPECT_EQ(ends[0].packet["session_key"], "key-1");
    EXPECT_EQ(LocalData::playerData->PreRubyAmount(), 40) << "the balance before the reward";
    Settle();
    EXPECT_FALSE(Find("LobbyADpopup")->activeInHierarchy());
    const std::vector<PopupData> queue = popups->GetQueue();
    ASSERT_FALSE(queue.empty());
    EXPECT_EQ(queue.front().type, "CLIENT_REV_ITEM");
    EXPECT_EQ(queue.front().title, LocalizedString::GetString("6504"));
    // The end reply grants RUBY "5", which agrees with the "x5" shown before the video. Amounts
    // travel as text in the popup's add_info.
    EXPECT_EQ(queue.front().add_info.at("reward_amount_0"), "5");
    EXPECT_FALSE(LocalData::ad_reward) << "shown once, then cleared";
    engine::Log::SetSink({});
    engine::Log::SetLevel(oldLevel);
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("key-1"), std::string::npos) << line;
    // Each event is dumped whole, so the key would be found in a nested field as well.
    for (const json& event : engine::Trace::TakeCaptured())
        EXPECT_EQ(event.dump().find("key-1"), std::string::npos) << event.dump();
}

TEST_F(LobbyAdTest, ARefusedStartClosesThePopupWith6508) {
    Configure("1", 2);
    startResult = 0;
    Open();
    // The video is ready on purpose: that Show is never called must come from the refusal and not
    // from a missing ad.
    ads->loaded.insert(AdSlot::Rewarded);
    Tap("LobbyADpopup/adShowInfo_1/btnADShow");
    ASSERT_TRUE(h.StepUntil([&] { return !server.received("ToS_START_AD").empty() && StepUntilIdle(); }));
    Settle();
    EXPECT_FALSE(Find("LobbyADpopup")->activeInHierarchy());
    // The flag has to fall on a refusal too, as it marks a session in progress.
    EXPECT_FALSE(popup()->isShowAD);
    const std::vector<PopupData> queue = popups->GetQueue();
    ASSERT_FALSE(queue.empty());
    EXPECT_EQ(queue.front().message, LocalizedString::GetString("6508"));
    EXPECT_EQ(ads->script.Count("Show"), 0);
}

// A reward left from the session is not shown when the player closed the popup himself.
TEST_F(LobbyAdTest, TheBackKeyClosesWithoutARewardPopup) {
    Configure("1", 2);
    Open();
    // A reward is planted by hand, so an empty queue at the end means it was held back, not that
    // there was none to show.
    LocalData::ad_reward = P_RewardInfo{};
    LocalData::ad_reward->rewards["RUBY"] = "5";
    engine::ui::Input::PressBackKey();
    Settle();
    EXPECT_FALSE(Find("LobbyADpopup")->activeInHierarchy());
    // A rewarded session also ends with the popup hidden, but with a reward queued. This flag
    // marks the close as the player's own.
    EXPECT_TRUE(popup()->isCloseButtonClick);
    EXPECT_TRUE(popups->GetQueue().empty());
}

// The package shop's ad row: during the server's wait its button is off with the time left, on
// again with "6502" within 0.7 s of the wait's end; two taps open one session.
TEST_F(LobbyAdTest, TheShopAdRowWaitsThenOpensOneSessionForTwoTaps) {
    UISpecialShopItem* row = ShopAdRow(3, kNow + 2);
    Settle(2);
    EXPECT_TRUE(row->isAdCoolTime);
    EXPECT_FALSE(row->_btnAd->isEnabled());
    EXPECT_TRUE(row->_lblBtnAd_Disable->gameObject()->activeSelf());
    EXPECT_EQ(row->_lblBtnAd_Disable->text(), "0:02");

    // The clock is set exactly to the allowed time, not past it, so the wait must end when 0
    // seconds are left.
    Util::SetDeviceClockForTests([] { return kNow + 2; });
    Settle(35);  // 0.7 s
    EXPECT_FALSE(row->isAdCoolTime);
    EXPECT_TRUE(row->_btnAd->isEnabled());
    EXPECT_EQ(row->_lblBtnAd->text(), LocalizedString::GetString("6502"));

    ads->loaded.insert(AdSlot::Rewarded);
    // Both taps land on the button that has just come on again, a frame apart, and must lead to a
    // single start request.
    Tap("list/0/object/groupAD/btnAd");
    Tap("list/0/object/groupAD/btnAd");
    ASSERT_TRUE(h.StepUntil([&] { return ads->script.Count("Show") > 0; }));
    const auto starts = server.received("ToS_START_AD");
    ASSERT_EQ(starts.size(), 1u);
    // The shop's session is told apart from the lobby's "lobby1" by this type, and its maximum
    // comes from SHOP_COUNT.
    EXPECT_EQ(starts[0].packet["ad_type"], "shop");
    EXPECT_EQ(starts[0].packet["ad_onoff"], 1);
    EXPECT_EQ(starts[0].packet["ad_max_count"], 3);
}

// Closing the row's video asks for the next one half a second after the close reaches the row,
// not at once. The manager's own start-up loads (the first video, the title interstitial) are
// done before the row is used, so only the row's reload is counted.
TEST_F(LobbyAdTest, TheShopAdRowAsksForTheNextVideoHalfASecondAfterItsVideoCloses) {
    UISpecialShopItem* row = ShopAdRow(3);
    ADManager::GetInstance();
    Settle(5);
    // Counts only Load calls whose first argument is "rewarded", so interstitial loads do not
    // disturb the result. The args are checked for empty before the first one is read.
    const auto rewardedLoads = [&] {
        int count = 0;
        for (const auto& call : ads->script.calls())
            count += call.name == "Load" && !call.args.empty() && call.args[0] == "rewarded";
        return count;
    };
    ads->loaded.insert(AdSlot::Rewarded);
    Tap("list/0/object/groupAD/btnAd");
    ASSERT_TRUE(h.StepUntil([&] { return ads->script.Count("Show") > 0; }));
    // Taken while the video is showing, so the loads made up to then are not credited to the
    // close.
    const int before = rewardedLoads();
    // The video is closed without a reward; the next one must be asked for all the same.
    ads->Finish(false);
    ASSERT_TRUE(h.StepUntil([&] { return !row->isShowAD; })) << "the close reaches the row";
    // The half second runs from the frame in which the row hears of the close, not from the call
    // to Finish. The tolerance of 0.05 s is two and a half frames.
    const float closed = engine::Time::time();
    EXPECT_EQ(rewardedLoads(), before) << "no load as the video closes";
    ASSERT_TRUE(h.StepUntil([&] { return rewardedLoads() > before; }));
    EXPECT_NEAR(engine::Time::time() - closed, 0.5f, 0.05f);
    EXPECT_EQ(rewardedLoads(), before + 1);
}

// Ad replies of the wrong form, or error replies: the row that asked hears a refused start
// ("6508", no video) or an end without reward (no reward popup), and it can ask again.
TEST_F(LobbyAdTest, MalformedAdRepliesEndTheRowsSessionAndItsButtonAsksAgain) {
    // Nine views a day leave room for the five videos shown further down, so the daily limit
    // cannot be what stops the row.
    UISpecialShopItem* row = ShopAdRow(9);
    Settle(2);
    // Builds a reply whose outer form is right and whose Base64 data is any text at all, so that
    // the fault lies in the data alone.
    const auto raw = [](const std::string& name, const std::string& data) {
        return json{{"cmd", name}, {"data", engine::codec::Base64Encode(data)}}.dump();
    };
    const std::vector<std::pair<const char*, std::string>> badStarts = {
        {"data not JSON", raw("ToC_START_AD", "{\"result\":")},
        {"data a list", raw("ToC_START_AD", "[1]")},
        {"no result", nettest::Envelope("ToC_START_AD", {{"session_key", "k"}})},
        {"result as text", nettest::Envelope("ToC_START_AD", {{"result", "1"}, {"session_key", "k"}})},
        {"session key a number", nettest::Envelope("ToC_START_AD", {{"result", 1}, {"session_key", 5}})},
        {"an error reply", nettest::Envelope("ToC_ERROR", {{"code", "200002"}})},
    };
    for (const auto& [name, body] : badStarts) {
        SCOPED_TRACE(name);
        startBody = body;
        popups->ClearQueue();
        // The server's record grows over the whole test, so each round compares with the size it
        // had before its own click.
        const size_t asked = server.received("ToS_START_AD").size();
        ads->loaded.insert(AdSlot::Rewarded);
        row->OnClickAd();
        ASSERT_TRUE(h.StepUntil(
            [&] { return server.received("ToS_START_AD").size() == asked + 1 && StepUntilIdle(); }));
        Settle(5);
        EXPECT_FALSE(row->isShowAD);
        EXPECT_EQ(ads->script.Count("Show"), 0);
        bool refused = false;
        // The whole queue is searched, so another popup standing ahead of the refusal does not
        // matter.
        for (const PopupData& popup : popups->GetQueue())
            refused = refused || popup.message == LocalizedString::GetString("6508");
        EXPECT_TRUE(refused) << "the refusal is told";
    }
    // The scripted good start has to be back in force, since an end is only reached through a
    // session that was granted.
    startBody.clear();
    const std::vector<std::pair<const char*, std::string>> badEnds = {
        {"data not JSON", raw("ToC_END_AD", "nope")},
        {"result as text", nettest::Envelope("ToC_END_AD", {{"result", "1"}, {"count", 1}})},
        {"count as text", nettest::Envelope("ToC_END_AD", {{"result", 1}, {"count", "one"}})},
        {"rewards as text", nettest::Envelope("ToC_END_AD", {{"result", 1}, {"reward_info", "RUBY:5"}})},
        {"an error reply", nettest::Envelope("ToC_ERROR", {{"code", "200002"}})},
    };
    for (const auto& [name, body] : badEnds) {
        SCOPED_TRACE(name);
        endBody = body;
        popups->ClearQueue();
        // Show is counted over the whole test and each of these rounds adds one, so the wait is
        // for one more than before.
        const int shown = ads->script.Count("Show");
        const size_t ended = server.received("ToS_END_AD").size();
        ads->loaded.insert(AdSlot::Rewarded);
        row->OnClickAd();
        ASSERT_TRUE(h.StepUntil([&] { return ads->script.Count("Show") == shown + 1; }));
        // The video is watched to its rewarded end, and still nothing may be granted, because only
        // a well-formed end reply brings the reward.
        ads->Finish(true);
        ASSERT_TRUE(h.StepUntil(
            [&] { return server.received("ToS_END_AD").size() == ended + 1 && StepUntilIdle(); }));
        Settle(5);
        EXPECT_FALSE(row->isShowAD);
        EXPECT_FALSE(LocalData::ad_reward);
        // Other popups may be queued here; only the reward popup is ruled out.
        for (const PopupData& popup : popups->GetQueue())
            EXPECT_NE(popup.type, "CLIENT_REV_ITEM");
    }
}

}  // namespace
