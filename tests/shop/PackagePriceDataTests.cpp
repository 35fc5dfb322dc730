/*
 * Checks which packages PackagePriceData holds, and in what order, after replies and sorts.
 * SetParsing replaces the whole catalogue and orders it, PackageSort then moves sold-out packages
 * behind those on sale, and the lookups read the result in its current order. Most tests build
 * their package lists by hand, while two feed reply text, one of them through the catalogue that
 * LocalData shares. Order is the main thing compared, so the tests turn a catalogue into its list
 * of keys.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShopTestSupport.h"
#include "core/LocalData.h"
#include "net/Packets.h"
#include "shop/PackagePriceData.h"

namespace {

using namespace shop_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// By default a package is on sale and has no store id, so a test names only the fields its case
// depends on.
P_PackageInfo Package(int order, std::string available = "1", std::string pcode = "") {
    P_PackageInfo package;
    package.order = order;
    package.available = std::move(available);
    package.pcode = std::move(pcode);
    return package;
}

// Keeps the catalogue's own sequence, so comparing the returned keys checks order as well as
// content.
std::vector<std::string> Keys(const PackagePriceData& catalogue) {
    std::vector<std::string> keys;
    for (const auto& [key, package] : catalogue.GetPackageInfo())
        keys.push_back(key);
    return keys;
}

TEST(PackagePriceDataTest, ParsingOrdersAscendingFromZero) {
    struct Case {
        std::vector<int> orders;  // given as keys "a", "b", "c" ... in this order
        std::vector<std::string> expected;
    };
    // In the first case a, b and c get orders 3, 1 and 2, so ascending order reads b, c, a.
    const std::vector<Case> cases{
        {{3, 1, 2}, {"b", "c", "a"}},
        {{2, 0, 1}, {"b", "c", "a"}},
        {{-1, 0}, {"b", "a"}},                 // order 0 first even before a negative one
        {{-1, -3, 2}, {"b", "a", "c"}},        // no 0: ascending
        {{1, 5, 1, 1}, {"a", "c", "d", "b"}},  // equal orders keep the given order
        {{}, {}},
    };
    for (const Case& c : cases) {
        PackagePriceData::PackageList listed;
        for (size_t i = 0; i < c.orders.size(); ++i)
            listed.emplace_back(std::string(1, static_cast<char>('a' + i)), Package(c.orders[i]));
        PackagePriceData catalogue;
        // SetParsing takes the packages out of the list it is given, so a list serves for one call
        // and cannot be parsed again.
        catalogue.SetParsing(listed);
        EXPECT_THAT(Keys(catalogue), ElementsAreArray(c.expected)) << ::testing::PrintToString(c.orders);
        EXPECT_THAT(listed, IsEmpty()) << "the given packages are emptied";
    }
}

TEST(PackagePriceDataTest, ReplyReplacesTheCatalogue) {
    // PKG_B comes first in the text but has order 2, so the expected sequence can only come from
    // sorting by order. PACKAGEAD leaves out most fields and must still read.
    auto reply = Read<ToC_PACKETBASE>(R"({"pkg_price_data":{
        "PKG_B":{"pcode":"store.b","name":"2101","order":2,"available":"1","price":"4.99","price_type":"PAYMENT",
                 "rewards":{"RUBY":100,"B_01_HAMMER":2}},
        "PKG_A":{"pcode":"store.a","name":"2100","order":1,"available":"0","price":"30","price_type":"RUBY"},
        "PACKAGEAD":{"order":0,"available":"1"}}})");
    PackagePriceData catalogue;
    // The catalogue starts with a package that the reply lacks, which shows that parsing replaces
    // the content and does not merge into it.
    PackagePriceData::PackageList old{{"OLD", Package(0)}};
    catalogue.SetParsing(old);
    catalogue.SetParsing(reply.pkg_price_data);
    EXPECT_THAT(Keys(catalogue), ElementsAre("PACKAGEAD", "PKG_A", "PKG_B"));
    EXPECT_THAT(reply.pkg_price_data, IsEmpty());
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(catalogue.GetPackageInfo("PKG_B"), nullptr);
    EXPECT_EQ(catalogue.GetPackageInfo("PKG_B")->rewards.at("B_01_HAMMER"), 2);
    EXPECT_EQ(catalogue.GetPackageName("PKG_A"), "2100");
    EXPECT_EQ(catalogue.GetPackageName("NONE"), "");
    EXPECT_TRUE(catalogue.IsPackagePriceData("PKG_A"));
    EXPECT_FALSE(catalogue.IsPackagePriceData("OLD"));
    EXPECT_TRUE(catalogue.IsPackagePriceData());

    auto empty = Read<ToC_PACKETBASE>(R"({"pkg_price_data":{}})");
    // An empty object must read as present and not as null, or the parse below would not be
    // testing an empty catalogue.
    ASSERT_FALSE(empty.pkg_price_data.IsNull());
    catalogue.SetParsing(empty.pkg_price_data);
    EXPECT_THAT(Keys(catalogue), IsEmpty()) << "an empty object empties the catalogue";
}

// A reply lists packages of equal order in its own order, which the catalogue keeps from the
// reply text through the common handler and again through the sort; a reply whose packages do
// not read leaves the catalogue as it was.
TEST(PackagePriceDataTest, EqualOrdersKeepTheOrderTheReplyListsThem) {
    LocalData::Init();
    ASSERT_TRUE(LocalData::ApplyCommonReply("ToC_PAYMENT", R"({"pkg_price_data":{
        "PKG_Z":{"order":1,"available":"1"},
        "PKG_B":{"order":2,"available":"1"},
        "PKG_A":{"order":1,"available":"1"},
        "PKG_M":{"order":1,"available":"0"},
        "PKG_C":{"order":1,"available":"1"}}})"));
    // The reference is taken once and used after two more replies, so those replies must refill
    // this same object and not put a new one in its place.
    PackagePriceData& catalogue = *LocalData::packagePriceData;
    // The four packages of order 1 stay as Z, A, M, C. A container sorted by key would give A, C,
    // M, Z.
    EXPECT_THAT(Keys(catalogue), ElementsAre("PKG_Z", "PKG_A", "PKG_M", "PKG_C", "PKG_B"));
    catalogue.PackageSort();
    // Only PKG_M, whose available is "0", moves to the end; the others keep their places.
    EXPECT_THAT(Keys(catalogue), ElementsAre("PKG_Z", "PKG_A", "PKG_C", "PKG_B", "PKG_M"));

    ASSERT_TRUE(LocalData::ApplyReply("ToC_BUY_ITEM", R"({"pkg_price_data":{
        "Q2":{"order":3},"Q1":{"order":3}}})"));
    EXPECT_THAT(Keys(catalogue), ElementsAre("Q2", "Q1")) << "the chains' whole-reply form too";
    // R2 alone would read, but R1 spoils the whole set. The call still returns true, so its result
    // does not tell whether the packages were taken.
    ASSERT_TRUE(LocalData::ApplyCommonReply("ToC_PAYMENT", R"({"pkg_price_data":{
        "R2":{"order":1},"R1":"not a package"}})"));
    EXPECT_THAT(Keys(catalogue), ElementsAre("Q2", "Q1")) << "packages that do not read change nothing";
}

TEST(PackagePriceDataTest, SortPutsSoldOutLast) {
    PackagePriceData::PackageList listed{
        {"sold1", Package(1, "0")}, {"sale9", Package(9)}, {"ad", Package(4, "1")},
        {"sold0", Package(0, "")},  {"tieA", Package(5)},  {"tieB", Package(5)},
    };
    PackagePriceData catalogue;
    catalogue.SetParsing(listed);
    catalogue.PackageSort();
    // On sale come orders 4, 5, 5, 9, then sold out 0 and 1. An empty available counts as sold
    // out, and order 0 gives a sold-out package no precedence over those on sale.
    EXPECT_THAT(Keys(catalogue), ElementsAre("ad", "tieA", "tieB", "sale9", "sold0", "sold1"));
    catalogue.PackageSort();
    EXPECT_THAT(Keys(catalogue), ElementsAre("ad", "tieA", "tieB", "sale9", "sold0", "sold1")) << "stable";
}

TEST(PackagePriceDataTest, SortOfMoreThanFiftyPackagesKeepsOnlyThePlacedOnSaleOnes) {
    PackagePriceData::PackageList listed;
    std::vector<std::string> expected;
    for (int order = 1; order <= 60; ++order) {
        // Every tenth package is sold out, which leaves 54 of the 60 on sale.
        const bool onSale = order % 10 != 0;
        listed.emplace_back("P" + std::to_string(order), Package(order, onSale ? "1" : "0"));
        if (onSale && order <= 50) expected.push_back("P" + std::to_string(order));
    }
    PackagePriceData catalogue;
    catalogue.SetParsing(listed);
    // Parsing alone drops nothing; the cut to the placed packages happens in PackageSort.
    ASSERT_EQ(catalogue.GetPackageInfo().size(), 60u);
    catalogue.PackageSort();
    // 45 packages remain: P51 to P60 are gone, and so are the sold-out P10, P20, P30, P40 and P50.
    EXPECT_THAT(Keys(catalogue), ElementsAreArray(expected));

    PackagePriceData::PackageList fiftyOne;
    for (int order = 0; order <= 50; ++order)
        fiftyOne.emplace_back("Q" + std::to_string(order), Package(order, order == 0 ? "0" : "1"));
    catalogue.SetParsing(fiftyOne);
    catalogue.PackageSort();
    // Must hold before back() is called, which is undefined on an empty list.
    ASSERT_EQ(catalogue.GetPackageInfo().size(), 51u) << "with an order 0, 51 packages sort completely";
    EXPECT_EQ(catalogue.GetPackageInfo().back().first, "Q0");
}

TEST(PackagePriceDataTest, StoreProductLookups) {
    PackagePriceData::PackageList listed{
        {"first", Package(1, "1", "store.same")},
        {"noStore", Package(2, "1", "")},
        {"second", Package(3, "1", "store.same")},
        {"other", Package(4, "0", "store.other")},
    };
    PackagePriceData catalogue;
    catalogue.SetParsing(listed);
    EXPECT_EQ(catalogue.GetFinePriceID("store.same"), "first") << "the one shown first";
    EXPECT_EQ(catalogue.GetFinePriceID("STORE.SAME"), "") << "case-sensitive";
    EXPECT_EQ(catalogue.GetFinePriceID(""), "") << "an empty store id is never found";
    // A sold-out package is still found by its store id.
    EXPECT_EQ(catalogue.GetFinePriceID("store.other"), "other");
    // Packages without a store id are skipped, while a store id shared by two packages is listed
    // twice.
    EXPECT_THAT(catalogue.GetListPcode(), ElementsAre("store.same", "store.same", "store.other"));

    catalogue.SetBuySuccess("first");
    // A key that the catalogue does not hold is ignored.
    catalogue.SetBuySuccess("missing");
    EXPECT_EQ(catalogue.GetPackageInfo("first")->available, "0");
    EXPECT_EQ(catalogue.GetPakageADKey(), "PACKAGEAD");
    // No package here has the key PACKAGEAD, so the getter answers with order 0 and an empty name.
    EXPECT_EQ(catalogue.GetADPackgaInfo().order, 0);
    EXPECT_EQ(catalogue.GetADPackgaInfo().name, "");
}

}  // namespace
