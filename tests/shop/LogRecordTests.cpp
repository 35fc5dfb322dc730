/*
 * Checks how log records turn into lists, dictionaries and text, and how a pack carries them
 * through saved bytes. A record gives a list with a place for every field, and a dictionary that
 * leaves out what was not used. A pack takes a record through SetData and keeps its list as Base64
 * JSON; GetSaveData writes that out, FromSaveData reads it in, and UnLoad then puts the record
 * into the slot for its kind. The tests work on local objects and need no server.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/codec/Base64.h"
#include "engine/scene/Random.h"
#include "shop/LogManagerData.h"

namespace {

// The dictionary is a sequence of pairs, so the keys come back in its own order, unsorted. The
// tests compare that order as well as the content.
std::vector<std::string> Keys(const LogData::Dictionary& dictionary) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : dictionary)
        keys.push_back(key);
    return keys;
}

}  // namespace

// The base record answers neither; every record's list holds all its values in field order.
TEST(LogRecords, ListsHoldEveryValueInFieldOrder) {
    EXPECT_FALSE(LogData().GetList().has_value());
    EXPECT_FALSE(LogData().GetDictionary().has_value());
    SocialLogData social;
    social.OffLOGTM = "t";
    social.Count = 3;
    // Unset texts are "" and unset numbers "0", so positions never shift: OffLOGTM stays at index
    // 0 and Count at index 4 of the nine values.
    EXPECT_EQ(*social.GetList(), (std::vector<std::string>{"t", "", "0", "0", "3", "", "", "", ""}));
    // The sizes pin the number of values in each list. A field added to a record changes them, and
    // also the position of the values after it.
    EXPECT_EQ(ConnectLogData().GetList()->size(), 19u);
    EXPECT_EQ(GameLogData().GetList()->size(), 37u);
    EXPECT_EQ(ItemLogData().GetList()->size(), 54u);
}

// The game record leaves out unused items, unmade specials and an empty "UseEtcitem".
TEST(LogRecords, TheGameDictionaryLeavesOutWhatWasNotUsed) {
    GameLogData game;
    game.StageNO = 101;
    game.UseHammer = 2;
    game.SqueezerCount = 1;
    const std::vector<std::string> keys = Keys(*game.GetDictionary());
    // 24 keys against the 37 values of the list. Plain amounts such as PCoin and Heart stay
    // although they are 0, while of the items only the used hammer and the made squeezer appear.
    const std::vector<std::string> expected = {
        "CODE",           "OffLOGTM",        "StageNO",     "PCoin",
        "Coin",           "Heart",           "FreeHeart",   "UseHammer",
        "SqueezerCount",  "GainScore",       "BeforeScore", "Score",
        "GainStarScore",  "BeforeStarScore", "StarScore",   "StageMission",
        "Result",         "ContinueCount",   "Ver",         "ETC",
        "TotalMoveCount", "RemainMoveCount", "Log_idx",     "Game_idx"};
    EXPECT_EQ(keys, expected);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(game.ToString().rfind("GameLogData = CODE:/OffLOGTM:/StageNO:101/", 0), 0u) << game.ToString();
    game.Reset();
    EXPECT_EQ(game.StageNO, 0);
    EXPECT_EQ(game.UseHammer, 0);
}

// The item record: uses and gains only above 0, optional texts only when given, plain counts
// always.
TEST(LogRecords, TheItemDictionaryKeepsThePlainCounts) {
    ItemLogData item;
    item.GainPCoin = 5;
    item.PRODUCTID = "ruby_01";
    // Set to 0, this one is left out of the keys, whereas Coin and Heart are written at 0.
    item.Friend_CNT = 0;
    const std::vector<std::string> keys = Keys(*item.GetDictionary());
    const std::vector<std::string> expected = {
        "CODE",    "OffLOGTM",   "StageNO",    "GainPCoin",     "PCoin",    "Coin",    "PRODUCTID",
        "Heart",   "Ladybug",    "RandomFork", "Lightningball", "Squeezer", "Hammer",  "ColumnFork",
        "RowFork", "PaintBrush", "EtcItem",    "MissionKey",    "Ver",      "Log_idx", "Game_idx"};
    EXPECT_EQ(keys, expected);
    // The text holds the same pairs in the same order; each ends with a slash, the last one too,
    // and an empty value leaves just "KEY:/".
    EXPECT_EQ(
        item.ToString(),
        "ItemLogData = CODE:/OffLOGTM:/StageNO:0/GainPCoin:5/PCoin:0/Coin:0/PRODUCTID:ruby_01/Heart:0/"
        "Ladybug:0/RandomFork:0/Lightningball:0/Squeezer:0/Hammer:0/ColumnFork:0/RowFork:0/PaintBrush:0/"
        "EtcItem:/MissionKey:0/Ver:/Log_idx:/Game_idx:/");
    SocialLogData social;
    EXPECT_EQ(Keys(*social.GetDictionary()),
              (std::vector<std::string>{"OffLOGTM", "CODE", "PCoin", "Coin", "Count", "FriendGameID", "Ver",
                                        "Log_idx"}));
    social.ETC = "x";
    // An optional text takes its place before "Log_idx", which stood at index 7 while ETC was
    // empty.
    EXPECT_EQ(social.GetDictionary()->at(7).first, "ETC");
}

// A pack encodes the record's list, hides its kind in _D0 and reads the kind back.
TEST(LogRecords, APackCarriesItsKindThroughTheSavedBytes) {
    LogManagerData empty;
    engine::Random random(7);
    // A pack without a record saves as two zero bytes, which FromSaveData turns down at the end of
    // this test.
    EXPECT_EQ(empty.GetSaveData(random), std::string(2, '\0'));
    EXPECT_FALSE(empty.GetDictionary().has_value());
    const struct {
        LogClassType type;
        std::shared_ptr<LogData> record;
    } cases[] = {{LogClassType::ConnectLog, std::make_shared<ConnectLogData>()},
                 {LogClassType::GameLog, std::make_shared<GameLogData>()},
                 {LogClassType::ItemLog, std::make_shared<ItemLogData>()},
                 {LogClassType::SocialLog, std::make_shared<SocialLogData>()}};
    for (const auto& c : cases) {
        LogManagerData pack;
        pack.SetData(*c.record);
        EXPECT_EQ(pack._type, c.type);
        const auto decoded = engine::codec::Base64Decode(pack._B2);
        ASSERT_TRUE(decoded.ok);
        EXPECT_EQ(nlohmann::json::parse(decoded.data), nlohmann::json(*c.record->GetList()));
        EXPECT_EQ(pack.GetDictionary(), c.record->GetDictionary());
        // _D0 is made with the random source, so the kind must be readable from many different
        // values. The fixed seed repeats the same draws in every run.
        for (int draw = 0; draw < 20; ++draw) {
            const std::string saved = pack.GetSaveData(random);
            const nlohmann::json json = nlohmann::json::parse(saved);
            // The saved _type is 0 for every kind, so a reader has to take the kind from _D0. The
            // record itself is not saved in _D1 either; it comes back from _B2.
            EXPECT_EQ(json["_type"], 0);
            EXPECT_GE(json["_D0"].get<int64_t>(), 0);
            EXPECT_TRUE(json["_D1"].is_null());
            std::optional<LogManagerData> back = LogManagerData::FromSaveData(saved);
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(back->_B2, pack._B2);
            back->UnLoad();
            EXPECT_EQ(LogManagerData::KindOf(back->_D0), c.type);
            const bool slots[] = {back->_D1 != nullptr, back->_D2 != nullptr, back->_D3 != nullptr,
                                  back->_D4 != nullptr};
            // The kinds count from 1 and the slots from 0: a kind of 2 must fill _D2, which is
            // slots[1], and leave the other three null.
            for (int slot = 0; slot < 4; ++slot)
                EXPECT_EQ(slots[slot], slot == static_cast<int>(c.type) - 1);
        }
    }
    // Unreadable input gives an empty optional and no exception.
    EXPECT_FALSE(LogManagerData::FromSaveData("not json").has_value());
    EXPECT_FALSE(LogManagerData::FromSaveData(std::string(2, '\0')).has_value());
}
