/*
 * Checks shop records that combine server or saved text with details from a plugged-in store
 * table: price texts, sale periods and ISO dates. Packs and payments reach the table through a
 * lookup callback when asked, so a record built before the table is filled still picks up its
 * product's details. Sale periods read the fixture's clock, which a test moves by assigning to
 * now. Plain price and date conversions need neither and run without the fixture.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "ShopTestSupport.h"
#include "core/UtcDateTime.h"
#include "shop/PaymentData.h"
#include "shop/PriceTime.h"
#include "shop/RubyPrice.h"
#include "shop/SaveDateTime.h"
#include "shop/SkuData.h"

namespace {

using namespace shop_test;

class StoreRecordTest : public ShopTest {
protected:
    // Plugs a store table in as the client state would.
    void ListInStore(SkuData sku) {
        // The key is read before the record is emptied: std::move is only a cast, and the move
        // happens in the assignment, after operator[] has found the slot. A second record with the
        // same id replaces the first.
        skus[sku.storeId] = std::move(sku);
        // The callback captures this fixture, so products added later are found too. An unlisted
        // id must give null, which makes the records use their fallbacks.
        SkuData::SetLookup([this](const std::string& id) -> const SkuData* {
            const auto found = skus.find(id);
            return found == skus.end() ? nullptr : &found->second;
        });
    }
    std::map<std::string, SkuData> skus;
};

TEST(SkuDataTest, PlainPriceFromMicros) {
    struct Case {
        int64_t micros;
        const char* expected;
    };
    // Amounts are millionths of a currency unit. The fraction decides on decimals, not the rounded
    // text: 20 micros is 0.00002 and prints as 0.00, while 10 micros prints as 0.
    const Case cases[] = {
        {0, "US$4.99"},              // no micros: the display text
        {4990000, "4.99"},           // a fraction: two decimals
        {990000, "0.99"},            //
        {1000000, "1"},              // none: no decimals
        {1200000000, "1,200"},       // grouped in threes
        {12345670000, "12,345.67"},  // grouped, with decimals
        {20, "0.00"},                // fraction above the threshold
        {10, "0"},                   // fraction not above it
    };
    for (const Case& c : cases) {
        SkuData sku;
        sku.symbolPrice = "US$4.99";
        sku.price_amount_micros = c.micros;
        EXPECT_EQ(sku.comsumePrice(), c.expected) << c.micros;
        EXPECT_EQ(sku.displayPrice(), "US$4.99");
    }
}

TEST_F(StoreRecordTest, RubyPackAndPurchaseReadTheStoreDetailsOfTheirProduct) {
    const RubyPrice pack = RubyPrice::FromServer(Read<P_Ruby_Price>(
        R"({"p_code":"ruby_pack_1","price":"0.99","amount":100,"original_amount":80,"icon_type":"HOT",
            "ribbon_color":"PINK","ribbon_text":"+20%\\nbonus","add_info":{"K":"V"}})"));
    EXPECT_EQ(pack.amount, 100);
    EXPECT_EQ(pack.original_amount, 0) << "not copied from the server";
    EXPECT_EQ(pack._price, "0.99");
    EXPECT_EQ(pack.icon_type, "HOT");
    EXPECT_EQ(pack.ribbon_color, "PINK");
    // JSON reads the two backslashes as one, so the text holds a backslash and an n, not a line
    // break.
    EXPECT_EQ(pack.ribbon_text, "+20%\\nbonus");
    EXPECT_EQ(pack.add_info.at("K"), "V");

    PaymentData payment;
    payment.store_id = "ruby_pack_1";
    // Each record has its own fallback: the pack puts a dollar sign before the server's price and
    // reports krw, the payment reports an empty currency and 0.
    EXPECT_EQ(pack.displayPrice(), "$0.99") << "a product the store does not list";
    EXPECT_EQ(pack.price_currency_code(), "krw");
    EXPECT_EQ(payment.price_currency_code(), "");
    EXPECT_EQ(payment.price_amount_micros(), 0);

    ListInStore(SkuData{"ruby_pack_1", "1,200원", "KRW", 1200000000, "Rubies", ""});
    EXPECT_EQ(pack.displayPrice(), "1,200원");
    EXPECT_EQ(pack.price_currency_code(), "KRW");
    EXPECT_EQ(payment.price_currency_code(), "KRW");
    EXPECT_EQ(payment.price_amount_micros(), 1200000000);

    // The setter changes the fallback price. The code must change as well, because a listed
    // product shows the store's text.
    RubyPrice changed = pack;
    changed.displayPrice("2.99");
    changed.p_code = "unlisted";
    EXPECT_EQ(changed.displayPrice(), "$2.99");
}

TEST_F(StoreRecordTest, SalePeriodRunsFromItsStartUntilItsEnd) {
    const PriceTime sale = PriceTime::FromText("2019-03-10 11:00:00~2019-03-10 13:00:00").value();
    struct Case {
        int64_t at;
        bool running;
        int64_t left;
    };
    // The period spans one hour on either side of kNow. Time left counts to the end even before
    // the start (3600 + 3601 = 7201), so a positive value does not mean the sale is running.
    const Case cases[] = {
        {kNow - 3601, false, 7201},  // before the start
        {kNow - 3600, true, 7200},   // at the start
        {kNow, true, 3600},          //
        {kNow + 3599, true, 1},      // the last second
        {kNow + 3600, false, 0},     // at the end
        {kNow + 3700, false, -100},  // after the end: negative
    };
    for (const Case& c : cases) {
        now = c.at;
        EXPECT_EQ(sale.isStartTime(), c.running) << c.at - kNow;
        EXPECT_EQ(sale.GetLeftTime(), c.left) << c.at - kNow;
    }
}

TEST_F(StoreRecordTest, SalePeriodText) {
    EXPECT_FALSE(PriceTime::FromText("")) << "empty";
    EXPECT_FALSE(PriceTime::FromText("2019-03-10 11:00:00")) << "no '~'";
    EXPECT_FALSE(PriceTime::FromText("2019-02-30 11:00:00~2019-03-10 13:00:00")) << "not a real date";
    // A third part is ignored, even when it is not a date.
    const std::optional<PriceTime> three = PriceTime::FromText("2019-03-01 00:00:00~2019-03-02 00:00:00~x");
    ASSERT_TRUE(three);
    EXPECT_EQ(three->startTime, (UtcDateTime{2019, 3, 1, 0, 0, 0}));
    EXPECT_EQ(three->endTime, (UtcDateTime{2019, 3, 2, 0, 0, 0}));
}

TEST_F(StoreRecordTest, SalePeriodFileRoundTrip) {
    const std::map<std::string, PriceTime> periods{
        {"RUBY", PriceTime{{2019, 3, 1, 10, 0, 0}, {2019, 3, 15, 23, 59, 59}}},
        {"LIFE", PriceTime{}},
    };
    const std::string text = engine::codec::ToJsonText(periods);
    // The exact comparison relies on sorted keys: LIFE before RUBY, endTime before startTime.
    EXPECT_EQ(text, R"({"LIFE":{"endTime":"0001-01-01T00:00:00Z","startTime":"0001-01-01T00:00:00Z"},)"
                    R"("RUBY":{"endTime":"2019-03-15T23:59:59Z","startTime":"2019-03-01T10:00:00Z"}})");
    std::map<std::string, PriceTime> back;
    ASSERT_TRUE(engine::codec::ParseRecord(text, back));
    EXPECT_EQ(back, periods);

    // Filled beforehand so that a kept value can be told from a default one.
    PriceTime partial{{2000, 1, 1, 0, 0, 0}, {2000, 1, 2, 0, 0, 0}};
    nlohmann::json::parse(R"({"endTime":5})").get_to(partial);
    EXPECT_EQ(partial.endTime, (UtcDateTime{2000, 1, 2, 0, 0, 0}))
        << "a key of the wrong type keeps the field";
}

TEST(SaveDateTimeTest, ReadsIsoTextInUtc) {
    struct Case {
        const char* text;
        UtcDateTime expected;
    };
    // Offsets are subtracted to reach UTC: 23:30 at -01:00 becomes 00:30 the next day. Fractions
    // of a second are dropped, and unreadable text gives the default date instead of an error.
    const Case cases[] = {
        {"2019-03-01T10:00:00Z", {2019, 3, 1, 10, 0, 0}},
        {"2019-03-01T10:00:00", {2019, 3, 1, 10, 0, 0}},
        {"2019-03-01T10:00:00.1234567Z", {2019, 3, 1, 10, 0, 0}},
        {"2019-03-01T10:00:00+09:00", {2019, 3, 1, 1, 0, 0}},
        {"2019-03-01T23:30:00-01:00", {2019, 3, 2, 0, 30, 0}},
        {"2019-02-29T10:00:00Z", {}},  // no such day
        {"2019-03-01", {}},
        {"2019-03-01T10:00:00Zjunk", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveDateTime::FromText(c.text), c.expected) << c.text;
    EXPECT_EQ(SaveDateTime::ToText({2019, 3, 1, 9, 5, 7}), "2019-03-01T09:05:07Z");
}

}  // namespace
