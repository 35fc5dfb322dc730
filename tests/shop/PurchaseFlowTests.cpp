// The store purchase flow: the version check, the store's purchase, the payment request and its
// verdict, consumption, store errors, and recovery of owned purchases after the client was killed
// at each point of the road (the data folder with purchases.json and the server database kept).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppManager.h"
#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "engine/codec/Base64.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/services/DesktopStoreHelper.h"
#include "engine/services/FakeStoreHelper.h"
#include "net/GuestLogin.h"
#include "net/LoadingProgress.h"
#include "net/NetworkConnector.h"
#include "net/ServerConnector.h"
#include "shop/GooglePaymentHelperBridge.h"
#include "shop/PackagePriceData.h"
#include "shop/PiggyBankData.h"
#include "shop/RefusedPurchases.h"
#include "tests/net/NetHarness.h"
#include "tests/support/DevServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceRecord.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UIPnlView.h"

namespace {

using nlohmann::json;

void ResetProcess() {
    Messenger::ResetForTests();
    LoadingProgress::ResetForTests();
    NetworkConnector::ResetForTests();
    GooglePaymentHelperBridge::ResetForTests();
    engine::services::StoreHelper::SetCurrent(nullptr);
    ServerConnector::SetObserver(nullptr);
    engine::io::PreferenceStore::ResetForTests();
    engine::io::CredentialStore::ResetForTests();
}

void StoreSettings() {
    engine::io::Settings& settings = engine::io::Settings::Global();
    settings.Set("storeTest", {{"purchase", "ok"}, {"consume", "ok"}});
    settings.Set("storeCatalogue",
                 json::array({{{"id", "ruby_pack_01"}, {"price", 0.99}, {"currency", "USD"}},
                              {{"id", "ruby_pack_02"}, {"price", 4.99}, {"currency", "USD"}}}));
}

// One run of the game process: a world, the client state in `dataFolder`, the transport, the app
// service object with the desktop store. Destroying it is the kill: nothing is saved.
class ClientRun {
public:
    ClientRun(const std::filesystem::path& dataFolder, const std::string& serverUrl) {
        engine::io::Folders::SetPersistent(dataFolder);
        ResetProcess();
        engine::WorldOptions options;
        options.fixedStep = true;
        world_ = std::make_unique<engine::World>(options);
        http_.SetCaFile(nettest::CertFile());
        world_->AddFrameHook(engine::FramePhase::PreUpdate, [this] { http_.Poll(); });
        ServerConnector::instance()->SetHttpClient(&http_);
        NetworkConnector::_alphaConnURL = serverUrl;
        app = AppManager::GetInstance();
        Messenger::AddListener<>(MessengerEvent::ConnectInitComplete, [this] {
            ++initComplete;
            login_.Complete();
        });
    }
    ~ClientRun() {
        world_.reset();
        LocalData::Reset();
        ResetProcess();
    }

    // While a transfer is on its way a frame waits until its reply is in, as a clocked game run
    // does, and the next frame takes it: the server answers every request here, so no request
    // time-out may fire however slowly a loaded machine's server answers.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 4000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            world_->Step();
            if (http_.PendingCount() > 0) http_.AwaitCompletion(std::chrono::seconds(60));
        }
        return done();
    }
    // Starts the store and logs in to the end of the chain (whose event information refreshes
    // the inventory).
    bool StartAndLogIn() {
        app->InitPayment();
        if (!StepUntil([&] { return app->initedPayment; })) return false;
        login_.Start();
        const bool ok = StepUntil([&] { return initComplete > 0 || login_.failure(); });
        engine::io::PreferenceStore::Save();
        return ok && !login_.failure();
    }
    bool Idle() {
        const ServerConnector* connector = ServerConnector::instance();
        return connector->queueCount() == 0 && connector->currentRequest() == nullptr;
    }

    AppManager* app = nullptr;
    int initComplete = 0;

private:
    engine::net::HttpClient http_;
    std::unique_ptr<engine::World> world_;
    GuestLogin login_;
};

