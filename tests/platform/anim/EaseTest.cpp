/*
 * Compares the easing functions with a table of reference values, then checks their ends, the
 * special shape of Punch and the text names. The table kCases holds one row per easing except
 * Punch, and two tests walk it, so a new easing is covered by adding a row. Punch returns to its
 * start instead of ending at 1, so it is sampled on its own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/Ease.h"

namespace Nabtopia::Platform {
namespace {

// In and Out rows of a family mirror each other, which helps when checking a row by hand: InQuad
// at 0.25 is 0.0625, and 1 minus OutQuad at 0.75 is 1 - 0.9375, the same number.
struct EaseCase {
    Ease ease;
    float expected[3];  // at t = 0.25, 0.5, 0.75
};

// Reference values worked out from Penner's original equations (begin 0, change 1,
// duration 1), not from this code.
const EaseCase kCases[] = {
        {Ease::Linear, {0.2500000f, 0.5000000f, 0.7500000f}},
        {Ease::InQuad, {0.0625000f, 0.2500000f, 0.5625000f}},
        {Ease::OutQuad, {0.4375000f, 0.7500000f, 0.9375000f}},
        {Ease::InOutQuad, {0.1250000f, 0.5000000f, 0.8750000f}},
        {Ease::InCubic, {0.0156250f, 0.1250000f, 0.4218750f}},
        {Ease::OutCubic, {0.5781250f, 0.8750000f, 0.9843750f}},
        {Ease::InOutCubic, {0.0625000f, 0.5000000f, 0.9375000f}},
        {Ease::InQuart, {0.0039062f, 0.0625000f, 0.3164062f}},
        {Ease::OutQuart, {0.6835938f, 0.9375000f, 0.9960938f}},
        {Ease::InOutQuart, {0.0312500f, 0.5000000f, 0.9687500f}},
        {Ease::InQuint, {0.0009766f, 0.0312500f, 0.2373047f}},
        {Ease::OutQuint, {0.7626953f, 0.9687500f, 0.9990234f}},
        {Ease::InOutQuint, {0.0156250f, 0.5000000f, 0.9843750f}},
        {Ease::InSine, {0.0761205f, 0.2928932f, 0.6173166f}},
        {Ease::OutSine, {0.3826834f, 0.7071068f, 0.9238795f}},
        {Ease::InOutSine, {0.1464466f, 0.5000000f, 0.8535534f}},
        {Ease::InExpo, {0.0055243f, 0.0312500f, 0.1767767f}},
        {Ease::OutExpo, {0.8232233f, 0.9687500f, 0.9944757f}},
        {Ease::InOutExpo, {0.0156250f, 0.5000000f, 0.9843750f}},
        {Ease::InCirc, {0.0317542f, 0.1339746f, 0.3385622f}},
        {Ease::OutCirc, {0.6614378f, 0.8660254f, 0.9682458f}},
        {Ease::InOutCirc, {0.0669873f, 0.5000000f, 0.9330127f}},
        {Ease::InBack, {-0.0641366f, -0.0876975f, 0.1825903f}},
        {Ease::OutBack, {0.8174097f, 1.0876975f, 1.0641366f}},
        {Ease::InOutBack, {-0.0996818f, 0.5000000f, 1.0996818f}},
        {Ease::InElastic, {-0.0055243f, -0.0156250f, 0.0883883f}},
        {Ease::OutElastic, {0.9116117f, 1.0156250f, 1.0055243f}},
        {Ease::InOutElastic, {0.0119694f, 0.5000000f, 0.9880306f}},
        {Ease::InBounce, {0.0273438f, 0.2343750f, 0.5273438f}},
        {Ease::OutBounce, {0.4726562f, 0.7656250f, 0.9726562f}},
        {Ease::InOutBounce, {0.1171875f, 0.5000000f, 0.8828125f}},
};

TEST(Ease, MatchesThePennerEquationsAtQuarterPoints) {
    // These times match the three columns of expected, in the same order.
    const float ts[3] = {0.25f, 0.5f, 0.75f};
    for (const EaseCase& c : kCases) {
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(EaseValue(c.ease, ts[i]), c.expected[i], 2e-6f) << EaseName(c.ease) << " at " << ts[i];
    }
}

TEST(Ease, EveryEasingButPunchRunsFromZeroToOne) {
    // The table has 31 rows, Linear plus three variants of ten families, so Punch must have the
    // value 31. This works while Punch comes right after the others in an enum counted from zero.
    // Adding an easing before it without a row stops the test here.
    ASSERT_EQ(std::size(kCases), static_cast<size_t>(Ease::Punch));  // the table covers the whole family
    for (const EaseCase& c : kCases) {
        // The comparison is exact on purpose. Some formulas miss their ends: the plain exponential
        // 2^(10(t - 1)) gives about 0.00098 at t = 0, so the ends must be handled explicitly.
        EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f) << EaseName(c.ease);
        EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f) << EaseName(c.ease);
        // Outside [0, 1] (a late frame) the ends hold.
        EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.0f) << EaseName(c.ease);
        // Without the hold, a quadratic ease-in would give 1.5 * 1.5 = 2.25 here.
        EXPECT_EQ(EaseValue(c.ease, 1.5f), 1.0f) << EaseName(c.ease);
    }
}

TEST(Ease, PunchKicksToItsTargetAndSettlesAtTheStart) {
    EXPECT_EQ(EaseValue(Ease::Punch, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(Ease::Punch, 1.0f), 0.0f);
    // The starting values lie outside the expected range on the far side, so the first sample
    // replaces both.
    float peak = -1.0f, peakAt = 0.0f, low = 1.0f;
    // 1001 samples, 0.001 apart, include both ends. The true peak may fall between two samples,
    // hence the 1e-3 tolerance on it below.
    for (int i = 0; i <= 1000; ++i) {
        float t = i / 1000.0f, v = EaseValue(Ease::Punch, t);
        // The strict comparison keeps the earliest time when several samples share the highest
        // value.
        if (v > peak) peak = v, peakAt = t;
        low = std::min(low, v);
    }
    EXPECT_NEAR(peak, 1.0f, 1e-3f);
    EXPECT_LT(peakAt, 0.2f);  // an early kick
    EXPECT_LT(low, 0.0f);     // that swings back past the start
    // The swing back stays smaller than half of the kick.
    EXPECT_GT(low, -0.5f);
    // The motion has nearly died out shortly before the end, so the exact 0 at t = 1 causes no
    // visible jump.
    EXPECT_NEAR(EaseValue(Ease::Punch, 0.98f), 0.0f, 0.01f);
}

TEST(Ease, NamesAreTheOnesTheGameUses) {
    // The names carry an "ease" prefix, apart from "punch" and "linear". EXPECT_STREQ compares the
    // characters, where a plain equality check on C strings would compare addresses.
    EXPECT_STREQ(EaseName(Ease::InOutQuart), "easeInOutQuart");
    EXPECT_STREQ(EaseName(Ease::OutBack), "easeOutBack");
    EXPECT_STREQ(EaseName(Ease::InQuint), "easeInQuint");
    EXPECT_STREQ(EaseName(Ease::InOutBounce), "easeInOutBounce");
    EXPECT_STREQ(EaseName(Ease::Punch), "punch");
    EXPECT_STREQ(EaseName(Ease::Linear), "linear");
}

}  // namespace
}  // namespace Nabtopia::Platform
