// The transport and the request layer against a canned HTTPS peer: envelopes, sequence numbers, the
// one-at-a-time queue, frame-time time-outs, error codes, injected faults and purchases.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/AppManager.h"
#include "app/ConnectNetworkPopup.h"
#include "app/MessengerEvent.h"
#include "app/SceneManager.h"
#include "core/PlayerData.h"
#include "engine/codec/Md5.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/services/FakeStoreHelper.h"
#include "engine/ui/Input.h"
#include "tests/net/NetHarness.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

namespace {

using nettest::CannedServer;
using nettest::Envelope;
using nettest::Outcome;
using nettest::Record;

// A popup text as queued (a text id) or as shown (its text).
bool IsText(const std::string& message, const std::string& textId) {
    return message == textId || message == LocalizedString::GetString(textId);
}

// Binding to port 0 lets the system pick a free port, which getsockname then reads back. The
// socket never listens and is closed before the return, so a connection to that port on the
// loopback address is refused. If bind or getsockname fails, the result is 0.
int ClosedPort() {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(addr);
    int port = 0;
    if (::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
        ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &size) == 0)
        port = ntohs(addr.sin_port);
    ::close(sock);
    return port;
}

class ServerConnectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        NetworkConnector::_alphaConnURL = server.url();
        NetworkConnector::SetGameServerUrl(server.url());
        // Each SERVER_ERROR is stored with both clocks at the moment it is raised. The time-out
        // test needs the pair to tell scaled frame time from unscaled time; the other tests use
        // the list to see that a transport failure was reported.
        Messenger::AddListener<std::string, std::string>(
            MessengerEvent::SERVER_ERROR, [this](const std::string& name, const std::string& error) {
                serverErrors.push_back({name, error, h.world().time(), h.world().unscaledTime()});
            });
        // The view manager sets the scene's views up before any request, as in the game.
        UIManager::GetInstance();
        h.world().RunFrames(1);
    }

    // The queue is returned by value, so a test holds its state at the time of the call and must
    // ask again to see later popups.
    std::vector<PopupData> Popups() { return PopupManager::GetInstance()->GetQueue(); }
    // Waits for the network popup to be the shown view, at rest, in retry mode; false when it
    // never is.
    bool AwaitRetryPopup() {
        UIManager* views = UIManager::GetInstance();
        return h.StepUntil(
            [views] {
                auto* popup = views->GetpnlView<ConnectNetworkPopup>(UI_VIEW::ConnectNetworkPopup);
                // The view can be on top while its animation is still playing, so all conditions
                // must hold in the same step. The pointer is tested before use because the view
                // may not exist yet.
                return views->IsTopView(UI_VIEW::ConnectNetworkPopup) && popup && !popup->isPlayAnimation() &&
                       popup->needRetry();
            },
            500);
    }
    // Taps the OK of the shown network popup, as the player does; whether the tap took the retry.
    bool PressRetry() {
        // Waiting first makes sure that the tap meets a popup at rest and in retry mode; a tap on
        // anything else would say nothing about the retry.
        if (!AwaitRetryPopup()) return false;
        auto* popup = UIManager::GetInstance()->GetpnlView<ConnectNetworkPopup>(UI_VIEW::ConnectNetworkPopup);
        if (!popup->btnOk) return false;
        // The tap goes to the button's place on the screen and not straight to its handler, so the
        // input path and whatever lies on top of the button take part in the test.
        engine::ui::Input::Tap(engine::ui::Input::ScreenPositionOf(popup->btnOk->gameObject()));
        h.world().RunFrames(2);  // the press, then the release
        // The popup was in retry mode before the tap, so a cleared flag means that the tap was
        // taken as the retry.
        return !popup->needRetry();
    }

    struct ServerError {
        std::string name;
        std::string error;
        float time;
        float unscaledTime;
    };

    // Members are destroyed in reverse order of declaration, so the harness, which owns the client
    // side, goes before the server its requests are sent to.
    CannedServer server;
    nettest::Harness h;
    std::vector<ServerError> serverErrors;
};

// The whole login chain on an idle queue: envelopes, uid, sequence numbers, one request at a time.
TEST_F(ServerConnectorTest, LoginChainEnvelopesAndSequence) {
    bool initComplete = false;
    Messenger::AddListener<>(MessengerEvent::ConnectInitComplete, [&] { initComplete = true; });
    // This is the only call the test makes. The four requests follow from it one after another,
    // and ConnectInitComplete marks the end of the chain.
    h.network()->ReadyConnectGameServer();
    ASSERT_TRUE(h.StepUntil([&] { return initComplete; }));

    const auto received = server.received();
    ASSERT_EQ(server.commands(),
              (std::vector<std::string>{"ToS_AUTH", "ToS_INIT", "ToS_EVENT_INFO", "ToS_GET_DECO"}));
    // Three of the four requests share one path, so the server can tell them apart only by the
    // command name in the envelope.
    const std::vector<std::string> paths{"/auth", "/game", "/game", "/game"};
    for (std::size_t i = 0; i < received.size(); ++i) {
        const auto& in = received[i];
        SCOPED_TRACE(in.cmd);
        EXPECT_EQ(in.path, paths[i]);
        EXPECT_EQ(in.contentType, "application/json;");
        // On an idle queue each request takes the next number, here 0, 1, 2 and 3 in the order of
        // sending. The fallback of -1 makes an absent number fail also for the first request.
        EXPECT_EQ(in.packet.value("pseq", -1), static_cast<int>(i));
        EXPECT_EQ(in.packet.value("s_time", -1), 0);
        if (in.cmd == "ToS_AUTH") {
            EXPECT_FALSE(in.envelope.contains("uid"));
            // The fallback "?" tells an absent token from an empty one: before a session exists
            // the key must be there with an empty text.
            EXPECT_EQ(in.packet.value("session_token", "?"), "");
        } else {
            // Once the user is known, the envelope names them by the MD5 hex of the user id and
            // not by the id itself.
            EXPECT_EQ(in.envelope.value("uid", ""), engine::codec::Md5Hex("user-42"));
            EXPECT_EQ(in.packet.value("session_token", ""), "secret-session-1");
        }
        // `data` is the Base64 of the record's JSON: every field present, unset lists as null.
        EXPECT_EQ(in.envelope.size(), in.cmd == "ToS_AUTH" ? 2u : 3u);
    }
    // The list was set, possibly to nothing, and goes out as a list; options was never set and
    // goes out as null.
    EXPECT_TRUE(received[1].packet["friend_id_list"].is_array());
    EXPECT_TRUE(received[1].packet["options"].is_null());
    EXPECT_EQ(received[3].packet.value("init", 0), 1);
    EXPECT_EQ(server.maxInFlight(), 1);
    EXPECT_EQ(h.network()->sessionToken(), "secret-session-1");
    EXPECT_TRUE(h.network()->gameInited());
    EXPECT_EQ(h.connector()->packetHeaders().size(), 1u);
}

