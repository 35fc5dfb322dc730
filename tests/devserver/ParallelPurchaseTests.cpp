// Many devices buying at the same moment against one server: every paid purchase is granted once,
// to its buyer, and the server's orders and the players' wallets agree.

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/DesktopStoreHelper.h"
#include "tests/devserver/ServerCalls.h"
#include "tests/support/DevServer.h"
#include "tests/support/StoreReader.h"

namespace {

// Drives one server process through three phases: guests log in from parallel threads, the main
// thread signs one receipt per guest with a shared timestamp, and parallel threads then pay with
// each receipt twice. Each phase joins its threads before the next begins, so the main thread
// reads results only after the workers have finished writing them. The checks compare three views
// of the same purchases: the replies, a fresh read of each wallet, and the order rows in the
// server's database file.
constexpr int kPlayers = 60;

// Each worker thread writes only to its own Buyer, so the vector needs no lock.
struct Buyer {
    Player player;
    engine::services::StorePurchase receipt;
    Answer first;
    Answer again;  // the same receipt once more, as after a lost reply
    int rubies = -1;
};

TEST(DevServerParallelPurchase, SixtyFreshPlayersBuyAtOnceAndEachPaidPurchaseIsGrantedOnce) {
    DevServerProcess server;

    // The vector has its full size before any thread starts, because the threads hold references
    // to its elements and growing it would leave them dangling.
    std::vector<Buyer> buyers(kPlayers);
    {
        std::vector<std::thread> threads;
        for (Buyer& buyer : buyers)
            threads.emplace_back([&server, &buyer] { buyer.player = NewGuest(server); });
        for (std::thread& thread : threads)
            thread.join();
    }
    // Every device's store makes its receipt in the same millisecond.
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    for (Buyer& buyer : buyers) {
        // The time is equal for all, so only the user id tells one buyer's receipt inputs from
        // another's.
        auto receipt = engine::services::DesktopStoreHelper::MakeReceipt(
            "ruby_pack_01", "USERID:" + buyer.player.userId, now);
        ASSERT_TRUE(receipt) << "the development set-up's test-store key signs";
        buyer.receipt = std::move(*receipt);
    }

    const auto pay = [&server](const Buyer& buyer) {
        return Game(server, buyer.player, "ToS_PAYMENT",
                    {{"product_code", "RUBY01"},
                     {"signed_data", buyer.receipt.signedData},
                     {"signature", buyer.receipt.signature},
                     {"price", "0.99"},
                     {"currency", "USD"}});
    };
    {
        std::vector<std::thread> threads;
        for (Buyer& buyer : buyers)
            threads.emplace_back([&pay, &buyer] {
                // The two calls run in order on one thread, so the second is a true repeat while
                // other buyers' payments overlap it.
                buyer.first = pay(buyer);
                buyer.again = pay(buyer);
            });
        for (std::thread& thread : threads)
            thread.join();
    }
    std::set<std::string> paymentIds;
    for (Buyer& buyer : buyers) {
        SCOPED_TRACE(buyer.player.userId);
        ASSERT_EQ(buyer.first.name, "ToC_PAYMENT") << buyer.first.body.dump();
        EXPECT_EQ(buyer.first.body.value("result", ""), "SUCCESS");
        EXPECT_EQ(buyer.first.body["ruby"]["ruby"], 10);
        ASSERT_EQ(buyer.again.name, "ToC_PAYMENT");
        EXPECT_EQ(buyer.again.body.value("result", ""), "SUCCESS");
        EXPECT_EQ(buyer.again.body["options"].value("settled", ""), "before");
        // The defaults differ, so two replies that both lack a payment_id do not compare equal.
        EXPECT_EQ(buyer.again.body.value("payment_id", ""), buyer.first.body.value("payment_id", "?"));
        paymentIds.insert(buyer.first.body.value("payment_id", ""));
        // The client's view of the wallet, read afresh.
        buyer.rubies = Game(server, buyer.player, "ToS_GET_PRICE").body["ruby"].value("ruby", -1);
        EXPECT_EQ(buyer.rubies, 10) << "granted once";
    }
    // Two buyers sharing one payment id would leave 59 entries in the set.
    EXPECT_EQ(paymentIds.size(), static_cast<std::size_t>(kPlayers));
    // The store: one order per buyer, each its own.
    const testsupport::StoreReader store(server.dataFolder() / "game.db");
    const std::vector<json> orders = store.Rows("SELECT order_id, user_id FROM store_orders");
    ASSERT_EQ(orders.size(), static_cast<std::size_t>(kPlayers));
    std::set<std::string> owners;
    for (const json& order : orders)
        owners.insert(order.value("user_id", ""));
    // With 60 rows, 60 distinct owners rule out one buyer holding two orders while another has
    // none.
    EXPECT_EQ(owners.size(), static_cast<std::size_t>(kPlayers));
}

}  // namespace
