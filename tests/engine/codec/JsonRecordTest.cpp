#include "engine/codec/JsonRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wire {

struct Item {
    std::string id;
    int count = 1;
};
CODEC_RECORD(Item, id, count)

struct Profile {
    std::string name = "guest";
    int level = 1;
    std::int64_t coins = 0;
    std::uint8_t lives = 5;
    double rating = 0.5;
    bool vip = false;
    std::optional<std::string> clan;
    std::optional<int> rank = 7;
    Item favourite{"star", 3};
    std::vector<Item> bag;
    std::vector<int> scores{1, 2};
    std::map<std::string, int> flags;
    std::map<std::string, Item> slots;
    nlohmann::json extra;
};
CODEC_RECORD(Profile, name, level, coins, lives, rating, vip, clan, rank, favourite, bag, scores, flags,
             slots, extra)

// Wire records are wide: 45 fields.
struct Wide {
    int f01 = 1, f02 = 2, f03 = 3, f04 = 4, f05 = 5, f06 = 6, f07 = 7, f08 = 8, f09 = 9, f10 = 10;
    int f11 = 11, f12 = 12, f13 = 13, f14 = 14, f15 = 15, f16 = 16, f17 = 17, f18 = 18, f19 = 19, f20 = 20;
    int f21 = 21, f22 = 22, f23 = 23, f24 = 24, f25 = 25, f26 = 26, f27 = 27, f28 = 28, f29 = 29, f30 = 30;
    int f31 = 31, f32 = 32, f33 = 33, f34 = 34, f35 = 35, f36 = 36, f37 = 37, f38 = 38, f39 = 39, f40 = 40;
    std::string f41 = "41", f42 = "42", f43 = "43", f44 = "44", f45 = "45";
};
CODEC_RECORD(Wide, f01, f02, f03, f04, f05, f06, f07, f08, f09, f10, f11, f12, f13, f14, f15, f16, f17, f18,
             f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37,
             f38, f39, f40, f41, f42, f43, f44, f45)

}  // namespace wire