TEST_F(ServerConnectorTest, ConnectHasNoUidAndNeitherConnectNorRegistAdvancesTheIndex) {
    std::vector<Outcome> outcomes;
    // Starting from 3 rather than 0 makes it visible whether the index was kept or was set back to
    // its start.
    h.network()->packetIndex(3);
    h.network()->SendConnect(Record(outcomes));
    // Each request is finished before the next is sent, so both start on an idle queue, the very
    // case in which other requests move the index.
    ASSERT_TRUE(h.StepUntilIdle());
    h.network()->SendGusetResiter(Record(outcomes));
    ASSERT_TRUE(h.StepUntilIdle());
    EXPECT_EQ(h.network()->packetIndex(), 3);
    const auto received = server.received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_FALSE(received[0].envelope.contains("uid"));
    EXPECT_EQ(received[0].packet.value("os", ""), "A");
    // The two requests differ in how they say that there is no user yet: the connect leaves the
    // key out, while the registration sends it with an empty value.
    EXPECT_TRUE(received[1].envelope.contains("uid"));
    EXPECT_EQ(received[1].envelope.value("uid", "?"), "");
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].name, "ToC_CONNECT");
}

// Three requests in one frame: the first carries the index and starts, the two waiting ones carry
// index + 1; the index moves again only for a request that starts on an idle queue. A request sent
// from a reply callback waits until that callback has returned.
TEST_F(ServerConnectorTest, PseqStampingAndQueueing) {
    std::vector<std::string> order;
    h.network()->packetIndex(5);
    h.network()->RubbyShopPriceRefresh([&](const std::string& name, const std::string&) {
        order.push_back("A:" + name);
        // Sent from inside a chain: queued behind, not started.
        h.network()->CheckVersion(
            [&](const std::string& n, const std::string&) { order.push_back("D:" + n); });
        // While the callback of the first request runs, the queue holds the two that were waiting
        // and the one just sent. The server has still seen one request, so the new one did not
        // overtake them or start inside the callback.
        EXPECT_EQ(h.connector()->queueCount(), 3u);
        EXPECT_EQ(server.received().size(), 1u);
    });
    h.network()->LoadMail([&](const std::string& name, const std::string&) { order.push_back("B:" + name); });
    h.network()->SendGetNoticeList(
        [&](const std::string& name, const std::string&) { order.push_back("C:" + name); });
    // The first request took 5 and moved the index to 6 as it started; the two behind it were
    // stamped with 6 and did not move it.
    EXPECT_EQ(h.network()->packetIndex(), 6);
    ASSERT_TRUE(h.StepUntilIdle());

    EXPECT_EQ(order, (std::vector<std::string>{"A:ToC_GET_PRICE", "B:ToC_LOAD_MAIL", "C:ToC_NOTICE_BOARD",
                                               "D:ToC_CHECK_VER"}));
    std::vector<int> pseqs;
    for (const auto& in : server.received())
        pseqs.push_back(in.packet.value("pseq", -1));
    // The fourth request was sent while the queue was busy, so it carries 6 like the two before
    // it. Equal numbers are therefore normal for requests that had to wait.
    EXPECT_EQ(pseqs, (std::vector<int>{5, 6, 6, 6}));
    EXPECT_EQ(server.maxInFlight(), 1);

    // Now the queue is idle again: the life tick takes the current 6, starts at once and moves the
    // index to 7.
    h.network()->SendLifeTick(nullptr);
    EXPECT_EQ(h.network()->packetIndex(), 7);
    ASSERT_TRUE(h.StepUntilIdle());
    EXPECT_EQ(server.received().back().packet.value("pseq", -1), 6);
}

