/*
 * Checks the plain data behind popups: item codes become sprite names, reward items become
 * numbered display entries, and server rows become queue records. The first two kinds of test call
 * static functions and compare their output with tables. The server-row test needs the fixture's
 * popup manager, because it sends each row through the queue and reads the record back. Names that
 * could act as paths are filtered out on the way, which several rows exercise.
 */
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/PopupTestSupport.h"
#include "ui/ImageNameData.h"

namespace {

using Entries = std::map<std::string, std::string>;

TEST(ImageNameDataTest, ItemCodesNameTheirSprites) {
    // Some codes map to another sprite ("RUBY03" to "img_jam3"), and a duration can be cut off
    // ("LIFE_FREE_240" to "LIFE_FREE"). Codes without a mapping come back unchanged, and matching
    // is case-sensitive, so "ruby03" stays as it is. A slash, backslash or colon in the code gives
    // an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"RUBY", "RUBY"},
        {"RUBY03", "img_jam3"},
        {"LIFE_01_FULL", "LIFE"},
        {"LIFE_FREE_240", "LIFE_FREE"},
        {"B_05_SHUFFLE", "B_06_SHUFFLE"},
        {"B_04_P_BRUSH", "B_04_P_BRUSH"},
        {"C_01_MOVE5", "C_01_MOVE5"},
        {"ruby03", "ruby03"},
        // Codes from downloaded tables name sprites only, never files.
        {"../icons/RUBY", ""},
        {"/etc/passwd", ""},
        {"icons\\RUBY", ""},
        {"C:RUBY", ""},
        {"", ""},
    };
    for (const auto& [code, sprite] : cases)
        EXPECT_EQ(ImageNameData::GetIconName(code), sprite) << code;
    EXPECT_EQ(ImageNameData::GetTitleImage("912"), "");
    EXPECT_EQ(ImageNameData::GetIconNormalScale("RUBY"), engine::Vector3::One());

    // An empty tag still gets a badge, the event one, whereas an unlisted ribbon colour such as
    // "RED" gives an empty name.
    const std::pair<const char*, const char*> tags[] = {{"NEW", "img_badge_new"},
                                                        {"HOT", "img_badge_hot"},
                                                        {"EVENT", "img_badge_event"},
                                                        {"", "img_badge_event"}};
    for (const auto& [tag, badge] : tags)
        EXPECT_EQ(ImageNameData::GetEventTag(tag), badge) << tag;
    const std::pair<const char*, const char*> ribbons[] = {
        {"PINK", "img_sale_purple"}, {"GREEN", "img_sale_blue"}, {"ORANGE", "img_sale_red"}, {"RED", ""}};
    for (const auto& [color, ribbon] : ribbons)
        EXPECT_EQ(ImageNameData::GetRibonColor(color), ribbon) << color;
}