class PurchaseRecoveryTest : public ::testing::Test {
public:
    PurchaseRecoveryTest() : root_("purchase-recovery") {
        server = std::make_unique<testsupport::DevServerProcess>();
        engine::io::Settings::ResetForTests();
        StoreSettings();
        engine::Trace::CaptureForTests(true);
    }
    ~PurchaseRecoveryTest() override {
        run.reset();
        engine::Trace::CaptureForTests(false);
        engine::io::Settings::ResetForTests();
        engine::io::Folders::SetPersistent({});
    }

    void Start() {
        run = std::make_unique<ClientRun>(root_ / "data", server->baseUrl());
        ASSERT_TRUE(run->StartAndLogIn());
    }
    void Kill() { run.reset(); }
    bool Stepped(const std::string& step) {
        for (const json& event : trace.Events("purchase.step"))
            if (event.value("step", "") == step) return true;
        return false;
    }
    std::size_t Owned() { return engine::services::DesktopStoreHelper().PendingPurchases().size(); }
    int PaidRubies() { return LocalData::playerData ? LocalData::playerData->rubyAmount() : -1; }

    testsupport::TempFolder root_;
    std::unique_ptr<testsupport::DevServerProcess> server;
    std::unique_ptr<ClientRun> run;
    testsupport::TraceRecord trace;
};

