// The attribution reports: nothing before the conversion data, the login's device id, the
// first-clear stage events of the chosen stages only, the purchase event's price rule and the
// life mails.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/StageResultReport.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "engine/io/PreferenceStore.h"
#include "engine/scene/Trace.h"
#include "engine/services/Attribution.h"
#include "engine/services/FakeAttribution.h"
#include "shop/AppsFlyerManager.h"
#include "shop/SkuData.h"
#include "tests/net/NetHarness.h"

namespace {

using Args = std::vector<std::string>;

// Puts a fake attribution service, a canned game server and a network harness around
// AppsFlyerManager. The fake records the calls it gets, and tests compare the sent events entry by
// entry, order included. Reports made before the manager is ready are dropped, not kept for later,
// so a test that expects events has to let frames pass first, as BecomeReady() does.
class AttributionTest : public ::testing::Test {
protected:
    AttributionTest() {
        auto fake = std::make_unique<engine::services::FakeAttribution>();
        service = fake.get();
        // The fake goes in before the manager is fetched, so that the manager's start reaches it.
        // Attribution owns it from here; service is a borrowed pointer.
        engine::services::Attribution::SetCurrent(std::move(fake));
        NetworkConnector::SetGameServerUrl(server.url());
        h.connector()->UnLockRequest();
        h.network()->sessionToken("session-9");
        LocalData::playerData->userId("user-7");
        engine::Trace::CaptureForTests(true);
        manager = AppsFlyerManager::GetInstance();
    }
    ~AttributionTest() override {
        // Capture and the current service are global, so both are undone here, while h and server
        // still exist: members are destroyed after this body.
        engine::Trace::CaptureForTests(false);
        engine::services::Attribution::SetCurrent(nullptr);
    }

    // The conversion data arrives on the frame after the manager's start.
    void BecomeReady() {
        h.world().RunFrames(2);
        ASSERT_TRUE(manager->GetSuccess());
    }
    // Every event sent, as its name followed by "key=value" entries.
    std::vector<Args> Events() const {
        std::vector<Args> events;
        for (const auto& call : service->script.calls())
            if (call.name == "TrackEvent") events.push_back(call.args);
        return events;
    }
    nlohmann::json SentAuth() {
        // Gives the first login packet, or a null json while none has arrived, which lets
        // StepUntil wait on it. A second login has to be read from the end of the received list.
        const auto auths = server.received("ToS_AUTH");
        return auths.empty() ? nlohmann::json() : auths.front().packet;
    }

    nettest::CannedServer server;
    nettest::Harness h;
    engine::services::FakeAttribution* service = nullptr;
    AppsFlyerManager* manager = nullptr;
};

TEST_F(AttributionTest, NothingIsReportedBeforeTheConversionDataAndTheLoginCarriesNoId) {
    EXPECT_EQ(service->script.LastArgs("Start").size(), 2u);
    manager->TrekkingShowConnectPlayButton();
    manager->TrekkingPurchase(0.99, "ruby_pack_01", "USD");
    // Sequence 0 is stage1, which is reported once the manager is ready, as is a price of 0.99
    // USD. The silence here therefore comes from the missing conversion data alone.
    NetworkStageResultReporter().SendFirstClear({101, 0, false, 1200, 3, 0, 0, 0});
    h.network()->Auth(nullptr);
    EXPECT_EQ(manager->GetAppsflyerId(), "");
    ASSERT_TRUE(h.StepUntil([&] { return !SentAuth().is_null(); }));
    // The default "?" tells a missing field from an empty one: the packet must carry the key with
    // no id in it.
    EXPECT_EQ(SentAuth().value("appsflyerid", "?"), "");
    EXPECT_TRUE(Events().empty());

    // Ready: the next login carries the service's id and reports a guest login first.
    ASSERT_TRUE(h.StepUntilIdle());
    ASSERT_TRUE(manager->GetSuccess());
    server.SetScript(nullptr);
    const size_t before = server.received().size();
    h.network()->Auth(nullptr);
    ASSERT_TRUE(h.StepUntil([&] { return server.received().size() > before; }));
    EXPECT_EQ(server.received().back().packet.value("appsflyerid", ""), "test-device");
    EXPECT_EQ(Events(), (std::vector<Args>{{"login", "FID=user-7", "logtinType=guest"}}));
}

TEST_F(AttributionTest, FirstClearsReportTheChosenStagesOutsideTheLeague) {
    BecomeReady();
    LocalData::playerData->rubyAmount(40);
    LocalData::playerData->lifeCount(4);
    manager->SetTurn(12, 3);
    // Sequences count from zero and event names from one, so 15 gives stage16. Its neighbour 16
    // would be stage17, which is not a chosen stage, and 15 again with the league flag sends
    // nothing.
    const struct {
        int sequence;
        bool league;
        const char* event;  // null: nothing sent
    } cases[] = {
        {15, false, "stage16"},   {16, false, nullptr},   {15, true, nullptr},     {0, false, "stage1"},
        {30, false, "stage31"},   {45, false, "stage46"}, {99, false, "stage100"}, {149, false, "stage150"},
        {209, false, "stage210"}, {31, false, nullptr},   {210, false, nullptr},
    };
    for (const auto& c : cases) {
        service->script.Clear();
        NetworkStageResultReporter().SendFirstClear({116, c.sequence, c.league, 5300, 2, 1, 2, 7});
        const std::vector<Args> events = Events();
        if (!c.event) {
            EXPECT_TRUE(events.empty()) << c.sequence << " " << c.league;
            continue;
        }
        ASSERT_EQ(events.size(), 1u) << c.sequence;
        EXPECT_EQ(events[0][0], c.event);
    }

    service->script.Clear();
    // Empties the trace of what the loop sent, which included a stage16 event, so the lines read
    // below belong to the next send.
    engine::Trace::TakeCaptured();
    NetworkStageResultReporter().SendFirstClear({116, 15, false, 5300, 2, 1, 2, 7});
    // Score, star and the item counts come from the report. Coin and Heart are the player's rubies
    // and lives, and the moves are what SetTurn(12, 3) stored, so the turn has to be set before
    // the report is sent.
    const Args expected{"stage16", "FID=user-7",     "stage=16",        "step=2",           "score=5300",
                        "star=2",  "countie=1",      "usedItemCount=2", "totalItemCount=7", "Coin=40",
                        "Heart=4", "friendsCount=0", "totalMove=12",    "remainMove=3"};
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0], expected);
    // The trace carries the same event with its values in order.
    bool traced = false;
    for (const nlohmann::json& line : engine::Trace::TakeCaptured())
        if (line.value("ev", "") == "analytics") {
            traced = true;
            EXPECT_EQ(line.value("event", ""), "stage16");
            EXPECT_EQ(line["values"][1], nlohmann::json::array({"stage", "16"}));
        }
    // Without this flag the loop would pass when no analytics line was written.
    EXPECT_TRUE(traced);
}

