// The login chain against the development server, headless through the frame loop, with and
// without injected faults.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MessengerEvent.h"
#include "core/PlayerData.h"
#include "tests/net/NetHarness.h"
#include "tests/support/DevServer.h"
#include "ui/PopupManager.h"

namespace {

class LoginChainTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<testsupport::DevServerProcess>(); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override {
        ASSERT_TRUE(server->Reset());
        NetworkConnector::_alphaConnURL = server->baseUrl();
        Messenger::AddListener<>(MessengerEvent::ConnectInitComplete, [this] { ++initComplete; });
        Messenger::AddListener<std::string, std::string>(
            MessengerEvent::SERVER_ERROR,
            [this](const std::string& name, const std::string&) { serverErrors.push_back(name); });
        ServerConnector::SetObserver(
            [this](const std::string& request, const std::string& reply, const std::string&) {
                exchanges.push_back(request + ">" + reply);
            });
    }

    // The start-up steps before the pump: the game-server address, connect, a guest when none is
    // stored, then the pump armed.
    void StartLogin() {
        h.network()->SendGetUrl([this](const std::string& name, const std::string& json) {
            ToC_GETURL reply;
            ASSERT_EQ(name, "ToC_GETURL");
            ASSERT_TRUE(ParseReply(json, reply));
            NetworkConnector::SetGameServerUrl(reply.server_url);
            h.network()->SendConnect([this](const std::string& n, const std::string&) {
                ASSERT_EQ(n, "ToC_CONNECT");
                if (!PlayerData::GetGuestID().empty()) {
                    h.network()->ReadyConnectGameServer();
                    return;
                }
                h.network()->SendGusetResiter([this](const std::string& r, const std::string& regist) {
                    ToC_REGIST account;
                    ASSERT_EQ(r, "ToC_REGIST");
                    ASSERT_TRUE(ParseReply(regist, account));
                    PlayerData::SetGuestID(account.user_id);
                    ASSERT_TRUE(PlayerData::SetGuestAccessToken(account.access_token));
                    h.network()->ReadyConnectGameServer();
                });
            });
        });
    }

    // The network popup's retry (the popup itself is covered by the transport tests).
    bool PressRetry() {
        if (h.connector()->currentRequest() == nullptr) return false;
        h.connector()->RetryRequest();
        return true;
    }

    static inline std::unique_ptr<testsupport::DevServerProcess> server;
    nettest::Harness h;
    int initComplete = 0;
    std::vector<std::string> serverErrors;
    std::vector<std::string> exchanges;
};

TEST_F(LoginChainTest, GuestLoginRunsTheWholeChainInOrder) {
    StartLogin();
    ASSERT_TRUE(h.StepUntil([&] { return initComplete > 0; })) << testing::PrintToString(exchanges);
    EXPECT_EQ(exchanges,
              (std::vector<std::string>{"ToS_GETURL>ToC_GETURL", "ToS_CONNECT>ToC_CONNECT",
                                        "ToS_REGIST>ToC_REGIST", "ToS_AUTH>ToC_AUTH", "ToS_INIT>ToC_INIT",
                                        "ToS_EVENT_INFO>ToC_EVENT_INFO", "ToS_GET_DECO>ToC_GET_DECO"}));
    EXPECT_EQ(initComplete, 1);
    EXPECT_TRUE(serverErrors.empty());
    EXPECT_TRUE(h.network()->gameInited());
    EXPECT_FALSE(h.network()->sessionToken().empty());
    EXPECT_EQ(LocalData::playerData->userId(), PlayerData::GetGuestID());
    EXPECT_EQ(h.network()->packetIndex(), 4);

    // With the guest stored, a second login goes without registration.
    exchanges.clear();
    initComplete = 0;
    h.network()->DisConnectGameServer();
    StartLogin();
    ASSERT_TRUE(h.StepUntil([&] { return initComplete > 0; })) << testing::PrintToString(exchanges);
    EXPECT_EQ(exchanges.size(), 6u);
    EXPECT_EQ(std::count(exchanges.begin(), exchanges.end(), "ToS_REGIST>ToC_REGIST"), 0);
}

TEST_F(LoginChainTest, InjectedFaults) {
    enum class End { Complete, CompleteAfterRetry, Locked, Stopped };
    struct Case {
        std::string cmd;
        std::string action;
        std::string code;
        int delayMs;
        End end;
    };
    const std::vector<Case> cases = {
        {"ToS_EVENT_INFO", "drop", "", 0, End::CompleteAfterRetry},
        {"ToS_GET_DECO", "malformed", "", 0, End::CompleteAfterRetry},
        {"ToS_INIT", "error", "100006", 0, End::Locked},
        {"ToS_AUTH", "drop", "", 0, End::Locked},
        {"ToS_GET_DECO", "error", "200000", 0, End::Complete},
        {"ToS_INIT", "rename", "ToC_FOO", 0, End::Stopped},
        // Longer than the 7 s time-out in frame time; the retries wait for the busy server.
        {"ToS_CONNECT", "delay", "", 1500, End::CompleteAfterRetry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmd + " " + c.action);
        ASSERT_TRUE(server->Reset());
        // The HTTP client may send a request once more on a fresh connection when a reused one
        // dies before any reply, so a drop is set for two tries.
        ASSERT_TRUE(server->SetFault(c.cmd, c.action, c.code, c.delayMs, c.action == "drop" ? 2 : 1));
        h.connector()->UnLockRequest();
        h.network()->DisConnectGameServer();
        PopupManager::GetInstance()->ClearQueue();
        exchanges.clear();
        serverErrors.clear();
        initComplete = 0;

        StartLogin();
        switch (c.end) {
            case End::Complete:
                ASSERT_TRUE(h.StepUntil([&] { return initComplete > 0; }))
                    << testing::PrintToString(exchanges);
                EXPECT_TRUE(serverErrors.empty());
                break;
            case End::CompleteAfterRetry:
                ASSERT_TRUE(h.StepUntil([&] { return !serverErrors.empty(); }, 1000))
                    << testing::PrintToString(exchanges);
                EXPECT_EQ(serverErrors[0], c.cmd);
                EXPECT_EQ(initComplete, 0);
                ASSERT_TRUE(PressRetry());
                ASSERT_TRUE(h.StepUntil(
                    [&] {
                        // Retry again whenever the retried request failed too.
                        const ServerConnector::RequestInfo* current = h.connector()->currentRequest();
                        if (current && !current->sending) PressRetry();
                        return initComplete > 0;
                    },
                    20000))
                    << testing::PrintToString(exchanges);
                break;
            case End::Locked:
                ASSERT_TRUE(h.StepUntil([&] { return h.connector()->isLocked(); }, 1000))
                    << testing::PrintToString(exchanges) << testing::PrintToString(serverErrors);
                h.world().RunFrames(10);
                EXPECT_EQ(initComplete, 0);
                EXPECT_TRUE(h.network()->sessionToken().empty() || !h.network()->gameInited());
                break;
            case End::Stopped:
                ASSERT_TRUE(h.StepUntil(
                    [&] { return !exchanges.empty() && exchanges.back() == c.cmd + ">" + c.code; }));
                h.world().RunFrames(10);
                EXPECT_EQ(initComplete, 0);
                EXPECT_FALSE(h.network()->gameInited());
                break;
        }
        h.StepUntilIdle();
        h.world().RunFrames(5);
        EXPECT_LE(initComplete, 1);
        // Each request reached its chain once: no request name is answered twice in a row.
        for (std::size_t i = 1; i < exchanges.size(); ++i)
            EXPECT_NE(exchanges[i], exchanges[i - 1]);
    }
}

}  // namespace