// Time-outs count scaled frame time: 7 s, 8 s and 15 s by request name.
TEST_F(ServerConnectorTest, TimeOutsInFrameTime) {
    struct Case {
        const char* cmd;
        float timeScale;
        float scaledSeconds;
    };
    const Case cases[] = {{"ToS_CONNECT", 1.0f, 7.0f},
                          {"ToS_AUTH", 1.0f, 8.0f},
                          {"ToS_INIT", 1.0f, 8.0f},
                          {"ToS_GET_PRICE", 1.0f, 15.0f},
                          {"ToS_GET_PRICE", 1.5f, 15.0f}};
    // An answer with its last member set leaves the request without a reply, so only the client's
    // own time-out can end it.
    server.SetScript([](const CannedServer::Received&) { return CannedServer::Answer{200, "", true}; });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cmd) + " at time scale " + std::to_string(c.timeScale));
        EXPECT_FLOAT_EQ(ServerConnector::GetTimeOutSec(c.cmd), c.scaledSeconds);
        // The ToS_AUTH and ToS_INIT cases end with a locked queue. Without the unlock, the next
        // case would get the lock error at once and never run into its time-out.
        h.connector()->UnLockRequest();
        h.world().SetTimeScale(c.timeScale);
        serverErrors.clear();
        // The clocks run on from case to case, so each case measures from its own start.
        const float startScaled = h.world().time();
        const float startUnscaled = h.world().unscaledTime();
        // The chain reports into this vector, which lives for one case only. The chain therefore
        // has to be answered before the case ends, and the branch that waits for a retry forces
        // that answer through the lock.
        std::vector<Outcome> outcomes;
        const std::string cmd = c.cmd;
        if (cmd == "ToS_CONNECT") h.network()->SendConnect(Record(outcomes));
        if (cmd == "ToS_AUTH") h.network()->Auth(Record(outcomes));
        if (cmd == "ToS_INIT") h.network()->Init(Record(outcomes));
        if (cmd == "ToS_GET_PRICE") h.network()->RubbyShopPriceRefresh(Record(outcomes));
        ASSERT_TRUE(h.StepUntil([&] { return !serverErrors.empty(); }, 2000));
        EXPECT_EQ(serverErrors[0].name, cmd);
        EXPECT_EQ(serverErrors[0].error, "ERR.TIMEOUT");
        // The limit is counted in scaled time: at time scale 1.5 the 15 seconds are over after 15
        // / 1.5 = 10 unscaled seconds. The tolerance of 0.05 allows for the error being raised on
        // a frame and not at the exact instant.
        EXPECT_NEAR(serverErrors[0].time - startScaled, c.scaledSeconds, 0.05f);
        EXPECT_NEAR(serverErrors[0].unscaledTime - startUnscaled, c.scaledSeconds / c.timeScale, 0.05f);
        // The two login requests do not wait for a retry: their chains are answered with the
        // time-out at once. The other commands stay current until the player presses the button.
        if (cmd == "ToS_AUTH" || cmd == "ToS_INIT") {
            // Session dropped, chain answered, queue locked.
            ASSERT_EQ(outcomes.size(), 1u);
            EXPECT_EQ(outcomes[0].json.value("message", ""), "ERR.TIMEOUT");
            EXPECT_TRUE(h.connector()->isLocked());
            EXPECT_EQ(h.connector()->currentRequest(), nullptr);
        } else {
            // Awaiting the retry: the record stays current and the chain waits.
            EXPECT_TRUE(outcomes.empty());
            ASSERT_NE(h.connector()->currentRequest(), nullptr);
            EXPECT_EQ(h.connector()->currentRequest()->packetName, cmd);
            ASSERT_TRUE(AwaitRetryPopup()) << "the network popup shows in retry mode";
            // Let the next case start from an idle queue: the popup's retry on a locked queue
            // answers the record with the lock error.
            h.connector()->LockRequest();
            ASSERT_TRUE(PressRetry());
            ASSERT_EQ(outcomes.size(), 1u);
            EXPECT_EQ(outcomes[0].json.value("message", ""), "lockRequest");
        }
    }
}

