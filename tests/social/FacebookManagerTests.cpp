// The Facebook account over a scripted account service: the login the player starts (with the
// account check and move against a scripted game server), the player query's time-out, the
// friends pages and logout.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ConnectNetworkPopup.h"
#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "app/SceneManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "engine/io/PreferenceStore.h"
#include "engine/scene/Trace.h"
#include "engine/services/FakeDeviceInfo.h"
#include "engine/services/FakeSocialAccount.h"
#include "engine/ui/Input.h"
#include "net/LoadingProgress.h"
#include "social/FacebookManager.h"
#include "tests/net/NetHarness.h"
#include "tests/support/TraceRecord.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

namespace {

using engine::services::ScriptedReply;
using nlohmann::json;

// The account service whose graph queries a test answers by hand, in any order.
class HeldQueryAccount : public engine::services::FakeSocialAccount {
public:
    // Records the query under the same name as the scripted account, so call counts still work,
    // but gives no answer. The callback is kept until a test calls it, which lets the reply arrive
    // after the caller's time-out.
    void GraphQuery(const std::string& path, GraphCallback done) override {
        script.Record("GraphQuery", {path});
        held.push_back(std::move(done));
    }
    // In the order the queries were asked, so index 0 is the oldest. Calling an entry does not
    // remove it.
    std::vector<GraphCallback> held;
};

// Joins a scripted account service, a canned game server and the real managers. A test queues
// replies, starts a login or log-out, steps frames through `h`, and then reads `heard`, the shown
// popups and the recorded calls.
class FacebookLoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Trace::CaptureForTests(true);
        engine::ui::Input::Reset();
        auto account = std::make_unique<engine::services::FakeSocialAccount>();
        // The raw pointer must be taken before the move: ownership passes to SetCurrent and
        // `account` is null afterwards. Tests go on scripting the service through `social`.
        social = account.get();
        engine::services::SocialAccount::SetCurrent(std::move(account));
        // The same id appears in kMe, so the SDK session and the answer to the player query
        // describe one account. The token is compared with what the game server receives.
        social->userId = "fb77";
        social->token = "fb-test-fb77";
        NetworkConnector::SetGameServerUrl(server.url());
        ui = UIManager::GetInstance();
        popups = PopupManager::GetInstance();
        facebook = FacebookManager::GetInstance();
        // The flag carried by the broadcast separates a first login from a later one; it is kept
        // as text, so that one comparison of `heard` covers the outcome, the order and the number
        // of broadcasts.
        Messenger::AddListener<bool>(MessengerEvent::FacebookLoginSuccess, [this](bool first) {
            heard.push_back(first ? "success:first" : "success");
        });
        Messenger::AddListener<>(MessengerEvent::FacebookLoginFail, [this] { heard.push_back("fail"); });
        // The reward popup must show this number: the test of the reward expects "30" in its
        // add_info.
        LocalData::facebookLoginRewardCount = 30;
        // Runs last, because Init has to find the account service, the server address and the
        // listeners in place.
        Start();
    }
    void TearDown() override {
        engine::services::SocialAccount::SetCurrent(nullptr);
        engine::ui::Input::Reset();
        engine::Trace::CaptureForTests(false);
    }

    // Init reports through a callback, so frames are stepped until it has run. A test that swaps
    // the account service calls this again, to initialise the manager against the new one.
    void Start() {
        bool started = false;
        facebook->Init([&] { started = true; });
        ASSERT_TRUE(h.StepUntil([&] { return started; }));
    }
    // Makes the player a guest in both places: the stored guest account and the player data carry
    // the same id, G1234. The head stage is a parameter because it decides whether a played
    // account needs a question (101 does not, 205 does).
    void Guest(int headStage) {
        ASSERT_TRUE(PlayerData::SetGuestAccount("G1234", "guest-token"));
        LocalData::playerData->InitAccount("G1234", "", "");
        LocalData::playerData->headStage(headStage);
    }
    // Scripts the two requests of a guest's login and leaves other commands to the default
    // answers. The flag and the popups are captured by value, since the script runs long after
    // this call has returned. The head stage in the reply stays 300 whatever the flag is.
    void AnswerExist(int flag, json transferPopups = json::array()) {
        server.SetScript([flag, transferPopups](const nettest::CannedServer::Received& in) {
            if (in.cmd == "ToS_EXIST_USER")
                return nettest::CannedServer::Answer{
                    200, nettest::Envelope("ToC_EXIST_USER", {{"exist_flag", flag}, {"head_stage", 300}}),
                    false};
            if (in.cmd == "ToS_TRANSFER")
                return nettest::CannedServer::Answer{
                    200, nettest::Envelope("ToC_TRANSFER", {{"popups", transferPopups}}), false};
            return nettest::CannedServer::Default(in);
        });
    }
    // The condition is never true, so StepUntil uses up its limit of one step per pass. A frame is
    // 0.02 s here: 745 frames are the 14.9 s of the time-out test, and the usual wait of 30 frames
    // is 0.6 s.
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            h.StepUntil([] { return false; }, 1);
    }
    // Answers each popup as it shows (the YESNO one with `choice`, "btnYes" or "btnNo") until the
    // login broadcast its end; the shown popups' titles in order.
    std::vector<std::string> ClosePopupsUntilTheEnd(const std::string& choice = "btnYes") {
        std::vector<std::string> titles;
        // Ends at the first broadcast, so `heard` must be empty on entry or nothing is closed. The
        // guard stops a popup that keeps coming back from holding the test forever.
        for (int guard = 0; guard < 40 && heard.empty(); ++guard) {
            // Waits for whichever comes first, the end of the login or another popup, with a limit
            // of 600 steps.
            h.StepUntil([&] { return !heard.empty() || popups->GetPopupCount() > 0; }, 600);
            // Lets the popup finish opening before its panel is searched and tapped.
            Frames(30);
            const PopupData* shown = popups->nowPopupData();
            UIPnlView* top = ui->GetTopViewPanel();
            // Nothing is left to press: either the login ended without another popup, or the wait
            // ran out. The log-out test leaves the loop this way, because no login broadcast comes
            // there.
            if (!shown || !top || popups->GetPopupCount() == 0) break;
            titles.push_back(shown->title);
            // Only a YESNO popup uses `choice`; the others are confirmed with btnOk. Cases that
            // never ask can therefore pass an empty choice.
            const std::string button = shown->buttonType == "YESNO" ? choice : "btnOk";
            engine::GameObject* press = top->gameObject()->Find(button);
            if (!press) {
                // ASSERT macros need a function returning void, so the failure is added by hand
                // and the titles gathered so far are still returned.
                ADD_FAILURE() << "no " << button << " on " << top->gameObject()->name();
                break;
            }
            // Presses through the input layer at the button's place on screen, not by calling its
            // handler, so the popup has to be reachable for a player as well.
            engine::ui::Input::Tap(engine::ui::Input::ScreenPositionOf(press));
            // Gives the popup time to close and the next one time to open, so the same title is
            // not read twice.
            Frames(30);
        }
        return titles;
    }
    std::vector<std::string> Sent() { return server.commands(); }

    // Declared before the harness, hence destroyed after it: the server outlives whatever the
    // harness still holds.
    nettest::CannedServer server;
    nettest::Harness h;
    testsupport::TraceRecord trace;
    engine::services::FakeSocialAccount* social = nullptr;
    UIManager* ui = nullptr;
    PopupManager* popups = nullptr;
    FacebookManager* facebook = nullptr;
    // Login broadcasts in order of arrival: "success:first", "success" or "fail". Tests that log
    // in several times clear it before each login.
    std::vector<std::string> heard;
};

