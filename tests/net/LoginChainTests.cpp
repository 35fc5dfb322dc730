// The login chain against the development server, headless through the frame loop, with and
// without injected faults.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MessengerEvent.h"
#include "core/PlayerData.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Files.h"
#include "engine/io/PreferenceStore.h"
#include "net/GuestLogin.h"
#include "tests/net/NetHarness.h"
#include "tests/support/DevServer.h"
#include "ui/PopupManager.h"

namespace {

class LoginChainTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<testsupport::DevServerProcess>(); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override {
        // The server answers every request: each frame waits for its replies, so none of the
        // chain's time-outs fires however slowly a loaded machine answers. Only a case that waits
        // for a time-out on purpose paces its frames to the wall clock.
        h.AwaitReplies(true);
        h.PaceToWallClock(true);
        ASSERT_TRUE(server->Reset());
        NetworkConnector::_alphaConnURL = server->baseUrl();
        Messenger::AddListener<>(MessengerEvent::ConnectInitComplete, [this] {
            ++initComplete;
            if (login) login->Complete();
        });
        Messenger::AddListener<std::string, std::string>(
            MessengerEvent::SERVER_ERROR,
            [this](const std::string& name, const std::string&) { serverErrors.push_back(name); });
        ServerConnector::SetObserver(
            [this](const std::string& request, const std::string& reply, const std::string& json) {
                exchanges.push_back(request + ">" + reply);
                ToC_ERROR error;
                if (login && reply == ToC_ERROR::kName && ParseReply(json, error))
                    login->ErrorReply(request, error.code, error.message);
            });
    }

    // The start-up steps before the pump, as the game runs them.
    void StartLogin() {
        if (!login) login = std::make_unique<GuestLogin>();
        login->Start();
    }

    // The next start of the game: the stores read their files again, no session is left.
    void Restart() {
        ASSERT_TRUE(engine::io::PreferenceStore::Save());
        engine::io::PreferenceStore::ResetForTests();
        engine::io::CredentialStore::ResetForTests();
        h.connector()->UnLockRequest();
        h.network()->DisConnectGameServer();
        exchanges.clear();
        initComplete = 0;
    }

    // Logs in to the end of the chain; the guest's id.
    std::string LogInToTheEnd() {
        StartLogin();
        EXPECT_TRUE(h.StepUntil([&] { return initComplete > 0 || login->failure(); }))
            << testing::PrintToString(exchanges);
        EXPECT_EQ(login->failure(), std::nullopt);
        return PlayerData::GetGuestID();
    }

    std::size_t Count(std::string_view exchange) const {
        return static_cast<std::size_t>(std::count(exchanges.begin(), exchanges.end(), exchange));
    }

    // The network popup's retry (the popup itself is covered by the transport tests).
    bool PressRetry() {
        if (h.connector()->currentRequest() == nullptr) return false;
        h.connector()->RetryRequest();
        return true;
    }

