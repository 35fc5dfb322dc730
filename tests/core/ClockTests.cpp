/*
 * Checks the client clock, which is the last server time plus the whole seconds ticked since.
 * Replies set the server time, stepped world frames drive the ticks, and the fixture's deviceNow
 * stands in for the device clock. App() has to run before the reply in cases that count ticks,
 * since it makes the object that ticks.
 */
#include <gtest/gtest.h>

#include "ClientStateTestSupport.h"
#include "shop/SaveDateTime.h"

namespace {

using client_state_test::ClientStateTest;
using client_state_test::kServerTime;

class ClockTest : public ClientStateTest {};

TEST_F(ClockTest, AServerTimeSetsTheClockAndWholeSecondTicksAdvanceIt) {
    AppManager* app = App();
    Frames(3, 1.0f);
    EXPECT_FALSE(Time().isTimeSet);
    EXPECT_EQ(Time().deviceTick, 0) << "no tick runs before a server time";

    Reply("ToC_AUTH", {{"server_time", kServerTime}});
    EXPECT_TRUE(app->syncClientTime);
    Frames(3, 1.0f);
    EXPECT_EQ(SaveDateTime::ToText(Time().GetUtcCurrentTime()), "2023-11-14T22:13:23Z");
    EXPECT_EQ(Util::GetCurrentUTCTime(), kServerTime + 3);
    ASSERT_TRUE(Time().currentTime.has_value());
    // The third tick stored the time before counting itself, so this value is one second behind
    // the clock.
    EXPECT_EQ(SaveDateTime::ToText(*Time().currentTime), "2023-11-14T22:13:22Z")
        << "the time at the last tick";
}

TEST_F(ClockTest, TheFractionBeyondASecondIsDropped) {
    App();
    Reply("ToC_AUTH", {{"server_time", kServerTime}});
    // 0.3 s frames: the fourth completes a second at 1.2 s and the extra 0.2 s is dropped.
    Frames(3, 0.3f);
    EXPECT_EQ(Time().deviceTick, 0);
    Frames(1, 0.3f);
    EXPECT_EQ(Time().deviceTick, 1);
    Frames(4, 0.3f);
    EXPECT_EQ(Time().deviceTick, 2) << "2.4 s of frames give two ticks";
    // 0.6 s frames: one second every second frame.
    Frames(6, 0.6f);
    // Two frames of 0.6 s make 1.2 s and one tick, so six frames add three. Carrying the fractions
    // over would bring the total to about 6 s and a sixth tick.
    EXPECT_EQ(Time().deviceTick, 5);
}

TEST_F(ClockTest, OnFixedFramesTheClockRunsSlightlySlowUntilTheNextServerTime) {
    App();
    Reply("ToC_AUTH", {{"server_time", kServerTime}});
    world.RunFrames(500);  // 10 s of 20 ms frames
    // If rounding makes a tick need a 51st frame, it takes 1.02 s, so ten ticks would need 10.2 s
    // and only nine fit.
    EXPECT_GE(Time().deviceTick, 9);
    EXPECT_LT(Time().deviceTick, 10) << "each tick drops what its frame carried past the second";
    Reply("ToC_LIFE_TICK", {{"server_time", kServerTime + 10}});
    EXPECT_EQ(Util::GetCurrentUTCTime(), kServerTime + 10);
}

TEST_F(ClockTest, EveryServerTimeRestartsTheClockAndZeroOrLessIsIgnored) {
    App();
    Reply("ToC_AUTH", {{"server_time", kServerTime}});
    Frames(10, 1.0f);
    for (const int ignored : {0, -5}) {
        Reply("ToC_LIFE_TICK", {{"server_time", ignored}});
        EXPECT_EQ(Util::GetCurrentUTCTime(), kServerTime + 10);
    }
    // A reply without the field is treated like one with zero: the clock runs on unchanged.
    Reply("ToC_LIFE_TICK", nlohmann::json::object());
    EXPECT_EQ(Util::GetCurrentUTCTime(), kServerTime + 10);

    Reply("ToC_LIFE_TICK", {{"server_time", kServerTime - 100}});
    EXPECT_EQ(Util::GetCurrentUTCTime(), kServerTime - 100) << "an earlier server time moves the clock back";
    EXPECT_EQ(Time().deviceTick, 0);
}

TEST_F(ClockTest, BeforeAnyServerTimeTheDeviceClockIsUsed) {
    EXPECT_EQ(Util::GetCurrentUTCTime(), deviceNow);
    EXPECT_EQ(Time().GetUtcCurrentTime().ToUnixSeconds(), 0) << "the formula itself starts at 1970";
    Reply("ToC_AUTH", {{"server_time", kServerTime}});
    EXPECT_EQ(Util::GetCurrentUTCTime(), kServerTime);
    // Clearing the flag alone is enough to return to the device clock.
    Time().isTimeSet = false;  // a restart
    EXPECT_EQ(Util::GetCurrentUTCTime(), deviceNow);
}

TEST_F(ClockTest, PauseAndResumeCarryTheClockOverTheTimeAway) {
    App();
    Reply("ToC_AUTH", {{"server_time", kServerTime}});
    Frames(40, 1.0f);
    ASSERT_EQ(Time().deviceTick, 40);

    // Outside the lobby: the clock goes on from the pause plus the time away.
    world.Pause(true);
    // The fixture's clock function reads this member on each call, so the change counts as time
    // away.
    deviceNow += 125;
    world.Pause(false);
    // 40 ticks before the pause plus 125 seconds away; the resume adds to the count and then
    // clears pauseTick.
    EXPECT_EQ(Time().deviceTick, 165);
    EXPECT_EQ(Time().pauseTick, 0);

    // A pause of less than a second does not move it.
    world.Pause(true);
    world.Pause(false);
    EXPECT_EQ(Time().deviceTick, 165);

    // In the lobby the clock waits for the life tick's server time instead.
    SceneManager::GetInstance()->SetCurrentScene(SceneManager::SceneName::Lobby);
    world.Pause(true);
    deviceNow += 300;
    world.Pause(false);
    // The 300 seconds are left out here, because adding them and then taking a server time would
    // be two corrections for one absence.
    EXPECT_EQ(Time().deviceTick, 165);
}

}  // namespace