// The answer to the "/me" query. The picture address sits two levels down, under picture.data.url,
// and is expected in the connector's facts after a login.
const char* kMe =
    R"({"id":"fb77","name":"Ann","picture":{"data":{"url":"https://cdn.test/photo/fb77.png"}}})";

// A guest's login: the account check decides whether the game moves as the first account, moves
// without a question, asks first ("325"/"326"), or fails.
TEST_F(FacebookLoginTest, AGuestsLoginChecksTheAccountAndMovesItOrFails) {
    // An array holding one popup, sent with the transfer reply. Its title "Hi" marks where the
    // server's popups come in the sequence: after the question "325" and before the client's own
    // "315".
    const json serverPopup = {{{"type", "COMMON"},
                               {"title", "Hi"},
                               {"message", "from the server"},
                               {"add_info", {{"NOTI_TYPE", "COMMON"}, {"BUTTON_TYPE", "CONFIRM"}}}}};
    // One row is one login. `requests` and `titles` are exact sequences, so an additional request
    // or popup fails the case. Flags 0 and 2 both end as a first login, without "318". Flag 1
    // shows "318", and asks "325" at stage 205 but not at 101. An unknown flag fails before any
    // transfer.
    const struct {
        const char* what;
        int flag;
        int headStage;
        std::string choice;
        std::vector<std::string> requests;
        std::vector<std::string> titles;
        std::string heard;
        bool guestKept;
    } cases[] = {
        {"no account",
         0,
         205,
         "",
         {"ToS_EXIST_USER", "ToS_TRANSFER"},
         {"Hi", "315", "320"},
         "success:first",
         false},
        {"never played",
         2,
         101,
         "",
         {"ToS_EXIST_USER", "ToS_TRANSFER"},
         {"Hi", "315", "320"},
         "success:first",
         false},
        {"played, still at 101",
         1,
         101,
         "",
         {"ToS_EXIST_USER", "ToS_TRANSFER"},
         {"Hi", "315", "318", "320"},
         "success",
         false},
        {"played, accepted",
         1,
         205,
         "btnYes",
         {"ToS_EXIST_USER", "ToS_TRANSFER"},
         {"325", "Hi", "315", "318", "320"},
         "success",
         false},
        {"played, declined", 1, 205, "btnNo", {"ToS_EXIST_USER"}, {"325", "322"}, "fail", true},
        {"unknown flag", 7, 205, "", {"ToS_EXIST_USER"}, {"322"}, "fail", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A broadcast left over from the case before would end ClosePopupsUntilTheEnd at once.
        heard.clear();
        server.SetScript(nullptr);
        // The server's command list grows over the whole test, so the case compares just the part
        // after this position. If earlier cases sent 4 commands, its own begin at index 4.
        const size_t before = Sent().size();
        // A successful case sets this flag, and "315" does not show while it is set. Without the
        // reset, the second case would miss that title.
        LocalData::rewardFacebookLoggedIn(false);
        Guest(c.headStage);
        // The login asks for the player's data once, so one answer is queued per case.
        social->script.Script("GraphQuery", ScriptedReply::Answer(kMe));
        AnswerExist(c.flag, serverPopup);
        facebook->LoginProcess(true);
        const std::vector<std::string> titles = ClosePopupsUntilTheEnd(c.choice);
        // The failure popup shows after the broadcast; let it close too.
        std::vector<std::string> shown = titles;
        // A failing login broadcasts first and shows "322" afterwards, when the helper has already
        // stopped. The title is added here, so that the table can list it like the others.
        if (c.heard == "fail") {
            Frames(30);
            if (const PopupData* last = popups->nowPopupData(); last && popups->GetPopupCount() > 0)
                shown.push_back(last->title);
        }
        EXPECT_EQ(shown, c.titles);
        // An exact match also rules out a second broadcast. It is an ASSERT because the packet
        // checks below make sense just for a login that ended as expected.
        ASSERT_EQ(heard, std::vector<std::string>{c.heard});
        const std::vector<std::string> all = Sent();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
                  c.requests);
        // After a move the guest id is gone and the account counts as a Facebook one; after a
        // refusal or an unknown flag both stay as they were. One column of the table covers the
        // two checks.
        EXPECT_EQ(PlayerData::GetGuestID().empty(), !c.guestKept);
        EXPECT_EQ(LocalData::facebookAccount(), !c.guestKept);
        // The "322" popup is still open after a failure. Data and panel are both cleared, so that
        // the next case starts with no popup in its sequence.
        popups->ClearPopupData();
        ui->HidePanel(UI_VIEW::CommonPopup);
        Frames(30);
        // A failed case sent no transfer, so the last packet would be the wrong one to inspect.
        if (c.heard == "fail") continue;
        EXPECT_TRUE(LocalData::rewardFacebookLoggedIn());
        // A local copy that lives to the end of the pass, which keeps the reference `transfer`
        // into it valid.
        const std::vector<nettest::CannedServer::Received> received = server.received();
        const json& transfer = received.back().packet;
        EXPECT_EQ(transfer["user_id"], "fb77");
        EXPECT_EQ(transfer["guest_id"], "G1234");
        EXPECT_EQ(transfer["access_token"], "fb-test-fb77");
        // The account check comes directly before the transfer, hence the second packet from the
        // end.
        EXPECT_EQ(received[received.size() - 2].packet["user_id"], "fb77");
    }
}

