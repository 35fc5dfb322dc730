/*
 * Drives the attendance popup from a server record through the popup queue and checks its day
 * slots, period text, stamp, reward display and dim layer. Each test fills the record's string
 * map, opens it and then steps frames, because the stamp and the reward run over time after the
 * popup is shown. The period depends on the process's time zone, so the fixture sets the zone
 * before the popup world starts and puts the old one back afterwards.
 */
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "popups/AttendancePopup.h"
#include "popups/SpecialRewardPopup.h"
#include "tests/ui/PopupTestSupport.h"
#include "ui/UIDimmedArea.h"

namespace {

// Entries are separated by commas and read day, item code, amount. The day counts from 1 while the
// popup's arrays count from 0, so D3 is found at index 2.
constexpr const char* kItems =
    "D1:RUBY:10,D2:B_01_HAMMER:1,D3:B_01_HAMMER:2,D4:RUBY:5,D5:RUBY:5,D6:RUBY:5,D7:LIFE_FREE_60:1";

// The attendance popup as the queue shows it from a server record, on a fixed time zone.
class AttendancePopupTest : public PopupWorldTest {
protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        // The value is copied because the pointer from getenv may no longer hold it once setenv
        // has changed the variable.
        savedZone = zone ? zone : "";
        hadZone = zone != nullptr;
        SetZone("UTC");
        PopupWorldTest::SetUp();
    }
    void TearDown() override {
        PopupWorldTest::TearDown();
        // A variable that was unset before is removed again, not left as an empty string, which
        // would be a different setting for the code that runs next.
        if (hadZone)
            SetZone(savedZone.c_str());
        else
            unsetenv("TZ");
        tzset();
    }
    static void SetZone(const char* zone) {
        setenv("TZ", zone, 1);
        // Setting the variable alone is not enough: tzset makes the C library's local time
        // functions take up the new zone.
        tzset();
    }
    void Open(std::map<std::string, std::string> info) {
        PopupData record;
        record.type = "ATTENDANCE";
        record.add_info = std::move(info);
        popups->OpenPopup(std::move(record));
        world.RunFrames(2);
    }
    AttendancePopup* view() { return ui->GetpnlView<AttendancePopup>(UI_VIEW::AttandancePopup); }
    SpecialRewardPopup* special() { return ui->GetpnlView<SpecialRewardPopup>(UI_VIEW::SpecialRewardPopup); }
    // A day counts as stamped only when its complete picture is on and its normal one is off, so a
    // slot that shows both fails. The day runs from 1 to 7.
    bool Stamped(int day) {
        const size_t i = static_cast<size_t>(day - 1);
        return view()->dayComplete[i]->activeSelf() && !view()->dayNormal[i]->activeSelf();
    }
    bool Checked(int day) {
        return view()->imgCheck[static_cast<size_t>(day - 1)]->gameObject()->activeSelf();
    }

    std::string savedZone;
    bool hadZone = false;
};

TEST_F(AttendancePopupTest, SlotsRewardsAndTheDaysStamped) {
    Open({{"START_DATE", "2024-03-01 00:00:00"}, {"ITEM_LIST", kItems}, {"DAY_COUNT", "7"}});
    ASSERT_TRUE(Shown("AttandancePopup"));
    EXPECT_EQ(view()->lblAmounts[2]->text(), "x2");
    ASSERT_TRUE(view()->_rewards[2].has_value());
    EXPECT_EQ(view()->_rewards[2]->itemCode, "B_01_HAMMER");
    for (int day = 1; day <= 6; ++day) {
        EXPECT_TRUE(Stamped(day)) << day;
        EXPECT_TRUE(Checked(day)) << day;
    }
    // Day 7 is today. Its slot already has the complete look, but the check and the complete image
    // are left for the stamp routine, unlike days 1 to 6, which show their check from the start.
    EXPECT_TRUE(Stamped(7));
    EXPECT_FALSE(Checked(7));
    EXPECT_FALSE(view()->imgComplete[6]->gameObject()->activeSelf()) << "today is stamped by the routine";
    // The arguments are start month, start day, end month and end day. The end is seven days after
    // the start: March 1 gives March 8, and in the next test February 28, 2023 gives March 7.
    EXPECT_EQ(view()->lblPeriod->text(), LocalizedString::GetString("1603", {"3", "1", "3", "8"}));
    EXPECT_EQ(LabelText("AttandancePopup/title/Title"), LocalizedString::GetString("1602"));
}

TEST_F(AttendancePopupTest, ThePeriodIsInLocalTime) {
    Open({{"START_DATE", "2023-02-28 00:00:00"}, {"DAY_COUNT", "1"}});
    EXPECT_EQ(view()->lblPeriod->text(), LocalizedString::GetString("1603", {"2", "28", "3", "7"}));
    // The first popup is taken down completely before the zone changes, so the second record opens
    // a view that computes its period anew.
    popups->ClearQueue();
    ui->HideAllPanels();
    Settle();

    // 15:00 UTC on the 27th is the 28th at midnight nine hours east.
    SetZone("Asia/Seoul");
    Open({{"START_DATE", "2023-02-27 15:00:00"}, {"DAY_COUNT", "1"}});
    EXPECT_EQ(view()->lblPeriod->text(), LocalizedString::GetString("1603", {"2", "28", "3", "7"}));
}

