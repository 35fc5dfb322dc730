/*
 * Checks the player's lives, unlimited-life period, items, head stage, wallet and guest identity
 * by feeding in server replies or calling the setters, then reading the values back. The fixture
 * creates the app and sets the synchronised clock to a fixed server time before each test. Frames
 * then moves that clock on by a known number of seconds, so remainders can be compared exactly.
 * Within a test the state carries over from one step to the next, so the order of the steps is
 * part of what is checked.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ClientStateTestSupport.h"
#include "core/SaveFiles.h"

namespace {

using client_state_test::BusRecorder;
using client_state_test::ClientStateTest;
using client_state_test::kServerTime;

class PlayerDataTest : public ClientStateTest {
protected:
    // The base set-up has to come first. App() is called for its effect alone, and the reply then
    // sets the clock from which expected values such as kServerTime - 5 are worked out.
    void SetUp() override {
        ClientStateTest::SetUp();
        App();
        Reply("ToC_AUTH", {{"server_time", kServerTime}});
    }
    void Life(const nlohmann::json& life) { Reply("ToC_LIFE_TICK", {{"life", life}}); }
};

TEST_F(PlayerDataTest, ALifeLostAtTheMaximumIsDueIn1800SecondsUnlessTheServerSaysOtherwise) {
    Life({{"life", 4}});
    EXPECT_EQ(Player().lifeCount(), 4);
    EXPECT_EQ(Player().leftTime(), 1800);
    Frames(100, 1.0f);
    EXPECT_EQ(Player().displayLeftTime(), 1700) << "counts down on the synchronised clock";

    // A server time for the next life overrides the 1800 s.
    Life({{"life", 5}});
    // Going back to 5 just before makes this a fresh loss from the maximum. The timer takes the
    // 300 s sent with it instead of starting at 1800.
    Life({{"life", 4}, {"next_time", 300}});
    EXPECT_EQ(Player().displayLeftTime(), 300);

    // Below the maximum a further loss keeps the running timer.
    Life({{"life", 3}, {"next_time", 600}});
    Frames(10, 1.0f);
    // No next_time is sent here, so the timer that started at 600 and ran for 10 s goes on at 590
    // instead of restarting at 1800.
    Life({{"life", 2}});
    EXPECT_EQ(Player().leftTime(), 590);

    // At the maximum the timer reads 0; a clock reset moves a due second with it.
    Life({{"life", 5}});
    EXPECT_EQ(Player().leftTime(), 0);
    Life({{"life", 4}});
    // 110 one-second frames have passed since kServerTime, so this reply puts the clock 1000 s
    // ahead of where it stands: 1800 - 1000 leaves 800.
    Reply("ToC_LIFE_TICK", {{"server_time", kServerTime + 100 + 10 + 1000}});
    EXPECT_EQ(Player().leftTime(), 800);
}

TEST_F(PlayerDataTest, TheCountIsClampedAndEveryChangeIsAnnounced) {
    struct Case {
        int written;
        int stored;
    };
    // Counts are held within 0 to 5: 7 is stored as 5 and -2 as 0, while the bounds themselves and
    // values between them pass unchanged.
    for (const Case c : {Case{7, 5}, Case{-2, 0}, Case{3, 3}, Case{0, 0}}) {
        Player().lifeCount(c.written);
        EXPECT_EQ(Player().lifeCount(), c.stored) << c.written;
    }
    // Created after the loop so that its announcements are not recorded. The loop ends at 0, which
    // makes the write of 2 a real change.
    BusRecorder bus;
    Player().lifeCount(2);
    EXPECT_EQ(bus.heard, (std::vector<std::string>{"RefreshLifeCount"}));
}

TEST_F(PlayerDataTest, AnUnlimitedPeriodLetsThePlayerPlayWithoutLives) {
    Life({{"life", 0}});
    EXPECT_FALSE(Player().CanPlayGame());
    // A life of -1 is not a count: it opens an unlimited period whose length is next_time.
    // displayLeftTime then shows that period, 3600 - 60 = 3540 after a minute of frames.
    Life({{"life", -1}, {"next_time", 3600}});
    EXPECT_TRUE(Player().IsLifeFree());
    EXPECT_TRUE(Player().CanPlayGame());
    EXPECT_EQ(Player().lifeCount(), 0) << "an unlimited period leaves the count";
    Frames(60, 1.0f);
    EXPECT_EQ(Player().displayLeftTime(), 3540);

    // A later count ends the period and forgets its code.
    Player().lifeFreeItemCode = "LIFE_FREE_60";
    Life({{"life", 3}});
    EXPECT_FALSE(Player().IsLifeFree());
    EXPECT_EQ(Player().lifeFreeItemCode, "");
}

TEST_F(PlayerDataTest, AnUnlimitedItemStartsOrLengthensThePeriodButNeverShortensIt) {
    // The length comes from the minutes at the end of the code: 60 gives 3600 s.
    Player().UseLifeFreeItem("LIFE_FREE_60");
    EXPECT_TRUE(Player().IsLifeFree());
    EXPECT_EQ(Player().leftLifeFreeTime(), 3600);

    Player().leftLifeFreeTime(7200);
    Player().UseLifeFreeItem("LIFE_FREE_60");
    EXPECT_EQ(Player().leftLifeFreeTime(), 7200) << "more time left than the item gives";

    // 600 s is less than the item's 3600 s, so the period becomes 3600 and not the sum of 4200.
    // The code changes along with it.
    Player().leftLifeFreeTime(600);
    Player().lifeFreeItemCode = "LIFE_FREE_10";
    Player().UseLifeFreeItem("LIFE_FREE_60");
    EXPECT_EQ(Player().leftLifeFreeTime(), 3600) << "the new length replaces the rest";
    EXPECT_EQ(Player().lifeFreeItemCode, "LIFE_FREE_60");

    // A code without minutes counts as 0: a running period is kept.
    Player().UseLifeFreeItem("LIFE_FREE");
    EXPECT_EQ(Player().leftLifeFreeTime(), 3600);
}

TEST_F(PlayerDataTest, TheUnlimitedCountdownSurvivesSmallClockStepsBack) {
    Player().UseLifeFreeItem("LIFE_FREE_60");
    Reply("ToC_LIFE_TICK", {{"server_time", kServerTime - 5}});
    EXPECT_EQ(Player().leftLifeFreeTime(), 3605) << "5 s back: the remainder plus 5";
    // Measured against the due second this would read 3620. The larger step back drops that
    // reading and returns to 3600.
    Reply("ToC_LIFE_TICK", {{"server_time", kServerTime - 20}});
    EXPECT_EQ(Player().leftLifeFreeTime(), 3600) << "20 s back: the stored remainder";
    // Ten seconds later the old due second would give 3610, so 3590 shows that the due second was
    // moved to fit the new clock.
    Frames(10, 1.0f);
    EXPECT_EQ(Player().leftLifeFreeTime(), 3590) << "and the count restarts from there";
}

TEST_F(PlayerDataTest, ItemsAreReplacedByRepliesAndAddedByTheirKind) {
    Reply("ToC_USE_ITEM", {{"item_data", {{"B_01_HAMMER", 2}, {"S_01_LADYBUG", 1}}}});
    EXPECT_EQ(Player().GetItemCount("B_01_HAMMER"), 2);
    // The overload taking a stage item type reaches the same entry as the string code, and a type
    // without an item reads 0.
    EXPECT_EQ(Player().GetItemCount(StageItemType::StageItemType_DestroyOneCandy), 2);
    EXPECT_EQ(Player().GetItemCount(StageItemType::StageItemType_End), 0);
    Reply("ToC_USE_ITEM", {{"item_data", {{"B_05_SHUFFLE", 1}}}});
    EXPECT_EQ(Player().GetItemCount("B_01_HAMMER"), 0) << "the whole map is replaced";

    Player().lifeCount(1);
    Player().AddItem("B_05_SHUFFLE", 2);
    Player().AddItem("C_01_MOVE5", 1);
    // LIFE goes to the life count and not to the item map: 1 + 2 = 3. LIFE_01_FULL below fills up
    // to 5, where adding its amount of 1 would give 4.
    Player().AddItem("LIFE", 2);
    Player().AddItem("B_02_H_FIREWORK", 0);
    EXPECT_EQ(Player().GetItemCount("B_05_SHUFFLE"), 3);
    EXPECT_EQ(Player().GetItemCount("C_01_MOVE5"), 1);
    EXPECT_EQ(Player().lifeCount(), 3);
    // The map itself is searched because GetItemCount also reads 0 for a missing code and could
    // not tell the two apart.
    EXPECT_FALSE(Player().GetItemDic().contains("B_02_H_FIREWORK"));
    Player().AddItem("LIFE_01_FULL", 1);
    EXPECT_EQ(Player().lifeCount(), 5);
    EXPECT_EQ(Player().leftTime(), 0);
    Player().AddItem("LIFE_FREE_30", 1);
    EXPECT_EQ(Player().leftLifeFreeTime(), 1800);
}

TEST_F(PlayerDataTest, TheHeadStageIsClampedToTheLastAvailableStageAndTheRawValueKept) {
    MakeStages(10);
    // A stage number is the chapter times 100 plus the stage in it, so 1015 is stage 15 of chapter
    // 10, the last one made here.
    Player().headStage(99999);
    EXPECT_EQ(Player().headStage(), 1015);
    EXPECT_EQ(Player().backupHeadStage(), 99999);
    EXPECT_EQ(Player().headChapter(), 10);

    // -1 is recomputed from the progress.
    Reply("ToC_INIT", {{"head_stage", 0},
                       {"max_area", 10},
                       {"stage_info", {{"s101", {{"star", 1}}}, {"s102", {{"star", 2}}}}}});
    // With stars on 101 and 102, the recomputed head stage is the next one, 103.
    LocalData::ResetHeadStage();
    EXPECT_EQ(Player().headStage(), 103);
    EXPECT_FALSE(Player().IsAllClear());
    Reply("ToC_INIT", {{"head_stage", 1015}, {"max_area", 10}, {"stage_info", {{"s1015", {{"star", 1}}}}}});
    EXPECT_TRUE(Player().IsAllClear());
}

TEST_F(PlayerDataTest, TheWalletFollowsTheReplies) {
    BusRecorder bus;
    Reply("ToC_BUY_ITEM", {{"orange", 40}, {"ruby", {{"ruby", 120}, {"free", 20}, {"other", 7}}}});
    EXPECT_EQ(Player().orange(), 40);
    // addOrange is the last change, not a total: 40 - (-1) = 41, then 25 - 40 = -15.
    EXPECT_EQ(Player().addOrange(), 41) << "the balance starts at -1";
    EXPECT_EQ(Player().rubyAmount(), 120);
    EXPECT_EQ(Player().rubyFreeAmount(), 20);
    Reply("ToC_BUY_ITEM", {{"orange", 25}});
    EXPECT_EQ(Player().addOrange(), -15);
    EXPECT_EQ(bus.heard,
              (std::vector<std::string>{"RefreshRubyAmount", "RefreshOrangeAmout", "RefreshOrangeAmout"}));
    // The amount has to be stored before the write of 200, as PreRubyAmount returns what was held
    // at this call.
    Player().PreRubySave();
    Player().rubyAmount(200);
    EXPECT_EQ(Player().PreRubyAmount(), 120);
}

TEST_F(PlayerDataTest, TheGuestAccessTokenLivesOnlyInTheCredentialStore) {
    PlayerData::SetGuestID("G123");
    ASSERT_TRUE(PlayerData::SetGuestAccessToken("secret-token-value"));
    EXPECT_EQ(PlayerData::GetGuestAccessToken(), "secret-token-value");
    EXPECT_EQ(engine::io::CredentialStore::Get("GuestAccessToken"), "secret-token-value");
    // The preferences must be written out before their file is read, or the search would not cover
    // the current values.
    ASSERT_TRUE(engine::io::PreferenceStore::Save());
    const std::string prefs = engine::io::ReadFile(engine::io::PreferenceStore::FilePath()).value_or("");
    EXPECT_EQ(prefs.find("secret-token-value"), std::string::npos);
    for (const std::string& line : warnings)
        EXPECT_EQ(line.find("secret-token-value"), std::string::npos) << line;

    PlayerData::ResetGuestID();
    EXPECT_EQ(PlayerData::GetGuestID(), "");
    EXPECT_EQ(PlayerData::GetGuestAccessToken(), "");

    // The data wipe erases it too, and nothing is saved at the quit that follows.
    PlayerData::SetGuestAccessToken("another-token");
    App()->DeleteDatas();
    EXPECT_FALSE(engine::io::CredentialStore::Get("GuestAccessToken").has_value());
    EXPECT_TRUE(App()->_dontSave);
}

TEST_F(PlayerDataTest, TheGuestPictureIndexFallsBackToTheUserIdsLastDigit) {
    Player().userId("G0000017");
    EXPECT_EQ(Player().guestProfileIndex(), 7);
    engine::io::PreferenceStore::SetString("Guest_profile_id", "3");
    EXPECT_EQ(Player().guestProfileIndex(), 3);
    // A stored value that is not a number gives -1; it does not fall back to the digit of the user
    // id.
    engine::io::PreferenceStore::SetString("Guest_profile_id", "x");
    EXPECT_EQ(Player().guestProfileIndex(), -1);
}

TEST_F(PlayerDataTest, ALoadedRecordKeepsOnlyAPeriodThatStillRuns) {
    SavePlayerData saved;
    // Five lives is the maximum, so the saved 999 s has nothing to count towards and loads as 0.
    // The saved period has -1 s left, so its flag and code are dropped too.
    saved.lifeCount = 5;
    saved.leftTime = 999;
    saved.lifeFreeState = true;
    saved.leftLifeFreeTime = -1;
    saved.lifeFreeItemCode = "LIFE_FREE_10";
    Player().LoadSaveData(saved);
    EXPECT_EQ(Player().GetSaveData().leftTime, 0);
    EXPECT_FALSE(Player().IsLifeFree());
    EXPECT_EQ(Player().lifeFreeItemCode, "");
    EXPECT_TRUE(Player().loadedPlayerData);
}

}  // namespace