TEST_F(PurchaseRecoveryTest, AKilledClientEndsConsumedAndGrantedOnceAfterItsRestart) {
    struct Case {
        const char* name;
        std::function<void(PurchaseRecoveryTest&)> arrange;
        std::function<bool(PurchaseRecoveryTest&)> killWhen;
    };
    const std::vector<Case> cases = {
        {"after the store's ok", [](auto&) {},
         [](auto& t) {
             for (const json& e : t.trace.Events("store.result"))
                 if (e.value("req", "") == "purchase" && e.value("code", "") == "ok") return true;
             return false;
         }},
        {"after ToS_PAYMENT left", [](auto& t) { t.server->SetFault("ToS_PAYMENT", "delay", "", 300); },
         [](auto& t) { return t.Stepped("payment"); }},
        {"after the grant (drop_after)", [](auto& t) { t.server->SetFault("ToS_PAYMENT", "drop_after"); },
         [](auto& t) { return t.server->logText().find("then dropped") != std::string::npos; }},
        {"before the consume answered",
         [](auto&) { engine::io::Settings::Global().Set("storeTest.consume", "never"); },
         [](auto& t) { return t.Stepped("consume"); }},
        {"on a ToC_ERROR", [](auto& t) { t.server->SetFault("ToS_PAYMENT", "error", 100017); },
         [](auto& t) { return t.Stepped("unsettled"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(root_ / "data");
        ASSERT_TRUE(server->Reset());
        StoreSettings();
        trace.Forget();
        Start();
        ASSERT_EQ(PaidRubies(), 0);
        c.arrange(*this);
        run->app->Purchase("ruby_pack_01");
        ASSERT_TRUE(run->StepUntil([&] { return c.killWhen(*this); }));
        Kill();
        EXPECT_EQ(Owned(), 1u) << "the store still holds the purchase";

        ASSERT_TRUE(server->Reset());
        StoreSettings();
        trace.Forget();
        Start();
        ASSERT_TRUE(
            run->StepUntil([&] { return Owned() == 0 && !run->app->paymentInFlight() && run->Idle(); }));
        EXPECT_EQ(PaidRubies(), 10) << "granted once";
        Kill();
    }
}

TEST_F(PurchaseRecoveryTest, AnOwnedPurchaseIsQueuedOnceAcrossRefreshesAndOnePurchaseRunsAtATime) {
    Start();
    engine::io::Settings::Global().Set("storeTest.consume", "never");
    run->app->Purchase("ruby_pack_01");
    ASSERT_TRUE(run->StepUntil([&] { return Stepped("consume"); }));
    // A second purchase while the first waits for its consumption is ignored.
    run->app->Purchase("ruby_pack_02");
    EXPECT_TRUE(Stepped("ignored"));
    // Refreshes meanwhile do not queue the purchase in flight again.
    run->app->GetAllPurchases();
    run->app->GetAllPurchases();
    EXPECT_TRUE(run->app->missingPurchaseList().empty());
    EXPECT_EQ(Owned(), 1u);
    Kill();
}

// ---- The road of one purchase against a scripted server and store ----

class PurchaseRoadTest : public ::testing::Test {
protected:
    PurchaseRoadTest() {
        auto store = std::make_unique<engine::services::FakeStoreHelper>();
        fake = store.get();
        fake->products = {{"ruby_pack_01", "10 rubies", "$0.99", "0.99", "USD"}};
        engine::services::StoreHelper::SetCurrent(std::move(store));
        NetworkConnector::SetGameServerUrl(server.url());
        h.connector()->UnLockRequest();
        // The app service object starts the client state afresh: it comes first.
        app = AppManager::GetInstance();
        LocalData::playerData->userId("u-77");
        h.network()->sessionToken("session-77");
        P_Ruby_Price pack;
        pack.p_code = "ruby_pack_01";
        pack.amount = 10;
        LocalData::SetRubyPriceData({{"RUBY01", pack}});
        app->InitPayment();
        h.StepUntil([&] { return app->initedPayment; });
        engine::Trace::CaptureForTests(true);
    }
    ~PurchaseRoadTest() override {
        engine::Trace::CaptureForTests(false);
        GooglePaymentHelperBridge::ResetForTests();
        engine::services::StoreHelper::SetCurrent(nullptr);
    }
    std::vector<PopupData> Popups() { return PopupManager::GetInstance()->GetQueue(); }

    // The server outlives the client, whose connections close first.
    nettest::CannedServer server;
    nettest::Harness h;
    engine::services::FakeStoreHelper* fake = nullptr;
    AppManager* app = nullptr;
};

TEST_F(PurchaseRoadTest, APurchaseGoesVersionCheckStorePaymentRewardAndConsumption) {
    server.SetScript([](const nettest::CannedServer::Received& in) {
        if (in.cmd == "ToS_PAYMENT")
            return nettest::CannedServer::Answer{
                200, nettest::Envelope("ToC_PAYMENT", {{"result", "SUCCESS"}, {"product_code", "RUBY01"}}),
                false};
        return nettest::CannedServer::Default(in);
    });
    ASSERT_TRUE(app->successPaymentPlugins);
    app->Purchase("ruby_pack_01");
    ASSERT_TRUE(h.StepUntil([&] { return !fake->consumed().empty(); }));
    EXPECT_EQ(server.commands(), (std::vector<std::string>{"ToS_CHECK_VER", "ToS_PAYMENT"}));
    ASSERT_EQ(fake->script.Count("Purchase"), 1);
    EXPECT_EQ(fake->script.LastArgs("Purchase"), (std::vector<std::string>{"ruby_pack_01", "USERID:u-77"}));
    const json packet = server.received()[1].packet;
    EXPECT_EQ(packet.value("product_code", ""), "RUBY01");
    EXPECT_EQ(packet.value("signed_data", ""), R"({"orderId":"test-ok.1","productId":"ruby_pack_01"})");
    EXPECT_EQ(packet.value("signature", ""), "sig");
    EXPECT_EQ(packet.value("transaction_data", "x"), "");
    const std::vector<PopupData> popups = Popups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].type, "CLIENT_REV_ITEM");
    EXPECT_EQ(popups[0].title, LocalizedString::GetString("502"));
    EXPECT_EQ(popups[0].message, LocalizedString::GetString("504", {"10"}));
    EXPECT_EQ(fake->consumed(), std::vector<std::string>{"ruby_pack_01"});
    ASSERT_TRUE(h.StepUntil([&] { return !app->paymentInFlight(); }));
    EXPECT_FALSE(LocalData::currPaymentData);
}

TEST_F(PurchaseRoadTest, StoreErrorsOpenTheirPopupAndAlreadyOwnedResendsAHeldRecord) {
    const std::vector<std::pair<int, const char*>> codes = {{1, "508"}, {2, "509"},       {3, "510"},
                                                            {4, "511"}, {5, "512"},       {6, "513"},
                                                            {8, "515"}, {-1005, "100008"}};
    for (const auto& [code, text] : codes) {
        SCOPED_TRACE(code);
        PopupManager::GetInstance()->ClearQueue();
        app->GooglePaymentResultCallBack(
            json{{"req", "Purchase"}, {"code", "err"}, {"data", json{{"errorCode", code}}.dump()}}.dump());
        const std::vector<PopupData> popups = Popups();
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].title, LocalizedString::GetString("322"));
        EXPECT_EQ(popups[0].message, LocalizedString::GetString(text));
    }
    PopupManager::GetInstance()->ClearQueue();
    // 7 with nothing held sends nothing; malformed messages are ignored.
    for (const std::string& message :
         {json{{"req", "purchase"}, {"code", "err"}, {"data", R"({"errorCode":"7"})"}}.dump(),
          std::string("{"), std::string("[1]"), json{{"req", "purchase"}, {"code", "OK"}}.dump(),
          json{{"req", "purchase"}, {"code", "ok"}, {"data", "{"}}.dump()})
        app->GooglePaymentResultCallBack(message);
    h.StepUntilIdle();
    EXPECT_TRUE(server.commands().empty());
    EXPECT_TRUE(Popups().empty());
}