// Every code of the error table gets its handling, and the chain still receives the error once.
TEST_F(ServerConnectorTest, ErrorReplyByCode) {
    // The ways an error can reach the player. Each value has its own branch in the switch below,
    // and None stands for an error that is passed to the caller without any popup.
    enum class Shown { None, Restricted, CommonInGameVersion, ServerCheck, Restart, Common };
    struct Case {
        std::string code;
        SceneManager::SceneName scene;
        bool locked;
        Shown shown;
    };
    // The two rows for 100019 differ in the scene alone: in the game the queue stays open and a
    // common popup shows, while in the lobby the queue is locked and the restart is offered. A
    // code that is not a number, or is empty, is treated like a fatal one.
    std::vector<Case> cases = {
        {"100036", SceneManager::SceneName::Lobby, false, Shown::None},
        {"100020", SceneManager::SceneName::Lobby, false, Shown::Restricted},
        {"100019", SceneManager::SceneName::InGame, false, Shown::CommonInGameVersion},
        {"100019", SceneManager::SceneName::Lobby, true, Shown::Restart},
        {"100018", SceneManager::SceneName::Lobby, false, Shown::ServerCheck},
        {"abc", SceneManager::SceneName::Lobby, true, Shown::Restart},
        {"", SceneManager::SceneName::Connect, true, Shown::Restart},
        {"200003", SceneManager::SceneName::Lobby, false, Shown::Common},
        {"200016", SceneManager::SceneName::InGame, false, Shown::Common},
    };
    // Every code below 200000 not named above locks and offers the restart.
    for (int code :
         {100000, 100001, 100002, 100003, 100004, 100005, 100006, 100007, 100008, 100009, 100010, 100011,
          100012, 100013, 100014, 100015, 100016, 100017, 100021, 100024, 100025, 100026, 100027})
        cases.push_back({std::to_string(code), SceneManager::SceneName::Lobby, true, Shown::Restart});
    // Codes from 200000 on leave the queue open. 200016 occurs above in the game scene and here in
    // the lobby, with the same outcome. With these 17 rows, the 23 of the loop before and the 9
    // fixed ones, 49 cases run.
    for (int code = 200000; code <= 200016; ++code)
        cases.push_back({std::to_string(code), SceneManager::SceneName::Lobby, false, Shown::Common});

    for (const Case& c : cases) {
        SCOPED_TRACE("code '" + c.code + "'");
        // Many cases leave the queue locked, and a request on a locked queue is answered without
        // reaching the server, so the code under test would never arrive.
        h.connector()->UnLockRequest();
        // Popups left by the case before would spoil the counts checked below.
        PopupManager::GetInstance()->ClearQueue();
        SceneManager::GetInstance()->SetCurrentScene(c.scene);
        // The script holds a reference to the current case. That works because each case waits for
        // its request to finish and the next one installs a script of its own.
        server.SetScript([&c](const CannedServer::Received& in) {
            return CannedServer::Answer{200, Envelope("ToC_ERROR", {{"cmd", in.cmd}, {"code", c.code}}),
                                        false};
        });
        std::vector<Outcome> outcomes;
        h.network()->RubbyShopPriceRefresh(Record(outcomes));
        ASSERT_TRUE(h.StepUntilIdle());
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].name, "ToC_ERROR");
        EXPECT_EQ(outcomes[0].json.value("code", "?"), c.code);
        // The lock is checked along with the popup, since the two vary separately: 100018 shows a
        // notice but leaves the queue open, while 100006 locks it.
        EXPECT_EQ(h.connector()->isLocked(), c.locked);
        const auto popups = Popups();
        switch (c.shown) {
            case Shown::None:
                EXPECT_TRUE(popups.empty());
                break;
            case Shown::Restricted:
                EXPECT_TRUE(popups.empty()) << "shown directly, not through the queue";
                EXPECT_TRUE(UIManager::GetInstance()->IsContaineViewStack(UI_VIEW::RestrictedPopup));
                break;
            case Shown::CommonInGameVersion:
                ASSERT_EQ(popups.size(), 1u);
                EXPECT_EQ(popups[0].type, "COMMON");
                EXPECT_TRUE(IsText(popups[0].message, "334")) << popups[0].message;
                break;
            case Shown::ServerCheck:
                ASSERT_EQ(popups.size(), 1u);
                EXPECT_EQ(popups[0].type, "COMMON");
                EXPECT_EQ(popups[0].buttonType, "CONFIRM");
                EXPECT_TRUE(popups[0].isOrangeDecoNoUse);
                EXPECT_TRUE(IsText(popups[0].message, "100018")) << popups[0].message;
                EXPECT_TRUE(popups[0].onActionEvent) << "closing it restarts the game";
                break;
            case Shown::Restart: {
                ASSERT_EQ(popups.size(), 1u);
                EXPECT_EQ(popups[0].type, "TEXT");
                // A code without a text of its own falls back to the text of 100021, so the
                // expected id follows the string table instead of being fixed per case.
                const std::string textId = LocalizedString::ExistString(c.code) ? c.code : "100021";
                EXPECT_TRUE(IsText(popups[0].message, textId)) << popups[0].message;
                break;
            }
            case Shown::Common:
                ASSERT_EQ(popups.size(), 1u);
                EXPECT_EQ(popups[0].type, "COMMON");
                EXPECT_EQ(popups[0].buttonType, "NONE");
                EXPECT_TRUE(
                    IsText(popups[0].message, LocalizedString::ExistString(c.code) ? c.code : "100021"));
                break;
        }
    }
}

// A lock from an error reply answers the waiting requests first, then the failed one; while locked,
// a new request is answered at once; after the unlock the queue runs again.
TEST_F(ServerConnectorTest, LockAnswersWaitingRequestsAndUnlockResumes) {
    server.SetScript([](const CannedServer::Received& in) {
        if (in.cmd == "ToS_GET_PRICE")
            return CannedServer::Answer{200, Envelope("ToC_ERROR", {{"cmd", in.cmd}, {"code", "100006"}}),
                                        false};
        return CannedServer::Default(in);
    });
    std::vector<std::string> order;
    // The tag is copied into the callback because the parameter is gone once note returns, while
    // the callback runs later. The list is held by reference, so all callbacks write to the same
    // one in the order they are called.
    auto note = [&order](std::string tag) {
        return [&order, tag](const std::string& name, const std::string& json) {
            order.push_back(tag + ":" + name + ":" + nlohmann::json::parse(json).value("message", ""));
        };
    };
    h.network()->RubbyShopPriceRefresh(note("A"));
    h.network()->LoadMail(note("B"));
    ASSERT_TRUE(h.StepUntilIdle());
    // The mail was sent second but is answered first. Its message is "lockRequest", made by the
    // client, whereas the failed request gets the server's own error, which carries no message.
    EXPECT_EQ(order, (std::vector<std::string>{"B:ToC_ERROR:lockRequest", "A:ToC_ERROR:"}));
    EXPECT_TRUE(h.connector()->isLocked());

    order.clear();
    h.network()->LoadMail(note("C"));
    // No frame is run between the call and this check, so the callback has run inside LoadMail
    // itself. A caller must be ready for its callback before the call returns.
    EXPECT_EQ(order, (std::vector<std::string>{"C:ToC_ERROR:lockRequest"})) << "answered at once";

    h.connector()->UnLockRequest();
    h.network()->LoadMail(note("D"));
    ASSERT_TRUE(h.StepUntilIdle());
    EXPECT_EQ(order.back(), "D:ToC_LOAD_MAIL:");
    // Four requests were made and two arrived: the waiting one and the one sent under the lock
    // were answered on the client and are not sent later.
    EXPECT_EQ(server.commands(), (std::vector<std::string>{"ToS_GET_PRICE", "ToS_LOAD_MAIL"}));
}