namespace engine::codec {
namespace {

using nlohmann::json;

TEST(JsonRecord, WritesEveryFieldByName) {
    wire::Profile p;
    p.bag = {{"gem", 2}};
    p.flags = {{"tutorial", 1}};
    const json j = p;
    for (const char* key : {"name", "level", "coins", "lives", "rating", "vip", "clan", "rank", "favourite",
                            "bag", "scores", "flags", "slots", "extra"})
        EXPECT_TRUE(HasKey(j, key)) << key;
    EXPECT_EQ(j.size(), 14u);
    EXPECT_EQ(j["name"], "guest");
    EXPECT_EQ(j["lives"], 5);
    EXPECT_TRUE(j["clan"].is_null());  // empty optional -> null
    EXPECT_EQ(j["rank"], 7);
    EXPECT_EQ(j["favourite"], json({{"id", "star"}, {"count", 3}}));
    EXPECT_EQ(j["bag"], json::parse(R"([{"id":"gem","count":2}])"));
    EXPECT_EQ(j["flags"]["tutorial"], 1);
    EXPECT_EQ(ToJsonText(wire::Item{"a", 2}), R"({"count":2,"id":"a"})");
}

TEST(JsonRecord, RoundTripsNestedVectorMapOptional) {
    wire::Profile p;
    p.name = "ann";
    p.level = 30;
    p.coins = -9000000000;
    p.lives = 255;
    p.rating = 4.25;
    p.vip = true;
    p.clan = "owls";
    p.rank.reset();
    p.favourite = {"heart", 9};
    p.bag = {{"gem", 2}, {"key", 1}};
    p.scores = {};
    p.flags = {{"a", 1}, {"b", 2}};
    p.slots = {{"left", {"sword", 1}}};
    p.extra = json{{"free", "form"}};

    wire::Profile back;
    ASSERT_TRUE(ParseRecord(ToJsonText(p), back));
    EXPECT_EQ(back.name, "ann");
    EXPECT_EQ(back.level, 30);
    EXPECT_EQ(back.coins, -9000000000);
    EXPECT_EQ(back.lives, 255);
    EXPECT_DOUBLE_EQ(back.rating, 4.25);
    EXPECT_TRUE(back.vip);
    EXPECT_EQ(back.clan, "owls");
    EXPECT_FALSE(back.rank.has_value());  // null empties the optional
    EXPECT_EQ(back.favourite.id, "heart");
    EXPECT_EQ(back.favourite.count, 9);
    ASSERT_EQ(back.bag.size(), 2u);
    EXPECT_EQ(back.bag[1].id, "key");
    EXPECT_TRUE(back.scores.empty());
    EXPECT_EQ(back.flags, p.flags);
    EXPECT_EQ(back.slots.at("left").id, "sword");
    EXPECT_EQ(back.extra, p.extra);

    // nlohmann's own conversions use the same functions.
    EXPECT_EQ(json(p).get<wire::Profile>().bag.size(), 2u);
}

TEST(JsonRecord, AbsentKeysKeepDefaults) {
    wire::Profile p;
    ASSERT_TRUE(ParseRecord(R"({"level": 12, "favourite": {"count": 8}})", p));
    EXPECT_EQ(p.level, 12);
    EXPECT_EQ(p.name, "guest");
    EXPECT_EQ(p.rank, 7);
    EXPECT_FALSE(p.clan.has_value());
    EXPECT_EQ(p.favourite.id, "star");  // nested: absent inner key keeps its default
    EXPECT_EQ(p.favourite.count, 8);
    EXPECT_EQ(p.scores, (std::vector<int>{1, 2}));

    wire::Profile empty;
    ASSERT_TRUE(ParseRecord("{}", empty));
    const wire::Profile defaults;
    EXPECT_EQ(ToJsonText(empty), ToJsonText(defaults));

    // Reading into a filled object: absent keys keep what it had.
    wire::Item item{"old", 4};
    ASSERT_TRUE(ParseRecord(R"({"id": "new"})", item));
    EXPECT_EQ(item.id, "new");
    EXPECT_EQ(item.count, 4);
}

TEST(JsonRecord, WrongTypedValuesKeepDefaultsWithoutThrowing) {
    const wire::Profile defaults;
    struct Case {
        const char* text;
        const char* field;
    };
    // One wrong value per case; no coercion between numbers, strings and bools.
    const Case cases[] = {
        {R"({"name": 42})", "name"},
        {R"({"level": "12"})", "level"},
        {R"({"level": 12.5})", "level"},
        {R"({"level": true})", "level"},
        {R"({"level": null})", "level"},
        {R"({"level": 3000000000})", "level"},  // out of int range
        {R"({"lives": 256})", "lives"},
        {R"({"lives": -1})", "lives"},
        {R"({"coins": "5"})", "coins"},
        {R"({"rating": "4.5"})", "rating"},
        {R"({"vip": 1})", "vip"},
        {R"({"vip": "true"})", "vip"},
        {R"({"clan": 5})", "clan"},
        {R"({"rank": "1"})", "rank"},
        {R"({"favourite": "heart"})", "favourite"},
        {R"({"favourite": [1]})", "favourite"},
        {R"({"bag": {"id": "x"}})", "bag"},
        {R"({"bag": [{"id": "x"}, 3]})", "bag"},  // one bad element: whole field kept
        {R"({"scores": [1, "2"]})", "scores"},
        {R"({"scores": 7})", "scores"},
        {R"({"flags": {"a": 1, "b": "x"}})", "flags"},
        {R"({"flags": [1]})", "flags"},
        {R"({"slots": {"a": 1}})", "slots"},
    };
    for (const auto& c : cases) {
        wire::Profile p;
        ASSERT_NO_THROW(EXPECT_TRUE(ParseRecord(c.text, p)) << c.text);
        EXPECT_EQ(json(p)[c.field], json(defaults)[c.field]) << c.text;
        EXPECT_EQ(ToJsonText(p), ToJsonText(defaults)) << c.text;
    }

    // A wrong field does not disturb its neighbours.
    wire::Profile p;
    ASSERT_TRUE(ParseRecord(R"({"name": 1, "level": 9, "favourite": {"id": 5, "count": 2}})", p));
    EXPECT_EQ(p.name, "guest");
    EXPECT_EQ(p.level, 9);
    EXPECT_EQ(p.favourite.id, "star");
    EXPECT_EQ(p.favourite.count, 2);

    // Numbers are numbers: an integer fills a double field.
    ASSERT_TRUE(ParseRecord(R"({"rating": 3})", p));
    EXPECT_DOUBLE_EQ(p.rating, 3.0);

    // nlohmann's own get<T>() does not throw on wrong-typed fields either.
    EXPECT_NO_THROW(json::parse(R"({"level": "x", "bag": 1})").get<wire::Profile>());
}

TEST(JsonRecord, WideRecord) {
    wire::Wide w;
    const json j = w;
    EXPECT_EQ(j.size(), 45u);
    EXPECT_EQ(j["f01"], 1);
    EXPECT_EQ(j["f40"], 40);
    EXPECT_EQ(j["f45"], "45");

    wire::Wide back;
    back.f01 = 0;
    ASSERT_TRUE(ParseRecord(R"({"f01": 100, "f39": 390, "f45": "x", "f44": 1})", back));
    EXPECT_EQ(back.f01, 100);
    EXPECT_EQ(back.f39, 390);
    EXPECT_EQ(back.f40, 40);
    EXPECT_EQ(back.f45, "x");
    EXPECT_EQ(back.f44, "44");
}

TEST(JsonRecord, HasKey) {
    const json j = json::parse(R"({"a": 1, "n": null, "o": {"b": 2}})");
    EXPECT_TRUE(HasKey(j, "a"));
    EXPECT_TRUE(HasKey(j, "n"));  // present, even though null
    EXPECT_TRUE(HasKey(j, std::string("o")));
    EXPECT_FALSE(HasKey(j, "b"));  // not searched in depth
    EXPECT_FALSE(HasKey(j, ""));
    EXPECT_FALSE(HasKey(json::array({"a"}), "a"));
    EXPECT_FALSE(HasKey(json("a"), "a"));
    EXPECT_FALSE(HasKey(json(), "a"));
}

TEST(JsonRecord, ParseJson) {
    EXPECT_EQ(ParseJson(R"({"a": [1, 2]})"), json::parse(R"({"a": [1, 2]})"));
    EXPECT_EQ(ParseJson("3"), json(3));
    for (const char* bad : {"", " ", "{", "{\"a\":}", "[1,]", "{} {}", "nul", "{'a': 1}"})
        EXPECT_FALSE(ParseJson(bad).has_value()) << bad;
}

TEST(JsonRecord, ParseRecordRejectsBadTextAndNonObjects) {
    for (const char* bad :
         {"", "not json", "{\"name\": ", "[]", "[{\"name\": \"x\"}]", "\"text\"", "42", "null"}) {
        wire::Item item{"keep", 9};
        EXPECT_FALSE(ParseRecord(bad, item)) << bad;
        EXPECT_EQ(item.id, "keep") << bad;
        EXPECT_EQ(item.count, 9) << bad;
    }
}

TEST(JsonRecord, ToJsonTextNeverThrowsOnBadUtf8) {
    const wire::Item item{std::string("a\xff"
                                      "b"),
                          1};
    std::string text;
    ASSERT_NO_THROW(text = ToJsonText(item));
    EXPECT_NE(text.find("\xef\xbf\xbd"), std::string::npos);  // U+FFFD
    EXPECT_EQ(ToJsonText(wire::Item{"x", 1}, 2), "{\n  \"count\": 1,\n  \"id\": \"x\"\n}");
}

}  // namespace
}  // namespace engine::codec