TEST_F(PurchaseRoadTest, AnErrorReplyLeavesThePurchaseOwnedAndEndsTheRound) {
    server.SetScript([](const nettest::CannedServer::Received& in) {
        if (in.cmd == "ToS_PAYMENT")
            return nettest::CannedServer::Answer{200, nettest::Envelope("ToC_ERROR", {{"code", "100017"}}),
                                                 false};
        return nettest::CannedServer::Default(in);
    });
    app->Purchase("ruby_pack_01");
    ASSERT_TRUE(h.StepUntil([&] { return server.commands().size() == 2 && !app->paymentInFlight(); }));
    EXPECT_TRUE(fake->consumed().empty());
    EXPECT_EQ(fake->PendingPurchases().size(), 1u);
    EXPECT_FALSE(LocalData::currPaymentData);
    EXPECT_TRUE(app->missingPurchaseList().empty());
}

// The one settlement rule: a refusal ("FAIL", a definitive payment code, also one below 200000)
// is consumed, kept aside with its order id, told once and never sent again, without the restart
// popup or the queue lock; "settled before" is consumed with nothing shown; a fault keeps it.
TEST_F(PurchaseRoadTest, EachPaymentVerdictSettlesByTheOneRule) {
    struct Case {
        const char* name;
        std::string reply;
        bool consumed;
        bool refused;
        bool rewardShown;
        std::string orderId;  // empty: an order of its own
    };
    const std::vector<Case> cases = {
        {"FAIL", nettest::Envelope("ToC_PAYMENT", {{"result", "FAIL"}, {"product_code", "RUBY01"}}), true,
         true, false, ""},
        {"unknown product 200003",
         nettest::Envelope("ToC_ERROR", {{"code", "200003"}, {"cmd", "ToS_PAYMENT"}}), true, true, false, ""},
        {"payment error 100008", nettest::Envelope("ToC_ERROR", {{"code", "100008"}, {"cmd", "ToS_PAYMENT"}}),
         true, true, false, ""},
        {"granted",
         nettest::Envelope("ToC_PAYMENT",
                           {{"result", "SUCCESS"}, {"product_code", "RUBY01"}, {"payment_id", "p2"}}),
         true, false, true, "order-granted"},
        // The same order again (its consumption was lost): its reward was shown once already.
        {"settled before, shown",
         nettest::Envelope("ToC_PAYMENT", {{"result", "SUCCESS"},
                                           {"product_code", "RUBY01"},
                                           {"payment_id", "p2"},
                                           {"options", {{"settled", "before"}}}}),
         true, false, false, "order-granted"},
        // Settled while its first reply was lost: this device shows the reward once.
        {"settled before, never shown",
         nettest::Envelope("ToC_PAYMENT", {{"result", "SUCCESS"},
                                           {"product_code", "RUBY01"},
                                           {"payment_id", "p1"},
                                           {"options", {{"settled", "before"}}}}),
         true, false, true, ""},
        {"server fault 100017", nettest::Envelope("ToC_ERROR", {{"code", "100017"}, {"cmd", "ToS_PAYMENT"}}),
         false, false, false, ""},
    };
    std::string body;
    server.SetScript([&body](const nettest::CannedServer::Received& in) {
        if (in.cmd == "ToS_PAYMENT") return nettest::CannedServer::Answer{200, body, false};
        return nettest::CannedServer::Default(in);
    });
    int order = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        body = c.reply;
        PopupManager::GetInstance()->ClearQueue();
        h.connector()->UnLockRequest();
        ++order;
        const std::string orderId = c.orderId.empty() ? "order-" + std::to_string(order) : c.orderId;
        const engine::services::StorePurchase purchase{
            "ruby_pack_01", R"({"orderId":")" + orderId + R"(","productId":"ruby_pack_01"})", "sig"};
        fake->AddPurchase(purchase);
        const std::size_t consumedBefore = fake->consumed().size();
        const std::size_t sent = server.received("ToS_PAYMENT").size();
        app->GetAllPurchases();
        ASSERT_TRUE(h.StepUntil(
            [&] { return server.received("ToS_PAYMENT").size() == sent + 1 && !app->paymentInFlight(); }));
        h.StepUntilIdle();
        EXPECT_EQ(fake->consumed().size() - consumedBefore, c.consumed ? 1u : 0u);
        EXPECT_EQ(RefusedPurchases::Contains(orderId), c.refused);
        int told = 0;
        int rewards = 0;
        for (const PopupData& popup : Popups()) {
            // A refusal is told by the purchase flow alone: no restart (a server fault's is the
            // transport's, as for any request).
            if (c.refused) {
                EXPECT_NE(popup.actionType, PopupActionType::RESTART);
            }
            told += popup.message == AppManager::RefusedPurchaseText(orderId);
            rewards += popup.type == "CLIENT_REV_ITEM";
        }
        EXPECT_EQ(told, c.refused ? 1 : 0);
        EXPECT_EQ(rewards, c.rewardShown ? 1 : 0);
        if (c.name != std::string("server fault 100017")) {
            EXPECT_FALSE(h.connector()->isLocked());
        }
        if (!c.refused) {
            if (!c.consumed) {
                ASSERT_TRUE(fake->Consume("ruby_pack_01"));  // the next case starts clean
            }
            continue;
        }
        // The store hands the refused purchase back (its consumption was lost): never sent again,
        // nobody told twice.
        PopupManager::GetInstance()->ClearQueue();
        fake->AddPurchase(purchase);
        app->GetAllPurchases();
        h.StepFrames(20);
        EXPECT_EQ(server.received("ToS_PAYMENT").size(), sent + 1);
        EXPECT_TRUE(Popups().empty());
        ASSERT_TRUE(fake->Consume("ruby_pack_01"));
    }
    // The refused receipts are kept readable by the player only.
    EXPECT_EQ(
        std::filesystem::status(RefusedPurchases::FilePath()).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A copy queued by an inventory refresh while its purchase is still at the store screen is
// dropped when the purchase answers: sent once, consumed once, no "not owned" popup. A buy press
// meanwhile tells the player why nothing happens, and an inventory error does not end the round.
TEST_F(PurchaseRoadTest, ACopyQueuedWhileItsPurchaseIsOnItsWayIsDropped) {
    server.SetScript([](const nettest::CannedServer::Received& in) {
        if (in.cmd == "ToS_PAYMENT")
            return nettest::CannedServer::Answer{
                200, nettest::Envelope("ToC_PAYMENT", {{"result", "SUCCESS"}, {"product_code", "RUBY01"}}),
                false};
        return nettest::CannedServer::Default(in);
    });
    testsupport::TraceRecord trace;
    app->Purchase("ruby_pack_01");
    ASSERT_TRUE(h.StepUntil([&] {
        for (const json& e : trace.Events("purchase.step"))
            if (e.value("step", "") == "purchase") return true;
        return false;
    }));
    // The store holds the new purchase before it answers; a refresh now queues it.
    app->GetAllPurchases();
    ASSERT_EQ(app->missingPurchaseList().size(), 1u);
    app->GooglePaymentResultCallBack(
        json{{"req", "updateInventory"}, {"code", "err"}, {"data", json{{"errorCode", 6}}.dump()}}.dump());
    EXPECT_TRUE(app->paymentInFlight()) << "an inventory error leaves the purchase's round alone";
    PopupManager::GetInstance()->ClearQueue();
    app->Purchase("ruby_pack_01");
    std::vector<PopupData> popups = Popups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].message, AppManager::kPurchaseBusyText);
    PopupManager::GetInstance()->ClearQueue();
    ASSERT_TRUE(h.StepUntil([&] { return !app->paymentInFlight() && !fake->consumed().empty(); }));
    h.StepUntilIdle();
    h.StepFrames(10);
    EXPECT_EQ(server.received("ToS_PAYMENT").size(), 1u);
    EXPECT_EQ(fake->consumed(), std::vector<std::string>{"ruby_pack_01"});
    EXPECT_TRUE(app->missingPurchaseList().empty());
    for (const PopupData& popup : Popups())
        EXPECT_NE(popup.message, LocalizedString::GetString("515"));
}