TEST_F(AttributionTest, PurchasesAboveTheBoundNeedACurrency) {
    BecomeReady();
    // With no currency, 110000 goes out and 120000 does not, so the bound lies between them; a
    // currency lifts it. The revenue text has no trailing zeros: 120000.0 becomes 120000.
    const struct {
        double price;
        const char* currency;
        const char* revenue;  // null: nothing sent
    } cases[] = {
        {120000.0, "", nullptr},
        {120000.0, "KRW", "120000"},
        {110000.0, "", "110000"},
        {0.99, "USD", "0.99"},
    };
    for (const auto& c : cases) {
        service->script.Clear();
        manager->TrekkingPurchase(c.price, "ruby_pack_03", c.currency);
        const std::vector<Args> events = Events();
        if (!c.revenue) {
            EXPECT_TRUE(events.empty()) << c.price;
            continue;
        }
        ASSERT_EQ(events.size(), 1u) << c.price;
        EXPECT_EQ(events[0], (Args{"af_purchase", "FID=user-7", std::string("af_revenue=") + c.revenue,
                                   "af_content_type=category_a", "af_content_id=ruby_pack_03",
                                   std::string("af_currency=") + c.currency}));
    }
}

TEST_F(AttributionTest, LifeMailsTheIntroAndTheStoreCurrency) {
    BecomeReady();
    LocalData::playerData->rubyAmount(9);
    LocalData::playerData->lifeCount(2);
    // LIFE reports sendHeart, REQ_LIFE reports requestHeart and MESSAGE reports nothing. The
    // events are read without running a frame, so they are sent by the call itself and don't wait
    // for the server's answer.
    h.network()->SendMail({"f-1"}, "LIFE", nullptr);
    h.network()->SendMail({"f-1"}, "REQ_LIFE", nullptr);
    h.network()->SendMail({"f-1"}, "MESSAGE", nullptr);
    manager->TrekkingGetHeart(1);
    manager->TrekkingShowConnectPlayButton();
    // Without player data the id falls back to the UserID preference. The heart events above take
    // Coin and Heart from that data, so it is dropped only after them.
    LocalData::playerData.reset();
    engine::io::PreferenceStore::SetString("UserID", "pref-user");
    manager->TrekkingLogin(false, true);
    EXPECT_EQ(Events(),
              (std::vector<Args>{
                  {"sendHeart", "FID=user-7", "count=1", "Coin=9", "Heart=2", "friendsCount=0", "request=Y"},
                  {"requestHeart", "FID=user-7", "count=1", "Coin=9", "Heart=2", "friendsCount=0"},
                  {"getHeart", "FID=user-7", "count=1", "Coin=9", "Heart=2", "friendsCount=0"},
                  {"introEnd", "FID=user-7"},
                  {"login", "FID=pref-user", "logtinType=facebook"},
              }));

    SkuData sku;
    sku.storeId = "ruby_pack_01";
    sku.price_currency_code = "EUR";
    // Storing the products also hands their currency to the attribution service, here EUR from the
    // single entry.
    LocalData::SetSkuDataDic({sku});
    EXPECT_EQ(service->script.LastArgs("SetCurrencyCode"), Args{"EUR"});
}

}  // namespace