// A map's order is only in the text: the keys of one object of the top level, as written.
TEST(JsonRecordKeyOrder, TheKeysOfOneTopLevelObjectInTheTextsOrder) {
    using Keys = std::vector<std::string>;
    const struct {
        const char* text;
        const char* key;
        Keys keys;
    } cases[] = {
        {R"({"friends":{"zed":{"a":1},"amy":{"b":{"c":2}},"kim":[1,{"d":3}]},"z":1})", "friends",
         Keys{"zed", "amy", "kim"}},
        // Keys of the same name deeper down or in other objects do not count.
        {R"({"x":{"friends":{"no":1}},"list":[{"friends":{"no":2}}],"friends":{"b":1,"a":2}})", "friends",
         Keys{"b", "a"}},
        {R"({"friends":{"\u00e9":1,"a\"b":2}})", "friends", Keys{"\xC3\xA9", "a\"b"}},
        {R"({"friends":{}})", "friends", Keys{}},
        {R"({"friends":[1,2]})", "friends", Keys{}},
        {R"({"friends":null,"other":{"a":1}})", "friends", Keys{}},
        {R"({"other":{"a":1}})", "friends", Keys{}},
        {R"({"friends":{"b":1,"a":)", "friends", Keys{}},
        {R"(not json)", "friends", Keys{}},
        {R"([{"friends":{"a":1}}])", "friends", Keys{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::codec::ObjectKeyOrder(c.text, c.key), c.keys);
    }
}