// A payment reply that does not read, or names no verdict, settles nothing: the round ends, the
// purchase stays owned and nothing is shown; the next refresh sends it again, and the first
// readable verdict consumes it (a field of the wrong kind beside it is left unread).
TEST_F(PurchaseRoadTest, AMalformedPaymentReplyKeepsThePurchaseForTheNextRefresh) {
    const auto raw = [](const std::string& data) {
        return json{{"cmd", "ToC_PAYMENT"}, {"data", engine::codec::Base64Encode(data)}}.dump();
    };
    const std::vector<std::pair<const char*, std::string>> bodies = {
        {"data not JSON", raw("{\"result\":\"SUCC")},
        {"data a list", raw(R"(["SUCCESS"])")},
        {"no result", nettest::Envelope("ToC_PAYMENT", {{"product_code", "RUBY01"}})},
        {"result a number", nettest::Envelope("ToC_PAYMENT", {{"result", 1}, {"product_code", "RUBY01"}})},
        {"an unknown result",
         nettest::Envelope("ToC_PAYMENT", {{"result", "MAYBE"}, {"product_code", "RUBY01"}})},
    };
    std::string body;
    server.SetScript([&body](const nettest::CannedServer::Received& in) {
        if (in.cmd == "ToS_PAYMENT") return nettest::CannedServer::Answer{200, body, false};
        return nettest::CannedServer::Default(in);
    });
    bool first = true;
    for (const auto& [name, reply] : bodies) {
        SCOPED_TRACE(name);
        body = reply;
        PopupManager::GetInstance()->ClearQueue();
        const size_t sent = server.received("ToS_PAYMENT").size();
        if (first)
            app->Purchase("ruby_pack_01");
        else
            app->GetAllPurchases();  // the refresh of the next event information
        first = false;
        ASSERT_TRUE(h.StepUntil(
            [&] { return server.received("ToS_PAYMENT").size() == sent + 1 && !app->paymentInFlight(); }));
        h.StepUntilIdle();
        EXPECT_TRUE(fake->consumed().empty());
        EXPECT_EQ(fake->PendingPurchases().size(), 1u) << "the store still holds it";
        EXPECT_FALSE(LocalData::currPaymentData);
        EXPECT_TRUE(app->missingPurchaseList().empty());
        for (const PopupData& popup : Popups())
            EXPECT_NE(popup.type, "CLIENT_REV_ITEM");
    }
    // A body that is no reply at all is a broken connection: the request waits for the player's
    // retry (the network popup), the purchase with it.
    body = "<html>";
    const size_t sent = server.received("ToS_PAYMENT").size();
    app->GetAllPurchases();
    ASSERT_TRUE(h.StepUntil([&] { return server.received("ToS_PAYMENT").size() == sent + 1; }));
    ASSERT_TRUE(h.StepUntil([&] {
        const ServerConnector::RequestInfo* waiting = h.connector()->currentRequest();
        return waiting && !waiting->sending;
    }));
    ASSERT_TRUE(h.StepUntil([] { return UIManager::GetInstance()->IsTopView(UI_VIEW::ConnectNetworkPopup); }))
        << "the network popup shows";
    EXPECT_TRUE(fake->consumed().empty());
    EXPECT_TRUE(app->paymentInFlight());
    EXPECT_EQ(fake->PendingPurchases().size(), 1u);
    // Retried, a verdict settles it; a verdict is a verdict even when another field does not
    // read, since the server has granted.
    body = nettest::Envelope("ToC_PAYMENT", {{"result", "SUCCESS"}, {"product_code", json::array()}});
    h.connector()->RetryRequest();
    ASSERT_TRUE(h.StepUntil([&] { return !fake->consumed().empty(); }));
    EXPECT_EQ(fake->consumed(), std::vector<std::string>{"ruby_pack_01"});
    EXPECT_TRUE(fake->PendingPurchases().empty());
}

