#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/codec/JsonRecord.h"
#include "net/WireContainers.h"

namespace wirecontainertest {

struct Holder {
    WireList<int32_t> list;
    WireMap<std::string> map;
    WireMap<WireList<int32_t>> nested;
};
CODEC_RECORD(Holder, list, map, nested)

}  // namespace wirecontainertest

namespace {

using nlohmann::json;
using wirecontainertest::Holder;

json Written(const Holder& holder) {
    return json::parse(engine::codec::ToJsonText(holder));
}

TEST(WireContainers, UnsetWritesNullSetWritesValue) {
    Holder holder;
    EXPECT_TRUE(holder.list.IsNull());
    EXPECT_EQ(Written(holder), json::parse(R"({"list": null, "map": null, "nested": null})"));

    holder.list = {};  // set, even though empty
    holder.map["k"] = "v";
    holder.nested["a"];  // an unset list inside a set map
    EXPECT_FALSE(holder.list.IsNull());
    EXPECT_EQ(Written(holder), json::parse(R"({"list": [], "map": {"k": "v"}, "nested": {"a": null}})"));

    Holder pushed;
    pushed.list.push_back(4);
    pushed.nested["a"].push_back(1);
    EXPECT_EQ(Written(pushed), json::parse(R"({"list": [4], "map": null, "nested": {"a": [1]}})"));
    pushed.list.clear();  // never assigned, empty again
    EXPECT_TRUE(pushed.list.IsNull());

    const std::vector<int32_t> items{1, 2};
    Holder assigned;
    assigned.list = items;
    const Holder copy = assigned;
    EXPECT_EQ(Written(copy)["list"], json::parse("[1, 2]"));
    EXPECT_TRUE(WireList<int32_t>().IsNull());
    EXPECT_FALSE(WireList<int32_t>(std::vector<int32_t>{}).IsNull());
    EXPECT_FALSE(WireMap<int32_t>({{"a", 1}}).IsNull());
}

TEST(WireContainers, ReadNullAbsentEmptyAndRejected) {
    struct Case {
        const char* text;
        const char* expected;  // what the filled holder writes after reading `text`
    };
    // The holder is filled before each read: absent and rejected keys keep its values.
    const Case cases[] = {
        {R"({})", R"({"list": [9], "map": {"a": "b"}, "nested": {"x": [9]}})"},
        {R"({"list": null, "map": null, "nested": null})", R"({"list": null, "map": null, "nested": null})"},
        {R"({"list": [], "map": {}, "nested": {}})", R"({"list": [], "map": {}, "nested": {}})"},
        {R"({"list": [1, 2], "nested": {"a": null, "b": [3]}})",
         R"({"list": [1, 2], "map": {"a": "b"}, "nested": {"a": null, "b": [3]}})"},
        {R"({"list": [1, "2"], "map": {"k": 1}, "nested": {"a": [1], "b": "x"}})",
         R"({"list": [9], "map": {"a": "b"}, "nested": {"x": [9]}})"},
        {R"({"list": {"a": 1}, "map": ["a"], "nested": [[1]]})",
         R"({"list": [9], "map": {"a": "b"}, "nested": {"x": [9]}})"},
        {R"({"list": 3000000000, "map": "a", "nested": 1})",
         R"({"list": [9], "map": {"a": "b"}, "nested": {"x": [9]}})"},
    };
    for (const auto& c : cases) {
        Holder holder;
        holder.list = {9};
        holder.map = {{"a", "b"}};
        holder.nested = {{"x", {9}}};
        bool ok = false;
        ASSERT_NO_THROW(ok = engine::codec::ParseRecord(c.text, holder)) << c.text;
        EXPECT_TRUE(ok) << c.text;
        EXPECT_EQ(Written(holder), json::parse(c.expected)) << c.text;
    }
}

TEST(WireContainers, ReadNullIsUnsetAndEmptyIsSet) {
    Holder holder;
    ASSERT_TRUE(engine::codec::ParseRecord(R"({"list": null, "map": {}})", holder));
    EXPECT_TRUE(holder.list.empty());
    EXPECT_TRUE(holder.list.IsNull());
    EXPECT_TRUE(holder.map.empty());
    EXPECT_FALSE(holder.map.IsNull());
}

TEST(WireContainers, BehaveAsVectorAndMap) {
    Holder holder;
    ASSERT_TRUE(
        engine::codec::ParseRecord(R"({"list": [5, 6, 7], "nested": {"b": [2], "a": [1, 1]}})", holder));
    EXPECT_EQ(holder.list, (std::vector<int32_t>{5, 6, 7}));
    EXPECT_EQ(holder.list[1], 6);
    int sum = 0;
    for (const int32_t v : holder.list)
        sum += v;
    EXPECT_EQ(sum, 18);
    ASSERT_EQ(holder.nested.size(), 2u);
    EXPECT_EQ(holder.nested.begin()->first, "a");
    EXPECT_EQ(holder.nested.at("a").size(), 2u);
    EXPECT_EQ(holder.nested.count("c"), 0u);
    const std::vector<int32_t>& plain = holder.list;
    EXPECT_EQ(plain.size(), 3u);
}

// The record reader relies on this: a value that does not fit raises one of nlohmann's
// exceptions from nlohmann's own get<>().
TEST(WireContainers, DirectGetOfBadValueRaisesJsonException) {
    EXPECT_THROW(json("x").get<WireList<int32_t>>(), nlohmann::json::exception);
    EXPECT_THROW(json::parse(R"({"a": 1})").get<WireMap<std::string>>(), nlohmann::json::exception);
    EXPECT_EQ(json::parse("[1, 2]").get<WireList<int32_t>>().size(), 2u);
    EXPECT_TRUE(json().get<WireMap<int32_t>>().IsNull());
}

}  // namespace
