#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "app/Messenger.h"
#include "core/Util.h"
#include "engine/codec/JsonRecord.h"
#include "engine/scene/World.h"
#include "net/Payloads.h"
#include "shop/PiggyBankData.h"
#include "shop/SkuData.h"

namespace shop_test {

// 2019-03-10 12:00:00 UTC.
inline constexpr int64_t kNow = 1552219200;

// A record read from JSON text the way a reply is read; the test fails when the text does not read.
template <class T>
T Read(std::string_view json) {
    T record;
    EXPECT_TRUE(engine::codec::ParseRecord(json, record)) << json;
    return record;
}

// A fresh world, the clock fixed at kNow, and every plugged-in source reset.
class ShopTest : public ::testing::Test {
protected:
    ShopTest() {
        Reset();
        Util::SetDeviceClockForTests([this] { return now; });
    }
    ~ShopTest() override { Reset(); }

    static void Reset() {
        Util::ResetForTests();
        Messenger::ResetForTests();
        SkuData::ResetForTests();
        PiggyBankData::ResetForTests();
    }

    engine::World world;
    int64_t now = kNow;
};

}  // namespace shop_test