// Injected faults: nothing crashes, the queue goes on, each callback gets its one outcome.
TEST_F(ServerConnectorTest, FaultsReachEachCallbackOnce) {
    struct Case {
        std::string name;
        CannedServer::Answer answer;
        bool refused;  // the connection is refused
        bool transportFailure;
    };
    // The last row is no transport failure: its envelope is valid, so the reply goes to the caller
    // under the name it came with. The four before it, an error status and unreadable bodies among
    // them, are all treated as a failed connection.
    const std::vector<Case> cases = {
        {"refused connection", {}, true, true},
        {"malformed body", {200, "this is no envelope", false}, false, true},
        {"bad Base64", {200, R"({"cmd":"ToC_GET_PRICE","data":"%%%"})", false}, false, true},
        {"HTTP 500", {500, Envelope("ToC_GET_PRICE", nlohmann::json::object()), false}, false, true},
        {"reply named otherwise",
         {200, Envelope("ToC_SOMETHING", nlohmann::json::object()), false},
         false,
         false},
    };
    const std::string goodUrl = server.url();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupManager::GetInstance()->ClearQueue();
        serverErrors.clear();
        // The script reads this flag at each request, so the same script first fails and, once the
        // flag is cleared, answers the retry normally.
        bool faulty = true;
        server.SetScript(
            [&](const CannedServer::Received& in) { return faulty ? c.answer : CannedServer::Default(in); });
        NetworkConnector::SetGameServerUrl(c.refused ? "https://127.0.0.1:" + std::to_string(ClosedPort())
                                                     : goodUrl);

        const std::size_t sentBefore = server.received().size();
        std::vector<Outcome> first;
        std::vector<Outcome> second;
        h.network()->RubbyShopPriceRefresh(Record(first));
        // A request keeps the address that was set when it was made. Setting the good one back
        // here leaves the first request on the closed port and lets the mail go to the real
        // server.
        NetworkConnector::SetGameServerUrl(goodUrl);
        h.network()->LoadMail(Record(second));
        if (c.transportFailure) {
            ASSERT_TRUE(h.StepUntil([&] { return !serverErrors.empty(); }));
            EXPECT_EQ(serverErrors[0].name, "ToS_GET_PRICE");
            EXPECT_FALSE(serverErrors[0].error.empty());
            // A few more frames give a late or doubled callback the chance to show up before both
            // lists are checked to be empty.
            h.world().RunFrames(5);
            EXPECT_TRUE(first.empty());
            EXPECT_TRUE(second.empty()) << "the waiting request starts only after the retry";
            faulty = false;
            // The retry is sent to the address of the record, which was the refused one.
            if (c.refused) {
                ASSERT_TRUE(PressRetry());
                // The retry went to the closed port again, so a second error must come in before
                // the popup can be used once more.
                ASSERT_TRUE(h.StepUntil([&] { return serverErrors.size() == 2; }));
                // The popup of the second failure retries on a locked queue: the lock error.
                h.connector()->LockRequest();
                ASSERT_TRUE(PressRetry());
                h.connector()->UnLockRequest();
                ASSERT_EQ(first.size(), 1u);
                EXPECT_EQ(first[0].json.value("message", ""), "lockRequest");
            } else {
                // The press hides the popup; a second retry while the first is on its way sends
                // nothing more.
                ASSERT_TRUE(PressRetry());
                EXPECT_FALSE(UIManager::GetInstance()->IsTopView(UI_VIEW::ConnectNetworkPopup));
                // A second call straight after the press must have no effect; the count of
                // requests at the end of the case would show one too many if it were sent.
                h.connector()->RetryRequest();
                ASSERT_TRUE(h.StepUntil([&] { return !first.empty(); }));
                EXPECT_EQ(first[0].name, "ToC_GET_PRICE");
            }
        } else {
            ASSERT_TRUE(h.StepUntil([&] { return !first.empty(); }));
            // A reply with an unexpected name still ends the request, so the caller has to look at
            // the name before it uses the data.
            EXPECT_EQ(first[0].name, "ToC_SOMETHING");
            faulty = false;
        }
        ASSERT_TRUE(h.StepUntilIdle());
        h.world().RunFrames(3);
        // Checked again after extra frames, since the rule is exactly one answer for each request,
        // whatever the fault was.
        EXPECT_EQ(first.size(), 1u);
        ASSERT_EQ(second.size(), 1u);
        // The mail is answered once in each case, but with a refused connection the queue was
        // locked while it waited, so its reply name and the number of requests at the server are
        // not compared.
        if (!c.refused) {
            EXPECT_EQ(second[0].name, "ToC_LOAD_MAIL");
            EXPECT_EQ(server.received().size() - sentBefore, c.transportFailure ? 3u : 2u)
                << "the first try, one retry, then the mail";
        }
    }
}