// The reward popup carries the connect reply's count; a login from an account that is no guest asks
// the server nothing, and once the reward was given neither it nor "318" shows again.
TEST_F(FacebookLoginTest, ANonGuestLoginAsksNothingAndTheRewardShowsOnce) {
    // The player's id is already the Facebook id, and no guest account is stored, so there is
    // nothing to check or move.
    LocalData::playerData->InitAccount("fb77", "", "");
    // The order matters: the first pass gives the reward and sets the flag, and the second relies
    // on finding it set. That is why the flag is not reset between them.
    for (const bool rewardGiven : {false, true}) {
        heard.clear();
        social->script.Script("GraphQuery", ScriptedReply::Answer(kMe));
        facebook->LoginProcess(false);
        h.StepUntil([&] { return popups->GetPopupCount() > 0; });
        Frames(30);
        if (!rewardGiven) {
            ASSERT_NE(popups->nowPopupData(), nullptr);
            // The reward popup has to be examined while it is open; ClosePopupsUntilTheEnd keeps
            // titles alone and would have confirmed it already.
            EXPECT_EQ(popups->nowPopupData()->type, "CLIENT_REV_ITEM");
            EXPECT_EQ(popups->nowPopupData()->add_info.at("reward_amount_0"), "30");
        }
        const std::vector<std::string> titles = ClosePopupsUntilTheEnd();
        const std::vector<std::string> expected =
            rewardGiven ? std::vector<std::string>{"320"} : std::vector<std::string>{"315", "318", "320"};
        EXPECT_EQ(titles, expected);
        EXPECT_EQ(heard, std::vector<std::string>{"success"});
        EXPECT_TRUE(LocalData::rewardFacebookLoggedIn());
        // The flag is read from the preference store as well, which shows that it was saved and
        // not merely held in memory.
        EXPECT_EQ(engine::io::PreferenceStore::GetInt("RewardFacebookLoggedIn"), 1);
    }
    // Covers both passes: no command reached the game server in the whole test.
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(facebook->player().name, "Ann");
    // The connector's facts must repeat what the login learned: id and picture from the "/me"
    // answer, the token from the SDK session.
    EXPECT_EQ(NetworkConnector::facts().facebookPlayerId, "fb77");
    EXPECT_EQ(NetworkConnector::facts().facebookPictureUrl, "https://cdn.test/photo/fb77.png");
    EXPECT_TRUE(NetworkConnector::facts().facebookLoggedIn);
    EXPECT_EQ(NetworkConnector::facts().facebookAccessToken, "fb-test-fb77");
    // The token stays out of the trace.
    for (const json& query : trace.Events("fb.query"))
        EXPECT_EQ(query.dump().find("fb-test"), std::string::npos);
    EXPECT_EQ(trace.Events("fb.query").front()["path"], "/me");
}

