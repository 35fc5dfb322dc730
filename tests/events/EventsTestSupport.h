/*
 * Shared ground for the event data tests: a parser for server events written as JSON, and a
 * fixture with a world, a settable clock and a count of refresh broadcasts. Clock, listeners and
 * hooks live in static state, so the fixture clears them both before and after a test.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/Util.h"
#include "engine/codec/JsonRecord.h"
#include "engine/scene/World.h"
#include "events/EventStageData.h"
#include "events/LadyBugCrownData.h"
#include "events/StarRewardData.h"
#include "net/Payloads.h"

namespace events_test {

// 2019-03-10 12:00:00 UTC.
inline constexpr int64_t kNow = 1552219200;

inline P_EventInfo Event(std::string_view json) {
    // A parse failure is reported with the text but does not stop the test; the record is returned
    // anyway.
    P_EventInfo info;
    EXPECT_TRUE(engine::codec::ParseRecord(json, info)) << json;
    return info;
}

// A fresh world, the clock fixed at `now`, every hook reset, and the "RefreshEventInfo"
// broadcasts counted.
class EventsTest : public ::testing::Test {
protected:
    EventsTest() {
        // Must come first: a later reset would remove the clock and the listener set below.
        Reset();
        Util::SetDeviceClockForTests([this] { return now; });
        Messenger::AddListener(MessengerEvent::RefreshEventInfo, [this] { ++refreshes; });
    }
    // The clock, the listener and the derived fixtures' hooks capture `this`, so they must not
    // outlive the test.
    ~EventsTest() override { Reset(); }

    static void Reset() {
        Util::ResetForTests();
        Messenger::ResetForTests();
        EventStageData::ResetForTests();
        StarRewardData::ResetForTests();
        LadyBugCrownData::ResetForTests();
    }

    engine::World world;
    // Read at each clock call, so assigning it moves time at once.
    int64_t now = kNow;
    int refreshes = 0;
};

}  // namespace events_test