TEST_F(AttendancePopupTest, TheStampShowsTodaysRewardAndHoldsTheCloseButtonForThreeSeconds) {
    Open({{"ITEM_LIST", kItems}, {"DAY_COUNT", "7"}});
    // After the show tween: the stamp (0.2 s), the reward (0.8 s) and its display (2 s).
    int frame = 0;
    int rewardStart = -1;
    int rewardShown = -1;
    int enabled = -1;
    // Stops as soon as the close button is back, or after 400 frames. Each moment is stored once,
    // as the frame where it was first seen, and the checks below compare only differences, so the
    // length of the show tween does not matter.
    for (; frame < 400 && enabled < 0; ++frame) {
        world.RunFrames(1);
        if (rewardStart < 0 && view()->rewarding()) {
            rewardStart = frame;
            EXPECT_FALSE(view()->btnClose->isEnabled());
        }
        if (rewardShown < 0 && Shown("SpecialRewardPopup")) {
            rewardShown = frame;
            EXPECT_EQ(special()->lblTitle->text(), LocalizedString::GetString("1604"));
            EXPECT_EQ(special()->lblText->text(), LocalizedString::GetString("805"));
            EXPECT_EQ(special()->lblRewardAmount->text(), "1h");
            EXPECT_FALSE(special()->btnOk->gameObject()->activeSelf());
        }
        if (rewardStart >= 0 && view()->btnClose->isEnabled()) enabled = frame;
    }
    ASSERT_GE(rewardStart, 0);
    // A frame lasts 0.02 s: 0.2 s of stamp and 0.8 s up to the reward make 50 frames, and 2 s of
    // display bring the total to 150.
    EXPECT_EQ(rewardShown - rewardStart, 50) << "1 s after the stamp began";
    EXPECT_EQ(enabled - rewardStart, 150) << "the close button waits 3 s";
    Settle();
    EXPECT_FALSE(Shown("SpecialRewardPopup"));
    Tap("AttandancePopup/btnClose");
    const auto closed = Events("ui.popup.result");
    // Two popups have closed by now but only one result is expected: the reward display goes away
    // by itself without reporting one.
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0]["result"], "OK");
    EXPECT_EQ(ui->GetpnlView(UI_VIEW::AttandancePopup)->GetComponent<AttendancePopup>()->_dayCount, 1)
        << "the next record gets a fresh view";
}

TEST_F(AttendancePopupTest, DaysOutsideTheRunAreIgnoredAndSkipTheReward) {
    // The run has seven days, so a count of 12 names no slot: nothing is stamped and no reward is
    // shown, but the close button must still come back or the player could not leave.
    Open({{"ITEM_LIST", "D0:RUBY:1,D9:RUBY:1,D2:RUBY,broken,D3:B_01_HAMMER:x"}, {"DAY_COUNT", "12"}});
    EXPECT_FALSE(view()->_rewards[1]->amount != 0) << "an amount that is no number reads 0";
    for (int day = 1; day <= 7; ++day)
        EXPECT_FALSE(Stamped(day)) << day;
    world.RunFrames(70);
    EXPECT_FALSE(Shown("SpecialRewardPopup"));
    EXPECT_FALSE(view()->rewarding());
    EXPECT_TRUE(view()->btnClose->isEnabled()) << "enabled after the stamp";
    EXPECT_FALSE(view()->lblPeriod->gameObject()->activeSelf()) << "no START_DATE, no period";
}

TEST_F(AttendancePopupTest, TheDimLayerFollowsTheBackdrop) {
    Open({{"DAY_COUNT", "1"}});
    Settle();
    UIDimmedArea* backdrop = ui->GetDimmedArea();
    ASSERT_NE(backdrop, nullptr);
    // Both layers darken the same screen, so the share of light that passes is the product of
    // their transparencies. It starts at 55/255 with the backdrop alone and must stay there while
    // the popup's layer rises to 180/255. At the end the popup's layer lets 75/255 through, so the
    // backdrop must let 55/75 through, an alpha of about 0.27.
    view()->OnFade(backdrop, 0.0f, 180.0f);
    // A frame to begin, then the 0.3 s fade from 1 - 55/255 (one frame of it run).
    world.RunFrames(2);
    EXPECT_NEAR(backdrop->alpha(), 1.0f - 55.0f / 255.0f - (200.0f / 255.0f - 55.0f / 255.0f) * 0.0f, 0.04f);
    for (int frame = 0; frame < 16; ++frame) {
        const float product = (1.0f - backdrop->alpha()) * (1.0f - view()->textureDimmed->alpha());
        EXPECT_NEAR(product, 55.0f / 255.0f, 1e-4f) << frame;
        world.RunFrames(1);
    }
    EXPECT_NEAR(backdrop->alpha(), 1.0f - (55.0f / 255.0f) / (75.0f / 255.0f), 1e-4f);
    EXPECT_NEAR(view()->textureDimmed->alpha(), 180.0f / 255.0f, 1e-4f);
}

}  // namespace