TEST_F(FacebookLoginTest, AFailedOrCancelledSdkLoginFailsWithItsPopup) {
    // Two ways for the SDK login to end badly: an error, and an answer whose text is "cancel".
    // Both must lead to the same broadcast and the same popup.
    for (const ScriptedReply& reply : {ScriptedReply::Fail("no account"), ScriptedReply::Answer("cancel")}) {
        heard.clear();
        social->script.Script("LogInWithRead", reply);
        // Starts the pass logged out, so that the scripted LogInWithRead reply applies.
        social->loggedIn = false;
        facebook->LoginProcess(true);
        h.StepUntil([&] { return !heard.empty(); });
        EXPECT_EQ(heard, std::vector<std::string>{"fail"});
        // The popup follows the broadcast, so it is looked for some frames later.
        Frames(30);
        ASSERT_NE(popups->nowPopupData(), nullptr);
        EXPECT_EQ(popups->nowPopupData()->title, "322");
        EXPECT_EQ(popups->nowPopupData()->add_info.at("spine_ani_name"), "facebook_fail");
        popups->ClearPopupData();
        ui->HidePanel(UI_VIEW::CommonPopup);
        Frames(30);
    }
    EXPECT_FALSE(LocalData::facebookAccount());
}

// Without a network the login the player starts goes no further: its loading indicator comes
// down again (it used to stay up over the lobby).
TEST_F(FacebookLoginTest, WithoutANetworkTheLoginHidesItsLoadingIndicatorAndAsksNothing) {
    auto device = std::make_unique<engine::services::FakeDeviceInfo>();
    // Must be set before the login starts, because reachability decides whether it goes on.
    device->SetReachable(false);
    engine::services::DeviceInfo::SetCurrent(std::move(device));
    facebook->LoginProcess(false);
    Frames(5);
    // A hidden indicator proves little alone, since it would also be hidden if it had never come
    // up. The count on the next line shows that it did.
    EXPECT_FALSE(LoadingProgress::loadingShown());
    EXPECT_GE(LoadingProgress::loadingShowCount(), 1) << "it was shown first";
    EXPECT_TRUE(heard.empty()) << "no login was tried";
    // TearDown resets the account service but not the device, so the test takes its own device out
    // again.
    engine::services::DeviceInfo::SetCurrent(nullptr);
}