// Tokens go over TLS only: a request to a plain, host-less or other-scheme address is refused before
// a byte is sent, and the network popup's detail line says so; a certificate that does not verify is
// named there too, not only as a network error.
TEST_F(ServerConnectorTest, InsecureAddressesAreRefusedAndCertificateFailuresNamed) {
    const std::string port = std::to_string(server.port());
    struct Case {
        std::string name;
        std::string url;
        bool otherCa;  // the client trusts another certificate
        std::string detailPart;
    };
    const std::vector<Case> cases = {
        {"plain http", "http://127.0.0.1:" + port, false, "not a secure https address"},
        {"no host", "https://:" + port, false, "not a secure https address"},
        {"no address", "", false, "not a secure https address"},
        {"other scheme", "ftp://127.0.0.1:" + port, false, "not a secure https address"},
        {"certificate", server.url(), true, "Certificate error"},
    };
    // A second certificate, made in a folder of its own, takes the place of the trusted one in the
    // last case. The server keeps using its own, so the client cannot verify it and the connection
    // fails although the address is a proper one.
    testsupport::TempFolder otherCa("net-other-ca");
    ASSERT_EQ(std::system(("\"" + std::string(NET_TEST_DATA_DIR) + "/../../../scripts/make-cert\" \"" +
                           otherCa.Path().string() + "\"")
                              .c_str()),
              0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupManager::GetInstance()->ClearQueue();
        serverErrors.clear();
        // Set anew for each case, so that the address cases run with the matching certificate and
        // can fail through the address alone.
        h.http().SetCaFile(c.otherCa ? (otherCa.Path() / "server.crt").string() : nettest::CertFile());
        NetworkConnector::SetGameServerUrl(c.url);
        const std::size_t sentBefore = server.received().size();
        std::vector<Outcome> outcome;
        h.network()->RubbyShopPriceRefresh(Record(outcome));
        ASSERT_TRUE(h.StepUntil([&] { return !serverErrors.empty(); }));
        // This holds for the certificate case too: the TLS handshake fails before the request is
        // sent, so no token leaves the client.
        EXPECT_EQ(server.received().size(), sentBefore) << "nothing reached the server";
        // The prefix marks addresses refused before any connection is tried. A certificate is
        // judged only during the connection, so that case is recognised by its detail text
        // instead.
        if (!c.otherCa) {
            EXPECT_TRUE(serverErrors[0].error.starts_with(ServerConnector::kRefusedAddressError))
                << serverErrors[0].error;
        }
        ASSERT_TRUE(AwaitRetryPopup());
        auto* popup = UIManager::GetInstance()->GetpnlView<ConnectNetworkPopup>(UI_VIEW::ConnectNetworkPopup);
        EXPECT_NE(popup->detail().find(c.detailPart), std::string::npos) << popup->detail();
        ASSERT_TRUE(popup->lblDetail);
        // A detail text that is set but sits under a hidden parent would not reach the player, so
        // the label must be active along with all its parents.
        EXPECT_TRUE(popup->lblDetail->gameObject()->activeInHierarchy());
        // The retry on a locked queue ends the request with the lock error.
        h.connector()->LockRequest();
        ASSERT_TRUE(PressRetry());
        h.connector()->UnLockRequest();
        ASSERT_TRUE(h.StepUntilIdle());
        EXPECT_EQ(outcome.size(), 1u);
    }
    h.http().SetCaFile(nettest::CertFile());
    NetworkConnector::SetGameServerUrl(server.url());
}

// A failed ToS_AUTH drops the session, answers its chain with the transport error and locks the queue.
TEST_F(ServerConnectorTest, AuthTransportFailureLocksAndDropsTheSession) {
    // The status is 200 and only the body is unreadable, which is enough to count as a transport
    // failure.
    server.SetScript([](const CannedServer::Received&) {
        return CannedServer::Answer{200, "garbage", false};
    });
    h.network()->ReadyConnectGameServer();
    ASSERT_TRUE(h.StepUntil([&] { return !serverErrors.empty(); }));
    // Two further frames give the client the chance to send the login again, which it must not do;
    // the count of commands below would show it.
    h.world().RunFrames(2);
    EXPECT_EQ(serverErrors[0].name, "ToS_AUTH");
    EXPECT_TRUE(h.connector()->isLocked());
    EXPECT_FALSE(h.network()->readyConnectGameServer());
    EXPECT_FALSE(h.network()->isAuthConnecting());
    EXPECT_TRUE(h.network()->sessionToken().empty());
    EXPECT_EQ(server.commands().size(), 1u) << "the disarmed pump does not retry by itself";
}

// A life tick that fails is dropped without popup or callback, and the queue goes on.
TEST_F(ServerConnectorTest, FailedLifeTickIsDroppedQuietly) {
    server.SetScript([](const CannedServer::Received& in) {
        // Only the life tick is left without a reply. The mail behind it gets the normal answer,
        // so its arrival shows that the queue has moved on.
        if (in.cmd == "ToS_LIFE_TICK") return CannedServer::Answer{200, "", true};
        return CannedServer::Default(in);
    });
    std::vector<Outcome> tick;
    std::vector<Outcome> next;
    h.network()->SendLifeTick(Record(tick));
    h.network()->LoadMail(Record(next));
    ASSERT_TRUE(h.StepUntil([&] { return !next.empty(); }, 1000));
    // The mail could not start before the tick had used up its full 15 seconds, so the clock
    // proves that it waited for the time-out and was not sent alongside.
    EXPECT_GE(h.world().time(), 15.0f);
    EXPECT_TRUE(tick.empty());
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(next[0].name, "ToC_LOAD_MAIL");
}