TEST_F(PurchaseRoadTest, APurchaseNamingNoServerProductStaysOwnedAndIsNotSent) {
    LocalData::SetRubyPriceData({});
    fake->AddPurchase({"mystery", R"({"productId":"mystery","orderId":"o1"})", "sig"});
    app->GetAllPurchases();
    h.StepUntilIdle();
    EXPECT_TRUE(server.commands().empty());
    EXPECT_TRUE(fake->consumed().empty());
    EXPECT_EQ(fake->PendingPurchases().size(), 1u);
}

// What a paid piggy bank or package closes and shows: the bank's fill decides the display keys
// of its popup; a package names itself in its popup.
TEST_F(PurchaseRoadTest, APaidPiggyBankOrPackageClosesItsViewAndShowsItsPopup) {
    std::string paidCode;
    server.SetScript([&paidCode](const nettest::CannedServer::Received& in) {
        if (in.cmd == "ToS_PAYMENT")
            return nettest::CannedServer::Answer{
                200, nettest::Envelope("ToC_PAYMENT", {{"result", "SUCCESS"}, {"product_code", paidCode}}),
                false};
        return nettest::CannedServer::Default(in);
    });
    fake->products.push_back({"piggy_bank", "Piggy bank", "$3.99", "3.99", "USD"});
    fake->products.push_back({"package_starter", "Starter package", "$2.99", "2.99", "USD"});
    P_PackageInfo package;
    package.pcode = "package_starter";
    package.name = "1106";
    package.price_type = "PAYMENT";
    package.available = "1";
    std::map<std::string, P_PackageInfo> packages{{"PACKAGE02", package}};
    LocalData::packagePriceData->SetParsing(packages);
    UIManager* views = UIManager::GetInstance();
    h.world().RunFrames(2);  // the first scene's view comes up first
    int lobbyRefreshes = 0;
    Messenger::AddListener<>(MessengerEvent::RefreshLobbyMain, [&lobbyRefreshes] { ++lobbyRefreshes; });
    const auto shown = [views](UI_VIEW view) {
        const UIPnlView* panel = views->GetpnlView<UIPnlView>(view);
        return panel && panel->gameObject()->activeInHierarchy();
    };

    const struct {
        int coins;
        const char* reward;  // the bank's "ADD_REWARD"; null: none
        const char* piggyPopup;
        const char* animation;
    } piggyCases[] = {
        {150, "RUBY:20", "complete", "03_finish"},
        {150, nullptr, "complete", "04_finish"},
        {75, "RUBY:20", "half", "02_finish"},
    };
    for (const auto& c : piggyCases) {
        SCOPED_TRACE(c.animation);
        LocalData::_piggyBankData = std::make_unique<PiggyBankData>();
        P_EventInfo event;
        event.event_code = "PIGGY_BANK";
        event.add_info = {{"PREIOD", "2020-01-01 00:00:00~2099-12-31 23:59:59"},
                          {"P_CODE", "piggy_bank"},
                          {"MAX_STACK_COIN", "150"},
                          {"BUY_STACK_COIN", "50"}};
        if (c.reward) event.add_info["ADD_REWARD"] = c.reward;
        LocalData::_piggyBankData->ParseEvent(event);
        LocalData::_piggyBankData->currentPiggyCoin(c.coins);
        PopupManager::GetInstance()->ClearQueue();
        lobbyRefreshes = 0;
        views->ShowPanel(UI_VIEW::PiggyBankPopup);
        h.world().RunFrames(30);
        ASSERT_TRUE(shown(UI_VIEW::PiggyBankPopup));
        paidCode = "PIGGY_BANK";
        app->Purchase("piggy_bank");
        ASSERT_TRUE(h.StepUntil([&] { return !app->paymentInFlight(); }));
        h.world().RunFrames(30);
        EXPECT_FALSE(shown(UI_VIEW::PiggyBankPopup));
        EXPECT_TRUE(LocalData::_piggyBankData->piggyPurchase());
        EXPECT_EQ(lobbyRefreshes, 1);
        const std::vector<PopupData> popups = Popups();
        ASSERT_FALSE(popups.empty());
        EXPECT_EQ(popups[0].title, LocalizedString::GetString("6712"));
        EXPECT_EQ(popups[0].message, LocalizedString::GetString("6713"));
        EXPECT_EQ(popups[0].buttonType, "CONFIRM");
        const std::map<std::string, std::string> expected{
            {"MOVE_TO", "HEAD"},
            {"spine", "UI_coinbank"},
            {"spine_scale", "0.9"},
            {"lbltext_offset_y", "-70"},
            {"spine_offset_y", "50"},
            {"effect_name", "fx_star_league_popup_backlight_001"},
            {"effect_offset_y", "70"},
            {"piggy_popup", c.piggyPopup},
            {"spine_ani_name", c.animation}};
        EXPECT_EQ(popups[0].add_info, expected);
        views->HidePanel(UI_VIEW::CommonPopup);
    }

    PopupManager::GetInstance()->ClearQueue();
    views->ShowPanel(UI_VIEW::RubyShopPopup);
    h.world().RunFrames(30);
    ASSERT_TRUE(shown(UI_VIEW::RubyShopPopup));
    paidCode = "PACKAGE02";
    app->Purchase("package_starter");
    ASSERT_TRUE(h.StepUntil([&] { return !app->paymentInFlight(); }));
    h.world().RunFrames(30);
    EXPECT_FALSE(shown(UI_VIEW::RubyShopPopup));
    const std::vector<PopupData> popups = Popups();
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(popups[0].title, LocalizedString::GetString("1103"));
    EXPECT_EQ(popups[0].message, LocalizedString::GetString("517", {LocalizedString::GetString("1106"), ""}));
    EXPECT_EQ(popups[0].buttonType, "NONE");
}

// A store whose start raises.
class RaisingStore : public engine::services::FakeStoreHelper {
public:
    void Start(const std::string&, const std::string&, StartCallback) override {
        throw std::runtime_error("no store service");
    }
};

TEST(PurchaseStartTest, AStoreStartThatRaisesCountsAsARefusedStart) {
    nettest::Harness h;
    engine::services::StoreHelper::SetCurrent(std::make_unique<RaisingStore>());
    AppManager* app = AppManager::GetInstance();
    app->InitPayment();
    EXPECT_TRUE(app->initedPayment) << "the plug-in start does not wait for it";
    EXPECT_FALSE(app->successPaymentPlugins);
    GooglePaymentHelperBridge::ResetForTests();
    engine::services::StoreHelper::SetCurrent(nullptr);
}

}  // namespace