// In the lobby, without a network, the login and the log-out the player starts open the network
// popup (view 4) without restart or retry: its buttons leave it open and the back key closes it.
TEST_F(FacebookLoginTest, InTheLobbyWithoutANetworkLoginAndLogoutShowTheNetworkPopup) {
    auto device = std::make_unique<engine::services::FakeDeviceInfo>();
    device->SetReachable(false);
    engine::services::DeviceInfo::SetCurrent(std::move(device));
    // This test covers the lobby, where the missing network is answered with a popup the player
    // can close.
    SceneManager::GetInstance()->SetCurrentScene(SceneManager::SceneName::Lobby);
    // Gives the log-out something to lose: the flag must still be true at the end.
    LocalData::facebookAccount(true);
    for (const bool login : {true, false}) {
        SCOPED_TRACE(login ? "the login" : "the log-out");
        if (login)
            facebook->LoginProcess(false);
        else
            facebook->LogoutProcess();
        ConnectNetworkPopup* popup = nullptr;
        ASSERT_TRUE(h.StepUntil(
            [&] {
                popup = ui->GetpnlView<ConnectNetworkPopup>(UI_VIEW::ConnectNetworkPopup);
                // Three conditions before touching the popup: it exists, it is the top view, and
                // its opening animation is over. A tap or back key sent earlier could be lost.
                return popup && ui->IsTopView(UI_VIEW::ConnectNetworkPopup) && !popup->isPlayAnimation();
            },
            200));
        EXPECT_FALSE(popup->needRestart());
        EXPECT_FALSE(popup->needRetry());
        engine::ui::Input::Tap(engine::ui::Input::ScreenPositionOf(popup->btnOk->gameObject()));
        Frames(10);
        EXPECT_TRUE(ui->IsTopView(UI_VIEW::ConnectNetworkPopup)) << "its button leaves it open";
        engine::ui::Input::PressBackKey();
        Frames(30);
        // Looks through the whole view stack, not just its top, so the second pass is sure to open
        // the popup anew.
        EXPECT_FALSE(ui->IsContaineViewStack(UI_VIEW::ConnectNetworkPopup));
    }
    EXPECT_TRUE(heard.empty()) << "no login was tried";
    EXPECT_TRUE(LocalData::facebookAccount()) << "no log-out either";
    engine::services::DeviceInfo::SetCurrent(nullptr);
}