    static inline std::unique_ptr<testsupport::DevServerProcess> server;
    nettest::Harness h;
    std::unique_ptr<GuestLogin> login;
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

// One damaged store never loses the guest: the other store, or the damaged one's last good copy,
// still has it, and the same player logs in without a new registration.
TEST_F(LoginChainTest, ADamagedStoreKeepsTheSameGuest) {
    struct Case {
        std::string what;
        std::vector<std::filesystem::path> damaged;  // relative to the data folder
    };
    const std::vector<Case> cases = {
        {"preferences", {"prefs.json"}},
        {"preferences and their copy", {"prefs.json", "prefs.json.bak"}},
        {"credentials", {"credentials/credentials.json"}},
        {"preferences and credentials", {"prefs.json", "credentials/credentials.json"}},
    };
    const std::string guest = LogInToTheEnd();
    ASSERT_FALSE(guest.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        for (const std::filesystem::path& file : c.damaged)
            ASSERT_TRUE(engine::io::WriteFileAtomic(h.dataFolder() / file, "{\"GuestUserID\": \"G"));
        EXPECT_EQ(LogInToTheEnd(), guest) << testing::PrintToString(exchanges);
        EXPECT_EQ(Count("ToS_REGIST>ToC_REGIST"), 0u);
        EXPECT_EQ(LocalData::playerData->userId(), guest);
        EXPECT_TRUE(login->notices().empty());
        EXPECT_TRUE(engine::io::Exists(h.dataFolder() / (c.damaged.front().string() + ".corrupt")));
    }
}

// With no good copy of the token left, the server refuses the stored session: the player is told
// once and goes on as a new guest, and the next start logs that guest in.
TEST_F(LoginChainTest, ALostTokenGoesOnAsANewGuestAfterTellingThePlayer) {
    const std::string guest = LogInToTheEnd();
    Restart();
    for (const char* file : {"credentials/credentials.json", "credentials/credentials.json.bak"})
        ASSERT_TRUE(engine::io::WriteFileAtomic(h.dataFolder() / file, "{\"GuestAccessToken\": \"x"));

    const std::string newGuest = LogInToTheEnd();
    EXPECT_NE(newGuest, guest);
    EXPECT_EQ(LocalData::playerData->userId(), newGuest);
    EXPECT_EQ(login->notices(), std::vector<std::string>{std::string(GuestLogin::sessionLostText)});
    EXPECT_EQ(exchanges, (std::vector<std::string>{
                             "ToS_GETURL>ToC_GETURL", "ToS_CONNECT>ToC_CONNECT", "ToS_AUTH>ToC_ERROR",
                             "ToS_REGIST>ToC_REGIST", "ToS_AUTH>ToC_AUTH", "ToS_INIT>ToC_INIT",
                             "ToS_EVENT_INFO>ToC_EVENT_INFO", "ToS_GET_DECO>ToC_GET_DECO"}));
    EXPECT_FALSE(h.connector()->isLocked());

    Restart();
    EXPECT_EQ(LogInToTheEnd(), newGuest);
    EXPECT_EQ(Count("ToS_REGIST>ToC_REGIST"), 0u);
    EXPECT_TRUE(login->notices().empty());
}

// A refusal of the new guest as well ends the login with a reason: never a loop of failed logins.
TEST_F(LoginChainTest, ARefusedNewGuestFailsInsteadOfLooping) {
    ASSERT_TRUE(server->SetFault("ToS_AUTH", "error", "100006", 0, 2));
    StartLogin();
    ASSERT_TRUE(h.StepUntil([&] { return login->failure().has_value(); }))
        << testing::PrintToString(exchanges);
    h.StepUntilIdle();
    h.StepFrames(20);
    EXPECT_EQ(*login->failure(), "the server refused the new guest's session too");
    EXPECT_EQ(Count("ToS_AUTH>ToC_ERROR"), 2u);
    EXPECT_EQ(Count("ToS_REGIST>ToC_REGIST"), 2u);
    EXPECT_EQ(initComplete, 0);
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
        // Longer than the 7 s time-out; the retry is answered at once.
        {"ToS_CONNECT", "delay", "", 9000, End::CompleteAfterRetry},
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

        // A reply the server holds past the time-out: the frames follow the wall clock until the
        // time-out has fired.
        const bool timesOut = c.action == "delay";
        h.AwaitReplies(!timesOut);
        StartLogin();
        switch (c.end) {
            case End::Complete:
                ASSERT_TRUE(h.StepUntil([&] { return initComplete > 0; }))
                    << testing::PrintToString(exchanges);
                EXPECT_TRUE(serverErrors.empty());
                break;
            case End::CompleteAfterRetry:
                ASSERT_TRUE(h.StepUntil([&] { return !serverErrors.empty(); }, 3000))
                    << testing::PrintToString(exchanges);
                EXPECT_EQ(serverErrors[0], c.cmd);
                EXPECT_EQ(initComplete, 0);
                h.AwaitReplies(true);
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
                h.StepFrames(10);
                EXPECT_EQ(initComplete, 0);
                EXPECT_TRUE(h.network()->sessionToken().empty() || !h.network()->gameInited());
                break;
            case End::Stopped:
                ASSERT_TRUE(h.StepUntil(
                    [&] { return !exchanges.empty() && exchanges.back() == c.cmd + ">" + c.code; }));
                h.StepFrames(10);
                EXPECT_EQ(initComplete, 0);
                EXPECT_FALSE(h.network()->gameInited());
                break;
        }
        h.StepUntilIdle();
        h.StepFrames(5);
        EXPECT_LE(initComplete, 1);
        // Each request reached its chain once: no request name is answered twice in a row.
        for (std::size_t i = 1; i < exchanges.size(); ++i)
            EXPECT_NE(exchanges[i], exchanges[i - 1]);
    }
}

}  // namespace