// A store purchase is consumed only after the server's verdict on it.
TEST_F(ServerConnectorTest, PurchaseConsumedOnlyAfterPaymentVerdict) {
    struct Case {
        std::string name;
        std::string reply;  // empty: the queue is locked, so the transport answers
        nlohmann::json json;
        bool consumed;
    };
    // A reply of type ToC_PAYMENT settles the purchase even when its result is FAIL. Among the
    // errors the code decides: 100008 and 200003 settle it, while 100017, 200002 and the client's
    // lock error leave it pending in the store.
    const std::vector<Case> cases = {
        {"granted", "ToC_PAYMENT", {{"result", "SUCCESS"}, {"product_code", "RUBY01"}}, true},
        {"refused receipt", "ToC_PAYMENT", {{"result", "FAIL"}}, true},
        {"server fault", "ToC_ERROR", {{"code", "100017"}}, false},
        {"game-action fault", "ToC_ERROR", {{"code", "200002"}}, false},
        // Definitive refusals of the payment: settled (kept aside, told, consumed).
        {"payment error", "ToC_ERROR", {{"code", "100008"}}, true},
        {"unknown product", "ToC_ERROR", {{"code", "200003"}}, true},
        {"queue locked", "", {}, false},
    };
    // The store is up: the payment reply consumes through the app service object.
    AppManager::GetInstance()->successPaymentPlugins = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = std::make_unique<engine::services::FakeStoreHelper>();
        // The pointer is taken before the ownership moves to StoreHelper. It is good only while
        // this store is the current one, so it is not used after the case that made it.
        engine::services::FakeStoreHelper* fake = store.get();
        fake->AddPurchase({"ruby_pack_1", R"({"productId":"ruby_pack_1"})", "sig"});
        PopupManager::GetInstance()->ClearQueue();
        engine::services::StoreHelper::SetCurrent(std::move(store));
        PaymentData payment;
        payment.store_id = "ruby_pack_1";
        payment.gameServerProductCode = "RUBY01";
        payment.signedData = R"({"productId":"ruby_pack_1"})";
        payment.signature = "sig";
        // SendPayment takes no payment as an argument: it works from this shared record, which
        // therefore has to be filled before the call and again for each case.
        LocalData::currPaymentData = payment;
        // The case with 100017 locks the queue, as codes below 200000 commonly do, so each case
        // unlocks it first and only the case without a reply name locks it again.
        h.connector()->UnLockRequest();
        if (c.reply.empty()) h.connector()->LockRequest();
        server.SetScript([&c](const CannedServer::Received&) {
            return CannedServer::Answer{200, Envelope(c.reply, c.json), false};
        });
        std::vector<Outcome> outcomes;
        h.network()->SendPayment(Record(outcomes));
        ASSERT_TRUE(h.StepUntilIdle());
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(fake->PendingPurchases().empty(), c.consumed);
        // The pending list alone would not show a purchase consumed twice, hence the count of
        // exactly one.
        EXPECT_EQ(fake->consumed().size(), c.consumed ? 1u : 0u);
    }
    const auto received = server.received();
    ASSERT_FALSE(received.empty());
    // The first request belongs to the "granted" case. Its product code is the one of the game
    // server, RUBY01, and not the store's id ruby_pack_1.
    EXPECT_EQ(received[0].packet.value("product_code", ""), "RUBY01");
    EXPECT_EQ(received[0].packet.value("signature", ""), "sig");
    // The store and the payment are shared by the whole process, so they are taken down here and
    // do not reach into the next test.
    engine::services::StoreHelper::SetCurrent(nullptr);
    LocalData::currPaymentData.reset();
}

// Each finish report's reply checks the achievements once (an error reply does not).
TEST_F(ServerConnectorTest, FinishRepliesCheckTheAchievements) {
    AppManager* app = AppManager::GetInstance();
    app->InitAchievementManager();
    int orangeAtCheck = -1;
    server.SetScript([](const CannedServer::Received& in) {
        if (in.cmd != "ToS_FINISH_GAME") return CannedServer::Default(in);
        return CannedServer::Answer{200, Envelope("ToC_FINISH_GAME", {{"orange", 42}}), false};
    });
    std::vector<Outcome> outcomes;
    // The value is taken inside the callback because the order matters, not the final state. It
    // becomes the orange count only if the check has run exactly once by then; otherwise it stays
    // at -1, which cannot be mistaken for the 42 of the reply.
    h.network()->SendFinishGame("", 101, 1000, 2, {}, [&](const std::string&, const std::string&) {
        orangeAtCheck = app->achieveMentManager->checkCount() == 1 ? LocalData::playerData->orange() : -1;
    });
    ASSERT_TRUE(h.StepUntilIdle());
    EXPECT_EQ(app->achieveMentManager->checkCount(), 1);
    EXPECT_EQ(orangeAtCheck, 42) << "the reply is applied after the check";
    // The stars come from the report that was sent, the 2 passed to SendFinishGame, as the reply
    // carries only the orange count.
    EXPECT_EQ(app->achieveMentManager->lastProgress().stars, 2);

    server.SetScript([](const CannedServer::Received&) {
        return CannedServer::Answer{200, Envelope("ToC_ERROR", {{"code", "200003"}}), false};
    });
    h.network()->SendFinishGame("", 101, 1000, 2, {}, Record(outcomes));
    ASSERT_TRUE(h.StepUntilIdle());
    // The count still stands at 1 from the first report, so the error reply to the second one
    // added no check.
    EXPECT_EQ(app->achieveMentManager->checkCount(), 1);
}