// A reply after 15 s changes nothing: the caller already had false.
TEST_F(FacebookLoginTest, ThePlayerQueryTimesOutAfterFifteenSecondsAndALateReplyIsIgnored) {
    // Replaces the scripted account with one that never answers by itself, which is the only way
    // for the query to reach its time limit.
    auto account = std::make_unique<HeldQueryAccount>();
    HeldQueryAccount* held = account.get();
    engine::services::SocialAccount::SetCurrent(std::move(account));
    Start();
    std::vector<bool> results;
    facebook->GetPlayerInfo([&](bool ok) { results.push_back(ok); });
    // 745 frames of 0.02 s are 14.9 s, just under the limit; the 10 frames below bring it to 15.1
    // s. The two checks pin the time-out between those moments.
    Frames(745);
    EXPECT_TRUE(results.empty()) << "14.9 s";
    Frames(10);
    EXPECT_EQ(results, std::vector<bool>{false});
    ASSERT_EQ(held->held.size(), 1u);
    // A good answer, yet too late. The callback must not run a second time, and the player's id
    // must stay empty, so the data is dropped as well.
    held->held[0](true, kMe);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(facebook->player().id, "");
}

TEST_F(FacebookLoginTest, AnErrorNamingFourHundredLogsOutOthersOnlyFail) {
    // The text of the error decides: one containing "400" ends the session, while another error
    // just reports false and leaves the player logged in.
    const struct {
        const char* error;
        bool logsOut;
    } cases[] = {{"(#400) bad token", true}, {"timeout", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        LocalData::facebookAccount(true);
        social->loggedIn = true;
        social->script.Script("GraphQuery", ScriptedReply::Fail(c.error));
        // Calls are counted over the whole test, so the case compares the difference: one more
        // log-out for the first row, none for the second.
        const int logOuts = social->script.Count("LogOut");
        std::vector<bool> results;
        facebook->GetPlayerInfo([&](bool ok) { results.push_back(ok); });
        h.StepUntil([&] { return !results.empty(); });
        EXPECT_EQ(results, std::vector<bool>{false});
        EXPECT_EQ(social->script.Count("LogOut") - logOuts, c.logsOut ? 1 : 0);
        EXPECT_EQ(LocalData::facebookAccount(), !c.logsOut);
    }
}

// Pages are followed on the service's host only; the player and repeats are not friends; with no
// friend at all one permission query follows the caller's callback.
TEST_F(FacebookLoginTest, FriendsComePageByPageAndNoFriendsAsksThePermissionOnce) {
    // The player is loaded first, because the friends list can leave out the player's own entry
    // only once that id is known.
    social->loggedIn = true;
    social->script.Script("GraphQuery", ScriptedReply::Answer(kMe));
    bool found = false;
    facebook->GetPlayerInfo([&](bool ok) { found = ok; });
    ASSERT_TRUE(h.StepUntil([&] { return found; }));

    // The first page holds a friend and the player; its next address is on the graph host and is
    // followed.
    const json first = {
        {"data", {{{"id", "f1"}, {"name", "One"}}, {{"id", "fb77"}, {"name", "Me"}}}},
        {"paging", {{"next", "https://graph.facebook.com/me/friends?after=2&access_token=x"}}}};
    // The second page repeats f1 under another name, and its next address points to a different
    // host. Paging must stop there.
    const json second = {{"data", {{{"id", "f2"}, {"name", "Two"}}, {{"id", "f1"}, {"name", "Again"}}}},
                         {"paging", {{"next", "https://evil.test/me/friends?after=4"}}}};
    // Queued answers are used in the order they were queued, one for each page.
    social->script.Script("GraphQuery", ScriptedReply::Answer(first.dump()));
    social->script.Script("GraphQuery", ScriptedReply::Answer(second.dump()));
    int called = 0;
    facebook->GetFriends([&] { ++called; });
    ASSERT_TRUE(h.StepUntil([&] { return called > 0; }));
    EXPECT_EQ(facebook->GetFrindIdList("fb77"), (std::vector<std::string>{"f1", "f2"}));
    // The first record of a repeated id wins: the name stays "One" and does not become "Again".
    EXPECT_EQ(facebook->GetFacebookUser("f1")->name, "One");
    // Compares addresses: asking for the player's own id gives the player record itself, not a
    // copy among the friends.
    EXPECT_EQ(facebook->GetFacebookUser("fb77"), &facebook->player());
    EXPECT_EQ(facebook->GetFacebookUser("nobody"), nullptr);
    EXPECT_EQ(NetworkConnector::facts().facebookFriendIds, (std::vector<std::string>{"f1", "f2"}));
    // Finding friends is enough to set this. The count of 3 below is one player query and two
    // pages, so no permission query was needed.
    EXPECT_TRUE(facebook->grantedUserFriendsPerm);
    EXPECT_EQ(social->script.Count("GraphQuery"), 3) << "the off-host page is not asked";

    // Cleared so that just the answer to the permission query can set it again.
    facebook->grantedUserFriendsPerm = false;
    social->script.Script("GraphQuery", ScriptedReply::Answer(R"({"data":[]})"));
    social->script.Script(
        "GraphQuery",
        ScriptedReply::Answer(R"({"data":[{"permission":"user_friends","status":"granted"}]})"));
    // At the callback the count is 4, the three before plus the empty page. The permission query
    // makes it 5 afterwards.
    facebook->GetFriends([&] {
        ++called;
        EXPECT_EQ(social->script.Count("GraphQuery"), 4) << "the permission query follows the callback";
    });
    // Steps a fixed number of frames instead of waiting for `called`, because the permission query
    // is still to come when the callback runs.
    Frames(10);
    EXPECT_EQ(called, 2);
    EXPECT_EQ(social->script.Count("GraphQuery"), 5);
    EXPECT_EQ(social->script.LastArgs("GraphQuery"),
              std::vector<std::string>{"/me/permissions/user_friends"});
    EXPECT_TRUE(facebook->grantedUserFriendsPerm);
    // The empty answer replaced the earlier list: f1 and f2 are gone.
    EXPECT_EQ(facebook->GetFriendCount(), 0);
}

TEST_F(FacebookLoginTest, LogoutShowsItsPopupThenClearsThePlayDataInTheConnectScene) {
    social->loggedIn = true;
    LocalData::facebookAccount(true);
    facebook->LogoutProcess();
    // No frame has run since the call, so the flag and the SDK log-out must both change at once,
    // before the popup shows.
    EXPECT_FALSE(LocalData::facebookAccount());
    EXPECT_EQ(social->script.Count("LogOut"), 1);
    Frames(30);
    ASSERT_NE(popups->nowPopupData(), nullptr);
    EXPECT_EQ(popups->nowPopupData()->title, "328");
    EXPECT_EQ(popups->nowPopupData()->message, "329");
    ASSERT_EQ(SceneManager::GetInstance()->currentScene(), SceneManager::SceneName::Connect);
    // No login broadcast comes here, so the helper confirms popups until none is left.
    ClosePopupsUntilTheEnd();
    EXPECT_EQ(popups->GetPopupCount(), 0);
    EXPECT_EQ(SceneManager::GetInstance()->currentScene(), SceneManager::SceneName::Connect);
}

TEST_F(FacebookLoginTest, APurchaseIsReportedWithItsProductId) {
    facebook->PurchaseLog(1.99f, "USD", "ruby_pack_01");
    const std::vector<std::string> args = social->script.LastArgs("LogPurchase");
    ASSERT_EQ(args.size(), 3u);
    // 1.99 has no exact float value and the text may carry more digits, so the first four
    // characters are compared.
    EXPECT_EQ(args[0].substr(0, 4), "1.99");
    EXPECT_EQ(args[1], "USD");
    // The parameter is passed as one "key=value" text.
    EXPECT_EQ(args[2], "ProductID=ruby_pack_01");
}

}  // namespace
