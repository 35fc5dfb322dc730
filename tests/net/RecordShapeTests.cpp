// Every request, reply and payload record against its key list (WireTables.cpp): the keys it
// writes and their defaults, and reading each key, absent keys and rejected values.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "WireFixtures.h"
#include "WireTables.h"
#include "engine/codec/JsonRecord.h"
#include "net/Packets.h"

namespace {

using nlohmann::json;
using wiretest::KeyList;

using RequestTypes =
    ::testing::Types<ToS_PACKETBASE, ToS_GETURL, ToS_CONNECT, ToS_REGIST, ToS_AUTH, ToS_INIT, ToS_EVENT_INFO,
                     ToS_GET_DECO, ToS_EXIST_USER, ToS_TRANSFER, ToS_CHECK_VER, ToS_PLAY_GAME,
                     ToS_FINISH_GAME, ToS_STAGE_SCORE, ToS_USE_ITEM, ToS_BUY_ITEM, ToS_PAYMENT, ToS_GET_PRICE,
                     ToS_LIFE_TICK, ToS_SEND_MAIL, ToS_LOAD_MAIL, ToS_ACCEPT_MAIL, ToS_NOTICE_BOARD,
                     ToS_SETTING, ToS_USER_QNA, ToS_GET_RANK, ToS_GET_TOURNAMENT, ToS_GET_LEAGUE,
                     ToS_START_AD, ToS_END_AD, ToS_EQUIP_DECO, ToS_REWARD_STARBOX>;

using ReplyTypes =
    ::testing::Types<ToC_PACKETBASE, ToC_ERROR, ToC_GETURL, ToC_CONNECT, ToC_REGIST, ToC_AUTH, ToC_INIT,
                     ToC_EVENT_INFO, ToC_GET_DECO, ToC_EXIST_USER, ToC_TRANSFER, ToC_CHECK_VER, ToC_PLAY_GAME,
                     ToC_FINISH_GAME, ToC_STAGE_SCORE, ToC_USE_ITEM, ToC_BUY_ITEM, ToC_PAYMENT, ToC_GET_PRICE,
                     ToC_LIFE_TICK, ToC_SEND_MAIL, ToC_LOAD_MAIL, ToC_ACCEPT_MAIL, ToC_NOTICE_BOARD,
                     ToC_SETTING, ToC_USER_QNA, ToC_GET_RANK, ToC_GET_TOURNAMENT, ToC_GET_LEAGUE,
                     ToC_START_AD, ToC_END_AD, ToC_EQUIP_DECO, ToC_REWARD_STARBOX>;

using PayloadTypes =
    ::testing::Types<P_EventInfo, P_PopupInfo, P_Price, P_Ruby_Price, P_PackageInfo, P_RewardInfo, P_CMail,
                     P_FriendInfo, P_StageInfo, P_StageScore, P_TournamentInfo, P_LeagueInfo, P_RankInfo>;

// GoogleTest calls GetName for each type of a list, so a failing test is labelled with the
// record's own name instead of its index in the list.
struct RecordName {
    template <class T>
    static std::string GetName(int) {
        return std::string(T::kName);
    }
};

// Through the entry points of each kind of record.
template <class T>
json Write(const T& record) {
    // Branches not taken are discarded for each T, so a payload record compiles here without being
    // accepted by SerializeRequest or SerializeReply.
    if constexpr (RequestRecord<T>)
        return json::parse(SerializeRequest(record));
    else if constexpr (ReplyRecord<T>)
        return json::parse(SerializeReply(record));
    else
        return json::parse(engine::codec::ToJsonText(record));
}

template <class T>
bool Read(const json& value, T& out) {
    // The value is turned back into text on purpose: the records are read from text, so the
    // parsing step is part of what is tested.
    const std::string text = value.dump();
    if constexpr (RequestRecord<T>)
        return ParseRequest(text, out);
    else if constexpr (ReplyRecord<T>)
        return ParseReply(text, out);
    else
        return engine::codec::ParseRecord(text, out);
}

template <class T>
class WireRecordTest : public ::testing::Test {
protected:
    // Non-fatal EXPECT is needed here because the ASSERT macros return without a value and this
    // method returns one. A record without a key list is thus reported as a failure and the test
    // goes on with whatever the empty text parses to.
    KeyList Keys() const {
        const std::string keysText = wiretest::RecordKeysText(T::kName);
        EXPECT_FALSE(keysText.empty()) << "no key list for " << T::kName;
        return wiretest::ParseKeyList(keysText);
    }
};
TYPED_TEST_SUITE_P(WireRecordTest);

// Comparing whole objects catches both directions: a key the record fails to write and a key it
// writes that is not in the list.
TYPED_TEST_P(WireRecordTest, WritesEveryKeyWithItsDefault) {
    EXPECT_EQ(Write(TypeParam{}), wiretest::DefaultObject(this->Keys()));
}

// The record must write back exactly what it read, so a key that is read into the wrong field or
// dropped shows as a difference.
TYPED_TEST_P(WireRecordTest, ReadsEveryKey) {
    const json sample = wiretest::SampleObject(this->Keys(), TypeParam::kName);
    TypeParam record;
    ASSERT_TRUE(Read(sample, record));
    EXPECT_EQ(Write(record), sample);
}

// First all keys are absent at once, then one at a time from a full sample. Without "orange", for
// instance, the output must be the sample with orange at its default and the other keys unchanged.
TYPED_TEST_P(WireRecordTest, AbsentKeysKeepDefaults) {
    const KeyList keys = this->Keys();
    TypeParam empty;
    ASSERT_TRUE(Read(json::object(), empty));
    EXPECT_EQ(Write(empty), wiretest::DefaultObject(keys));

    const json sample = wiretest::SampleObject(keys, TypeParam::kName);
    for (const auto& [key, type] : keys) {
        json input = sample;
        input.erase(key);
        json expected = sample;
        expected[key] = wiretest::DefaultValue(type);
        // A fresh record for each key; one reused from the last round would still hold that key's
        // sample value and hide a default that is not kept.
        TypeParam record;
        ASSERT_TRUE(Read(input, record)) << key;
        EXPECT_EQ(Write(record), expected) << "without " << key;
    }
}

// A value of the wrong kind costs its own key only: the read still succeeds, that key stays at its
// default and its neighbours take their sample values.
TYPED_TEST_P(WireRecordTest, RejectedValuesKeepDefaults) {
    const KeyList keys = this->Keys();
    const json sample = wiretest::SampleObject(keys, TypeParam::kName);
    for (const auto& [key, type] : keys) {
        json expected = sample;
        expected[key] = wiretest::DefaultValue(type);
        for (const json& bad : wiretest::RejectedValues(type)) {
            json input = sample;
            input[key] = bad;
            TypeParam record;
            // Declared outside the macro, since ASSERT_NO_THROW runs its statement in an inner
            // block and the result is checked after it.
            bool ok = false;
            ASSERT_NO_THROW(ok = Read(input, record)) << key << " = " << bad;
            EXPECT_TRUE(ok) << key << " = " << bad;
            EXPECT_EQ(Write(record), expected) << key << " = " << bad;
        }
    }
}

// GoogleTest wants each TYPED_TEST_P of the suite named here, so a new pattern has to be added to
// this list as well.
REGISTER_TYPED_TEST_SUITE_P(WireRecordTest, WritesEveryKeyWithItsDefault, ReadsEveryKey,
                            AbsentKeysKeepDefaults, RejectedValuesKeepDefaults);
// The four patterns run for each type of the three lists: 32 requests, 33 replies and 13 payloads
// make 312 tests.
INSTANTIATE_TYPED_TEST_SUITE_P(Requests, WireRecordTest, RequestTypes, RecordName);
INSTANTIATE_TYPED_TEST_SUITE_P(Replies, WireRecordTest, ReplyTypes, RecordName);
INSTANTIATE_TYPED_TEST_SUITE_P(Payloads, WireRecordTest, PayloadTypes, RecordName);

// The argument serves only to deduce the type pack. The set drops equal names, so a record listed
// twice, or two records sharing a name, makes the sizes checked below too small.
template <class... T>
std::set<std::string_view> NamesOf(::testing::Types<T...>) {
    return {T::kName...};
}

// The type lists above cover every record of the pairs.
TEST(WireRecordCoverage, EveryPairIsChecked) {
    const auto requests = NamesOf(RequestTypes{});
    const auto replies = NamesOf(ReplyTypes{});
    EXPECT_EQ(requests.size(), 32u);  // the pairs and the base
    EXPECT_EQ(replies.size(), 33u);   // the pairs, the error reply and the base
    // The sizes alone would not notice one record standing in for another, so each name of the
    // pair table is looked up too.
    for (const auto& row : wiretest::PairTable()) {
        EXPECT_TRUE(requests.count(row.request)) << row.request;
        EXPECT_TRUE(replies.count(row.reply)) << row.reply;
    }
    EXPECT_EQ(NamesOf(PayloadTypes{}).size(), 13u);
}

}  // namespace