// Chain orders seen from outside: the buy reply reaches the caller while the pending purchase is
// still set; the rankings skip the common handler; the transfer carries the guest session.
TEST_F(ServerConnectorTest, ChainOrders) {
    server.SetScript([](const CannedServer::Received& in) {
        // Cutting the first four characters turns "ToS_BUY_ITEM" into "BUY_ITEM", so each request
        // gets the reply of its own name.
        const std::string reply = "ToC_" + in.cmd.substr(4);
        // The ruby count of 77 serves as a marker: a reply that goes through the common handler
        // leaves this number in the player data.
        nlohmann::json json{{"ruby", {{"ruby", 77}, {"free", 0}}}};
        if (reply == "ToC_BUY_ITEM") json["buy_flag"] = 1;
        if (reply == "ToC_AUTH") json = {{"session_token", "guest-session"}, {"user_id", "g1"}};
        return CannedServer::Answer{200, Envelope(reply, json), false};
    });
    bool sawPending = false;
    // Whether the purchase is still pending is noted inside the callback, since it is cleared by
    // the time the queue is idle. A caller can thus still read what was bought while it handles
    // the reply, but not later.
    h.network()->SendBuyItem("10", "RUBY", "LIFE_01_FULL", 1, [&](const std::string&, const std::string&) {
        sawPending = LocalData::currBuyData.has_value();
    });
    ASSERT_TRUE(h.StepUntilIdle());
    EXPECT_TRUE(sawPending);
    EXPECT_FALSE(LocalData::currBuyData.has_value());
    EXPECT_EQ(LocalData::playerData->rubyAmount(), 77);

    // The 5 differs from the 77 that the ranking replies carry, so a reply passed through the
    // common handler would be seen at once.
    LocalData::playerData->rubyAmount(5);
    h.network()->GetUserRanking("G", nullptr);
    h.network()->GetStarLeagueRanking(nullptr);
    ASSERT_TRUE(h.StepUntilIdle());
    EXPECT_EQ(LocalData::playerData->rubyAmount(), 5) << "rankings skip the common handler";

    // The guest's token is set by hand to stand for a guest session. The transfer must send this
    // token with the new user id in user_id and the guest's id beside it.
    h.network()->sessionToken("guest-session");
    h.network()->Transfer("fb-1", "g1", nullptr);
    ASSERT_TRUE(h.StepUntilIdle());
    const auto transfer = server.received().back();
    EXPECT_EQ(transfer.cmd, "ToS_TRANSFER");
    EXPECT_EQ(transfer.path, "/transfer");
    EXPECT_EQ(transfer.packet.value("session_token", ""), "guest-session");
    EXPECT_EQ(transfer.packet.value("guest_id", ""), "g1");
    EXPECT_EQ(transfer.packet.value("user_id", ""), "fb-1");
}

// Tokens never reach the trace or the log, even at debug level.
TEST_F(ServerConnectorTest, TokensStayOutOfTraceAndLog) {
    std::vector<std::string> lines;
    const engine::LogLevel oldLevel = engine::Log::Level();
    // The lowest level in use here makes the log as talkative as the test needs: the request
    // bodies are written to it, and those are where the tokens would appear.
    engine::Log::SetLevel(engine::LogLevel::Debug);
    // The sink keeps a reference to the local list, so it has to be removed before the test
    // returns.
    engine::Log::SetSink([&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    engine::Trace::CaptureForTests(true);

    ASSERT_TRUE(PlayerData::SetGuestAccessToken("guest-access-secret"));
    NetworkConnector::facts().deviceToken = "push-secret";
    bool initComplete = false;
    Messenger::AddListener<>(MessengerEvent::ConnectInitComplete, [&] { initComplete = true; });
    h.network()->ReadyConnectGameServer();
    ASSERT_TRUE(h.StepUntil([&] { return initComplete; }));
    // Events may still be waiting to be written, so they are flushed before the captured ones are
    // taken; otherwise the search below could miss some.
    engine::Trace::Flush();
    const auto events = engine::Trace::TakeCaptured();
    engine::Trace::CaptureForTests(false);
    engine::Log::SetSink({});
    engine::Log::SetLevel(oldLevel);

    // The token did go to the server, so its absence from the trace and the log comes from masking
    // and not from the token being unused.
    EXPECT_EQ(server.received()[0].packet.value("access_token", ""), "guest-access-secret");
    std::vector<std::string> requests;
    for (const auto& event : events) {
        const std::string text = event.dump();
        for (const char* secret : {"guest-access-secret", "secret-session-1", "push-secret"})
            EXPECT_EQ(text.find(secret), std::string::npos) << text;
        if (event.value("ev", "") == "net.request") requests.push_back(event.value("cmd", ""));
    }
    // The trace must hold the four requests by name. This guards against an empty capture, in
    // which no secret could be found either.
    EXPECT_EQ(requests, (std::vector<std::string>{"ToS_AUTH", "ToS_INIT", "ToS_EVENT_INFO", "ToS_GET_DECO"}));
    bool loggedBodies = false;
    for (const std::string& line : lines) {
        for (const char* secret : {"guest-access-secret", "secret-session-1", "push-secret"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        // The masked form "***" must turn up at least once: it proves that the bodies were logged
        // with the token replaced, and not that nothing was logged at all.
        loggedBodies = loggedBodies || line.find("\"session_token\":\"***\"") != std::string::npos;
    }
    EXPECT_TRUE(loggedBodies);
}

}  // namespace