TEST(RewardEntriesTest, OneItem) {
    struct Case {
        const char* code;
        int amount;
        Entries expected;
    };
    // A full set of lives is always written as 5, whether the given amount is 0 or 2. For
    // "B_01_HAMMER" an amount of 0 leaves the amount entry out, and "LIFE_FREE_60" gains a time
    // entry, 60 minutes shown as "1h".
    const Case cases[] = {
        {"RUBY", 30, {{"reward_icon_0", "RUBY"}, {"reward_amount_0", "30"}}},
        {"LIFE_01_FULL", 0, {{"reward_icon_0", "LIFE"}, {"reward_amount_0", "5"}}},
        {"LIFE_01_FULL", 2, {{"reward_icon_0", "LIFE"}, {"reward_amount_0", "5"}}},
        {"LIFE_FREE_60",
         1,
         {{"reward_icon_0", "LIFE_FREE"}, {"reward_time_0", "1h"}, {"reward_amount_0", "1"}}},
        {"LIFE_FREE", 1, {{"reward_icon_0", "LIFE_FREE"}, {"reward_amount_0", "1"}}},
        {"B_01_HAMMER", 0, {{"reward_icon_0", "B_01_HAMMER"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PopupManager::GetRewardAddInfo(c.code, c.amount, "905"), c.expected) << c.code;
}

TEST(RewardEntriesTest, ServerListsPutRubyAndLivesFirstAndGiveEveryIconItsOwnLine) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> items;
        Entries expected;
    };
    const Case cases[] = {
        {{{"LIFE_FREE_60", "1"}, {"RUBY", "30"}},
         {{"reward_icon_0", "RUBY"},
          {"reward_amount_0", "30"},
          {"reward_icon_1", "LIFE_FREE"},
          {"reward_time_1", "1h"},
          {"reward_amount_1", "1"}}},
        // A free-lives code outside the duration table keeps its own line.
        {{{"LIFE_FREE", "2"}, {"B_01_HAMMER", "3"}},
         {{"reward_icon_0", "LIFE_FREE"},
          {"reward_amount_0", "2"},
          {"reward_icon_1", "B_01_HAMMER"},
          {"reward_amount_1", "3"}}},
        {{{"B_02_H_FIREWORK", "x"}, {"LIFE", "1"}, {"LIFE_01_FULL", "0"}},
         {{"reward_icon_0", "LIFE"},
          {"reward_amount_0", "1"},
          {"reward_icon_1", "B_02_H_FIREWORK"},
          {"reward_icon_2", "LIFE"},
          {"reward_amount_2", "5"}}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PopupManager::GetRewardAddInfoFromServerItems(c.items), c.expected);
}

using ServerRowTest = PopupWorldTest;

TEST_F(ServerRowTest, ServerRowsBecomeRecords) {
    // One server row and the record it should become. keptKeys must be in alphabetical order,
    // because it is compared with the keys in the order add_info yields them.
    struct Case {
        P_PopupInfo row;
        std::string type, buttonType, url, actionType, actionData, notiWay, notiKey;
        std::vector<std::string> keptKeys;
    };
    // NOTI_TYPE replaces the row's own type, as the third row shows: "NOTICE" arrives as "IMG",
    // and its button, link and notice keys are then read into fields.
    const Case cases[] = {
        {{"TEXT", "t", "m", {}}, "TEXT", "", "", "", "", "", "", {}},
        // Without NOTI_TYPE the other server keys are carried but not read.
        {{"IMG", "t", "m", {{"IMG_URL", "https://a.example/i.png"}, {"BUTTON_TYPE", "OK"}}},
         "IMG",
         "",
         "",
         "",
         "",
         "",
         "",
         {"BUTTON_TYPE", "IMG_URL"}},
        {{"NOTICE",
          "t",
          "m",
          {{"NOTI_TYPE", "IMG"},
           {"IMG_URL", " https://a.example/i.png "},
           {"BUTTON_TYPE", "Detail"},
           {"LINK_TYPE", "Web"},
           {"LINK_URL", "https://a.example/page"},
           {"NOTI_WAY", "Once"},
           {"NOTI_KEY", "k1"}}},
         "IMG",
         "Detail",
         " https://a.example/i.png ",
         "Web",
         "https://a.example/page",
         "Once",
         "k1",
         {"BUTTON_TYPE", "IMG_URL", "LINK_TYPE", "LINK_URL", "NOTI_KEY", "NOTI_TYPE", "NOTI_WAY"}},
        // Display entries that name assets must be plain keys.
        {{"COMMON",
          "",
          "m",
          {{"icon", "../../sdcard/x"},
           {"spine", "popup_heartfull"},
           {"title_image", "/abs"},
           {"reward_icon_0", "RUBY"},
           {"Texture", "a\\b"}}},
         "COMMON",
         "",
         "",
         "",
         "",
         "",
         "",
         {"reward_icon_0", "spine"}},
    };
    for (const Case& c : cases) {
        // Empties the queue left by the previous row, so that exactly one record is found below.
        popups->ClearPopupData();
        popups->OpenPopupServerData(c.row, nullptr);
        // The queue is kept in a local variable because the reference to its first record is used
        // for the rest of the loop body.
        const std::vector<PopupData> queue = popups->GetQueue();
        ASSERT_EQ(queue.size(), 1u);
        const PopupData& record = queue[0];
        SCOPED_TRACE(c.row.type);
        EXPECT_EQ(record.type, c.type);
        EXPECT_EQ(record.buttonType, c.buttonType);
        EXPECT_EQ(record.actionType, c.actionType);
        EXPECT_EQ(record.actionData, c.actionData);
        EXPECT_EQ(record.notiWay, c.notiWay);
        EXPECT_EQ(record.notiKey, c.notiKey);
        std::vector<std::string> keys;
        for (const auto& [key, value] : record.add_info)
            keys.push_back(key);
        EXPECT_EQ(keys, c.keptKeys);
        // The expected url only says whether an address is due. The row's own has blanks around
        // it, while the record must hold it without them.
        if (!c.url.empty()) {
            EXPECT_EQ(record.url, "https://a.example/i.png") << "trimmed when shown";
        }
    }
}

TEST(PopupDataTest, TextFormListsTheFieldsAndTheEntries) {
    PopupData record;
    record.type = "COMMON";
    record.openNow = true;
    record.buttonType = "OK";
    record.title = "T";
    record.message = "M";
    record.add_info = {{"a", "1"}, {"b", "2"}};
    // The text is compared character by character: empty fields keep their label and spaces, flags
    // print as True or False, and each entry follows on its own line as "key / value".
    EXPECT_EQ(record.ToString(),
              "type COMMON subType  openNow True openedFalse isOrangeDecoNoUse False buttonType OK title T, "
              "message M "
              "url  actionType  actionData  notiWay  notiKey \na / 1 \nb / 2 \n");
}

}  // namespace
