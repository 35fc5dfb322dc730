/*
 * Checks the easing curves by their values at chosen times, called as (start, end, time) directly
 * and through EaseValue, which takes the curve kind first. The tests share no state and can run in
 * any order. Exact comparisons are used where float arithmetic lands on the value, and a tolerance
 * where sines, roots or rounded constants are involved.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/EaseUtil.h"

namespace {

using Ease = EaseUtil::EaseType;

TEST(EaseUtilTest, EveryCurveRunsFromStartToEnd) {
    for (int kind = 0; kind <= 31; ++kind) {
        const auto type = static_cast<Ease>(kind);
        // Skipped because these miss their end points by 2^-10 of the range: over 3 to 11 that is
        // about 0.008, far above the 1e-4 tolerance.
        if (type == Ease::easeInExpo || type == Ease::easeOutExpo || type == Ease::easeInOutExpo) continue;
        EXPECT_NEAR(EaseUtil::EaseValue(type, 3.0f, 11.0f, 0.0f), 3.0f, 1e-4f) << "kind " << kind;
        EXPECT_NEAR(EaseUtil::EaseValue(type, 3.0f, 11.0f, 1.0f), 11.0f, 1e-4f) << "kind " << kind;
    }
}

TEST(EaseUtilTest, ExponentialCurvesHaveNoEndPointCases) {
    // A range of 1024 makes the 2^-10 remainder visible: 1024 / 1024 = 1 here, and half of that
    // for the in-out curve.
    EXPECT_FLOAT_EQ(EaseUtil::easeInExpo(0, 1024, 0), 1.0f);
    EXPECT_FLOAT_EQ(EaseUtil::easeOutExpo(0, 1024, 1), 1023.0f);
    EXPECT_FLOAT_EQ(EaseUtil::easeInOutExpo(0, 1024, 0), 0.5f);
    EXPECT_FLOAT_EQ(EaseUtil::easeInOutExpo(0, 1024, 1), 1023.5f);
}

TEST(EaseUtilTest, KnownValues) {
    EXPECT_FLOAT_EQ(EaseUtil::linear(0, 10, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(EaseUtil::linear(0, 10, -1.0f), 0.0f);
    // Unlike linear, this curve does not clamp the time: 10 * 1.5 * 1.5 = 22.5.
    EXPECT_FLOAT_EQ(EaseUtil::easeInQuad(0, 10, 1.5f), 22.5f);
    EXPECT_NEAR(EaseUtil::easeOutBack(0, 1, 0.5f), 1.0877f, 1e-4f);
    EXPECT_NEAR(EaseUtil::easeInBack(0, 1, 0.5f), -0.0877f, 1e-4f);
    EXPECT_FLOAT_EQ(EaseUtil::easeOutBounce(0, 1, 0.5f), 0.765625f);
    EXPECT_FLOAT_EQ(EaseUtil::easeInBounce(0, 1, 0.5f), 1.0f - EaseUtil::easeOutBounce(0, 1, 0.5f));
    EXPECT_FLOAT_EQ(EaseUtil::easeInOutQuad(0, 1, 0.25f), 0.125f);
    EXPECT_FLOAT_EQ(EaseUtil::easeInOutQuad(0, 1, 0.75f), 0.875f);
    EXPECT_FLOAT_EQ(EaseUtil::easeInOutCubic(0, 1, 0.75f), 0.9375f);
    EXPECT_NEAR(EaseUtil::easeInOutSine(0, 1, 0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(EaseUtil::easeOutCirc(0, 1, 0.5f), 0.8660254f, 1e-6f);
    EXPECT_NEAR(EaseUtil::easeOutElastic(0, 1, 0.075f), 1.0f, 1e-5f);  // a zero of its wave
    EXPECT_GT(EaseUtil::spring(0, 1, 0.6f), 1.0f) << "the spring overshoots";
    EXPECT_FLOAT_EQ(EaseUtil::spring(0, 1, 2.0f), 1.0f);
}

TEST(EaseUtilTest, DispatcherMapsKindsToCurves) {
    EXPECT_FLOAT_EQ(EaseUtil::EaseValue(Ease::easeOutQuad, 0, 1, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EaseUtil::EaseValue(Ease::easeInOutBack, 0, 1, 0.3f),
                    EaseUtil::easeInOutBack(0, 1, 0.3f));
    EXPECT_FLOAT_EQ(EaseUtil::EaseValue(Ease::easeInOutElastic, 0, 1, 0.7f),
                    EaseUtil::easeInOutElastic(0, 1, 0.7f));
    // The lowest float marks a kind the dispatcher has no curve for.
    EXPECT_EQ(EaseUtil::EaseValue(Ease::punch, 0, 1, 0.5f), std::numeric_limits<float>::lowest());
    EXPECT_EQ(EaseUtil::EaseValue(static_cast<Ease>(-1), 0, 1, 0.5f), std::numeric_limits<float>::lowest());
}

}  // namespace
