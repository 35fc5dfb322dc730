#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/codec/Base64.h"
#include "engine/codec/Hmac.h"
#include "engine/codec/Signature.h"
#include "engine/io/Files.h"
#include "tests/devserver/ServerCalls.h"
#include "tests/support/DevServer.h"
#include "tests/support/TempFolder.h"

namespace {

using nlohmann::json;
using testsupport::DevServerProcess;

// A server whose configuration holds a store package and a ruby package.
json StoreConfig() {
    return {{"pkg_price_data",
             {{"PACKAGE01",
               {{"pcode", "package_starter"},
                {"name", "7001"},
                {"order", 1},
                {"available", "1"},
                {"period", "2000-01-01 00:00:00~2100-01-01 00:00:00"},
                {"price", "2.99"},
                {"price_type", "PAYMENT"},
                {"rewards", {{"RUBY", 30}, {"B_01_HAMMER", 2}}}}},
              {"PACKAGE02",
               {{"pcode", ""},
                {"name", "7002"},
                {"order", 2},
                {"available", "1"},
                {"period", "2000-01-01 00:00:00~2100-01-01 00:00:00"},
                {"price", "50"},
                {"price_type", "RUBY"},
                {"rewards", {{"B_05_SHUFFLE", 1}}}}}}}};
}

// The development set-up's test-store private key, as the store stand-in signs with it.
std::string TestStoreKey(const char* file = "store-test.key") {
    return engine::io::ReadFile(std::filesystem::path(GAME_CERT_DIR) / file).value_or("");
}

// A test-store purchase of `productId` under that order id, for `buyer` (by default the player
// who pays it); Pay signs it as the test store does.
json Receipt(const std::string& orderId, const std::string& productId, const std::string& buyer = "") {
    return {{"orderId", orderId}, {"productId", productId}, {"buyer", buyer}};
}

// The purchase record of a receipt and its signature under a PEM private key.
json Signed(const json& receipt, const std::string& buyer, const std::string& key = TestStoreKey()) {
    const std::string signedData = json{
        {"orderId", receipt["orderId"]},
        {"productId", receipt["productId"]},
        {"purchaseTime", 1},
        {"developerPayload",
         "USERID:" + buyer}}.dump();
    return {{"signed_data", signedData},
            {"signature", engine::codec::Base64Encode(
                              engine::codec::SignSha256Rsa(key, signedData).value_or("unsigned"))}};
}

Answer Pay(const DevServerProcess& server, const Player& player, const std::string& productCode,
           json receipt) {
    if (receipt.contains("orderId")) {
        const std::string buyer = receipt.value("buyer", "");
        receipt = Signed(receipt, buyer.empty() ? player.userId : buyer);
    }
    receipt["product_code"] = productCode;
    receipt["price"] = "0";  // never taken: the server grants from its own catalogue
    receipt["currency"] = "USD";
    receipt["transaction_data"] = "";
    return Game(server, player, "ToS_PAYMENT", std::move(receipt));
}

TEST(DevServerShop, ReceiptsAreCheckedAndEachOrderGrantsOnceFromTheServersCatalogue) {
    testsupport::TempFolder root("devserver-store");
    std::ofstream(root / "config.json") << StoreConfig().dump();
    DevServerProcess server({}, {"--events", (root / "config.json").string()});
    const Player player = NewGuest(server);
    const Player other = NewGuest(server);

    const auto packs = Game(server, player, "ToS_GET_PRICE").body["ruby_price_data"];
    ASSERT_EQ(packs["RUBY01"]["p_code"], "ruby_pack_01");
    ASSERT_EQ(packs["RUBY01"]["amount"], 10);

    // Refused receipts: forged signature, another key (the TLS key), the HMAC under the key the
    // client's settings once carried, a cheaper product's receipt, no order id.
    json forged = Signed(Receipt("test-ok.1", "ruby_pack_02"), player.userId);
    forged["signature"] = engine::codec::Base64Encode("forged");
    EXPECT_EQ(Pay(server, player, "RUBY02", forged).body["result"], "FAIL");
    EXPECT_EQ(Pay(server, player, "RUBY02",
                  Signed(Receipt("test-ok.1", "ruby_pack_02"), player.userId, TestStoreKey("server.key")))
                  .body["result"],
              "FAIL");
    json shipped = Signed(Receipt("test-ok.1", "ruby_pack_02"), player.userId);
    shipped["signature"] = engine::codec::Base64Encode(engine::codec::HmacSha256(
        "desktop-test-store-receipt-key", shipped["signed_data"].get<std::string>()));
    EXPECT_EQ(Pay(server, player, "RUBY02", shipped).body["result"], "FAIL");
    EXPECT_EQ(Pay(server, player, "RUBY02", Receipt("test-ok.1", "ruby_pack_01")).body["result"], "FAIL");
    EXPECT_EQ(Pay(server, player, "RUBY02", Receipt("", "ruby_pack_02")).body["result"], "FAIL");
    EXPECT_EQ(ErrorCode(Pay(server, player, "RUBY99", Receipt("test-ok.2", "ruby_pack_02"))), "200003");

    // The receipt names its buyer: another player redeeming it first gets nothing and leaves the
    // order to its buyer.
    const auto first = Pay(server, other, "RUBY02", Receipt("test-ok.1", "ruby_pack_02", player.userId));
    EXPECT_EQ(first.body["result"], "FAIL");
    EXPECT_EQ(first.body["ruby"]["ruby"], 0);
    const auto paid = Pay(server, player, "RUBY02", Receipt("test-ok.1", "ruby_pack_02"));
    ASSERT_EQ(paid.body["result"], "SUCCESS") << paid.body.dump();
    EXPECT_EQ(paid.body["ruby"]["ruby"], 55) << "the pack's amount, not the client's price";
    const std::string paymentId = paid.body["payment_id"];
    EXPECT_FALSE(paymentId.empty());
    // The same order again: settled before, the same payment id, nothing more granted.
    const auto again = Pay(server, player, "RUBY02", Receipt("test-ok.1", "ruby_pack_02"));
    EXPECT_EQ(again.body["result"], "SUCCESS");
    EXPECT_EQ(again.body["payment_id"], paymentId);
    EXPECT_EQ(again.body["ruby"]["ruby"], 55);
    // Another player's order id, even in a receipt naming that player.
    const auto stolen = Pay(server, other, "RUBY02", Receipt("test-ok.1", "ruby_pack_02"));
    EXPECT_EQ(stolen.body["result"], "FAIL");
    EXPECT_EQ(stolen.body["ruby"]["ruby"], 0);

    // A store package sells once per player, then shows sold out to that player only.
    const auto package = Pay(server, player, "PACKAGE01", Receipt("test-ok.3", "package_starter"));
    ASSERT_EQ(package.body["result"], "SUCCESS");
    EXPECT_EQ(package.body["ruby"]["free"], 30);
    EXPECT_EQ(package.body["item_data"]["B_01_HAMMER"], 2);
    EXPECT_EQ(package.body["pkg_price_data"]["PACKAGE01"]["available"], "0");
    EXPECT_EQ(Pay(server, player, "PACKAGE01", Receipt("test-ok.4", "package_starter")).body["result"],
              "FAIL");
    EXPECT_EQ(Game(server, other, "ToS_GET_PRICE").body["pkg_price_data"]["PACKAGE01"]["available"], "1");
    EXPECT_EQ(ErrorCode(Pay(server, player, "PACKAGE02", Receipt("test-ok.5", "package_starter"))), "200003")
        << "a ruby package is not sold through the store";
}

TEST(DevServerShop, ARubyPackageIsSoldOnceAtItsOwnPrice) {
    testsupport::TempFolder root("devserver-rubypkg");
    std::ofstream(root / "config.json") << StoreConfig().dump();
    DevServerProcess server({}, {"--events", (root / "config.json").string()});
    const Player player = NewGuest(server);
    const auto buy = [&](const char* code, const char* type) {
        return Game(server, player, "ToS_BUY_ITEM",
                    {{"product_code", code}, {"amount", 1}, {"price", "1"}, {"price_type", type}});
    };
    EXPECT_EQ(buy("PACKAGE02", "RUBY").body["buy_flag"], 2)
        << "too few rubies; the client's price is not taken";
    ASSERT_EQ(Pay(server, player, "RUBY02", Receipt("test-ok.7", "ruby_pack_02")).body["result"], "SUCCESS");
    EXPECT_EQ(buy("PACKAGE01", "RUBY").body["buy_flag"], 2) << "a store package is not sold for rubies";
    const auto bought = buy("PACKAGE02", "RUBY");
    ASSERT_EQ(bought.body["buy_flag"], 1);
    EXPECT_EQ(bought.body["ruby"]["ruby"], 5);
    EXPECT_EQ(bought.body["item_data"]["B_05_SHUFFLE"], 1);
    EXPECT_EQ(bought.body["pkg_price_data"]["PACKAGE02"]["available"], "0");
    EXPECT_EQ(buy("PACKAGE02", "RUBY").body["buy_flag"], 2) << "sold once";
}

// A configured package with a value of the wrong kind fails its own request only.
TEST(DevServerShop, AMalformedPackageFailsItsRequestAndTheServerGoesOn) {
    testsupport::TempFolder root("devserver-badpkg");
    json config = StoreConfig();
    config["pkg_price_data"]["PACKAGE02"]["price"] = 50;
    std::ofstream(root / "config.json") << config.dump();
    DevServerProcess server({}, {"--events", (root / "config.json").string()});
    const Player player = NewGuest(server);
    const auto buy =
        Game(server, player, "ToS_BUY_ITEM",
             {{"product_code", "PACKAGE02"}, {"amount", 1}, {"price", "50"}, {"price_type", "RUBY"}});
    EXPECT_NE(ErrorCode(buy), "");
    EXPECT_EQ(Pay(server, player, "RUBY02", Receipt("test-ok.8", "ruby_pack_02")).body["result"], "SUCCESS")
        << "the next request is answered as before";
}

TEST(DevServerShop, AStoreKeyThatDoesNotReadStopsTheStart) {
    testsupport::TempFolder root("devserver-store-key");
    std::ofstream(root / "not-a-key.pem") << "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n";
    EXPECT_THROW(DevServerProcess({}, {"--store-key", (root / "not-a-key.pem").string()}),
                 std::runtime_error);
}

TEST(DevServerShop, ADropAfterThePaymentKeepsTheGrantAndTheRetryGrantsNothing) {
    testsupport::TempFolder root("devserver-drop");
    std::ofstream(root / "config.json") << StoreConfig().dump();
    DevServerProcess server({}, {"--events", (root / "config.json").string()});
    const Player player = NewGuest(server);
    ASSERT_TRUE(server.SetFault("ToS_PAYMENT", "drop_after"));
    EXPECT_EQ(Pay(server, player, "RUBY01", Receipt("test-ok.9", "ruby_pack_01")).name, "<transport error>");
    const auto retry = Pay(server, player, "RUBY01", Receipt("test-ok.9", "ruby_pack_01"));
    EXPECT_EQ(retry.body["result"], "SUCCESS");
    EXPECT_EQ(retry.body["options"].value("settled", ""), "before") << "the reply says it was settled before";
    EXPECT_EQ(retry.body["ruby"]["ruby"], 10) << "granted once";
}

TEST(DevServerShop, TheBuyPriceIsTheServers) {
    DevServerProcess server;
    const Player player = NewGuest(server);
    const auto buy =
        Game(server, player, "ToS_BUY_ITEM",
             {{"product_code", "B_01_HAMMER"}, {"amount", 3}, {"price", "0"}, {"price_type", "RUBY"}});
    EXPECT_EQ(buy.body["buy_flag"], 2);  // no rubies; the client's price is not taken
}

TEST(DevServerShop, TheClientsCodesArePricedAndStartItemsGoWithThePlay) {
    testsupport::TempFolder root("devserver-codes");
    std::ofstream(root / "config.json") << StoreConfig().dump();
    DevServerProcess server({}, {"--events", (root / "config.json").string()});
    const Player player = NewGuest(server);
    const auto prices = Game(server, player, "ToS_GET_PRICE").body["price_data"];
    for (const char* code : {"S_01_LADYBUG", "S_02_RANDOM_FORK", "S_03_LIGHTNINGBALL", "S_04_SQUEEZER"})
        EXPECT_TRUE(prices["START"].contains(code)) << code;
    for (const char* code :
         {"B_01_HAMMER", "B_02_H_FIREWORK", "B_03_V_FIREWORK", "B_04_P_BRUSH", "B_05_SHUFFLE"})
        EXPECT_TRUE(prices["BOOSTER"].contains(code)) << code;
    EXPECT_TRUE(prices["LIFE"].contains("LIFE_01_FULL"));

    ASSERT_EQ(Pay(server, player, "RUBY01", Receipt("test-ok.fork", "ruby_pack_01")).body["result"],
              "SUCCESS");
    const json& fork = prices["START"]["S_02_RANDOM_FORK"][0];
    const auto bought = Game(server, player, "ToS_BUY_ITEM",
                             {{"product_code", "S_02_RANDOM_FORK"},
                              {"amount", fork["amount"]},
                              {"price", "8"},
                              {"price_type", "RUBY"}});
    ASSERT_EQ(bought.body["buy_flag"], 1);
    const int forks = bought.body["item_data"]["S_02_RANDOM_FORK"];
    const auto play = Game(server, player, "ToS_PLAY_GAME",
                           {{"mode", "N"}, {"stage_number", 101}, {"start_items", {"S_02_RANDOM_FORK"}}});
    ASSERT_EQ(play.name, "ToC_PLAY_GAME") << play.body.dump();
    EXPECT_EQ(play.body["life"]["life"], 4);
    EXPECT_EQ(play.body["item_data"]["S_02_RANDOM_FORK"], forks - 1);
}

TEST(DevServerShop, ContinuesAreChargedAndAddNothing) {
    testsupport::TempFolder root("devserver-continue");
    std::ofstream(root / "config.json")
        << json{{"events",
                 {{{"event_code", "AD_CONFIG"},
                   {"add_info", {{"CONTINUE_AD_USE", "1"}, {"CONTINUE_COUNT", "5"}}}}}}}
               .dump();
    DevServerProcess server({}, {"--events", (root / "config.json").string()});
    const Player player = NewGuest(server);
    const auto buy = [&](const std::string& price) {
        return Game(
            server, player, "ToS_BUY_ITEM",
            {{"product_code", "C_01_MOVE5"}, {"amount", 1}, {"price", price}, {"price_type", "RUBY"}});
    };
    EXPECT_EQ(buy("0").body["buy_flag"], 2);
    ASSERT_TRUE(server.SetPlayer({{"free_ruby", 10}, {"items", {{"B001", 2}}}}));
    const auto bought = buy("1");
    EXPECT_EQ(bought.body["buy_flag"], 1);
    EXPECT_EQ(bought.body["ruby"]["free"], 1);  // the row's price, 9, not the client's
    EXPECT_FALSE(bought.body["item_data"].contains("C_01_MOVE5"));
    EXPECT_EQ(bought.body["item_data"]["B001"], 2);

    const auto start = Game(server, player, "ToS_START_AD", {{"ad_type", "continue1"}, {"ad_max_count", 5}});
    ASSERT_EQ(start.body["result"], 1);
    const auto end = Game(server, player, "ToS_END_AD",
                          {{"ad_type", "continue1"}, {"session_key", start.body["session_key"]}});
    EXPECT_EQ(end.body["result"], 1);
    EXPECT_EQ(end.body["count"], 1);
    EXPECT_EQ(end.body["ruby"]["free"], 1);
    EXPECT_TRUE(end.body["reward_info"].empty());
    EXPECT_EQ(Game(server, player, "ToS_EVENT_INFO").body["ad_counts"]["continue"], 1);
}

// Ads follow the server's own AD_CONFIG: switches, daily maxima (whatever the client claims),
// next times, session keys per placement used once, configured rewards, and counts that start
// again each UTC day.

TEST(DevServerShop, ThePiggyBankIsSoldOnceFromItsBuyThreshold) {
    testsupport::TempFolder root("devserver-piggy-sale");
    json config = StoreConfig();
    config["events"] = {{{"event_code", "PIGGY_BANK"},
                         {"add_info",
                          {{"PREIOD", "2000-01-01 00:00:00~2099-01-01 00:00:00"},
                           {"P_CODE", "piggy_bank"},
                           {"MAX_STACK_COIN", "150"},
                           {"BUY_STACK_COIN", "50"},
                           {"ADD_REWARD", "B_01_HAMMER:2"}}}}};
    std::ofstream(root / "config.json") << config.dump();
    DevServerProcess server({}, {"--events", (root / "config.json").string()});
    const Player player = NewGuest(server);
    const Player other = NewGuest(server);
    const auto piggyPeriod = [&](const Player& who) {
        const Answer info = Game(server, who, "ToS_EVENT_INFO");
        for (const json& event : info.body["event_info"])
            if (event["event_code"] == "PIGGY_BANK") return event["add_info"]["PREIOD"].get<std::string>();
        return std::string("<none>");
    };

    ASSERT_TRUE(server.SetPlayer({{"user_id", player.userId}, {"piggy_coin", 49}}));
    EXPECT_EQ(Pay(server, player, "PIGGY_BANK", Receipt("test-ok.p1", "piggy_bank")).body["result"], "FAIL")
        << "below the buy threshold";
    EXPECT_EQ(Pay(server, player, "PIGGY_BANK", Receipt("test-ok.p2", "ruby_pack_01")).body["result"], "FAIL")
        << "another product's receipt";

    ASSERT_TRUE(server.SetPlayer({{"user_id", player.userId}, {"piggy_coin", 150}}));
    const Answer paid = Pay(server, player, "PIGGY_BANK", Receipt("test-ok.p3", "piggy_bank"));
    ASSERT_EQ(paid.body["result"], "SUCCESS") << paid.body.dump();
    EXPECT_EQ(paid.body["ruby"]["ruby"], 150);
    EXPECT_EQ(paid.body["item_data"]["B_01_HAMMER"], 2) << "full: the extra reward";
    const Answer again = Pay(server, player, "PIGGY_BANK", Receipt("test-ok.p3", "piggy_bank"));
    EXPECT_EQ(again.body["result"], "SUCCESS");
    EXPECT_EQ(again.body["payment_id"], paid.body["payment_id"]);
    EXPECT_EQ(again.body["ruby"]["ruby"], 150) << "the same order grants nothing";

    EXPECT_EQ(piggyPeriod(player), "2000-01-01 00:00:00~2000-01-01 00:00:00");
    EXPECT_EQ(Game(server, player, "ToS_EVENT_INFO").body["piggy_coin"], 0);
    ASSERT_TRUE(server.SetPlayer({{"user_id", player.userId}, {"piggy_coin", 150}}));
    EXPECT_EQ(Pay(server, player, "PIGGY_BANK", Receipt("test-ok.p4", "piggy_bank")).body["result"], "FAIL")
        << "bought once";
    EXPECT_EQ(piggyPeriod(other), "2000-01-01 00:00:00~2099-01-01 00:00:00") << "another player's bank runs";

    // Half full: the rubies without the extra reward.
    ASSERT_TRUE(server.SetPlayer({{"user_id", other.userId}, {"piggy_coin", 75}}));
    const Answer half = Pay(server, other, "PIGGY_BANK", Receipt("test-ok.p5", "piggy_bank"));
    ASSERT_EQ(half.body["result"], "SUCCESS");
    EXPECT_EQ(half.body["ruby"]["ruby"], 75);
    EXPECT_FALSE(half.body["item_data"].contains("B_01_HAMMER"));
}

// The player test control: values of the kinds it knows, all or nothing.
// exist_flag 0: no account, 1: one that cleared a stage, 2: one that never did. On 0 or 2 the
// guest's record takes the Facebook id; on 1 the guest is retired and the saved game kept. The
// configuration's "transfer_popups" come with the reply.

}  // namespace
