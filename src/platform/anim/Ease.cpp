/*
 * Turns linear progress into eased progress with closed-form curves, and gives each easing its
 * name. EaseValue settles both ends before its switch, so the formulas need not hit 0 and 1
 * exactly. Punch takes a separate path, divided by a peak that is computed on first use and then
 * kept.
 */
#include "platform/anim/Ease.h"

#include <cmath>
#include <iterator>
#include <numbers>

namespace Nabtopia::Platform {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;          // ~10 % overshoot
// The InOut form halves the curve's height, so it needs the larger constant to keep the overshoot
// near 10 %.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas that meet at height 1, the later three with low points at 0.75, 0.9375 and
// 0.984375. At t = 2 / d the second gives 7.5625 * (0.5 / 2.75)^2 + 0.75 = 1, and the third starts
// from the same height.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// A damped sine that reaches zero at 1; scaled so its first peak is 1.
float PunchShape(float t) { return (1.0f - t) * std::exp(-4.0f * t) * std::sin(5.0f * kPi * t); }
float PunchPeak() {
    // First peak: d/dt of the shape is zero; found once by bisection on the slope.
    float lo = 0.0f, hi = 0.2f;
    // The shape is zero at 0 and 0.2 with one hump between. The first midpoint, 0.1, slopes down,
    // so hi moves there; the next, 0.05, slopes up, so lo moves there. The bracket closes on about
    // 0.08, where the shape is about 0.635.
    for (int i = 0; i < 40; ++i) {
        float mid = 0.5f * (lo + hi);
        float slope = PunchShape(mid + 1e-4f) - PunchShape(mid - 1e-4f);
        (slope > 0 ? lo : hi) = mid;
    }
    return PunchShape(0.5f * (lo + hi));
}
}  // namespace

float EaseValue(Ease ease, float t) {
    // Handled before the end checks below, since Punch must finish at 0 where the others finish at
    // 1.
    if (ease == Ease::Punch) {
        static const float peak = PunchPeak();
        if (t <= 0.0f || t >= 1.0f) return 0.0f;
        return PunchShape(t) / peak;
    }
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // Mirrored progress: an Out form is 1 minus its In formula taken at u.
    const float u = 1.0f - t;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - u * u;
        // The InOut powers join two half-size copies at (0.5, 0.5), which sets the factor to
        // 2^(n-1) for power n. Here t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0f - u * u * u;
        case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1.0f - u * u * u * u;
        case Ease::InOutQuart: return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: return 1.0f - u * u * u * u * u;
        case Ease::InOutQuint: return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - 16.0f * u * u * u * u * u;
        case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) * 0.5f;
        // Tends to 2^-10, about 0.001, as t nears 0, so the exact 0 comes from the early return.
        // OutExpo stops short of 1 by the same amount.
        case Ease::InExpo: return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - u * u);
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                            : (std::sqrt(1.0f - 4.0f * u * u) + 1.0f) * 0.5f;
        case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: return 1.0f - ((kBack + 1.0f) * u * u * u - kBack * u * u);
        case Ease::InOutBack: {
            if (t < 0.5f) {
                float a = 2.0f * t;
                return a * a * ((kBackInOut + 1.0f) * a - kBackInOut) * 0.5f;
            }
            // Runs from -1 up to 0 in this half; at -1 the result is 0.5, where the first half
            // ends.
            float a = 2.0f * t - 2.0f;
            return (a * a * ((kBackInOut + 1.0f) * a + kBackInOut) + 2.0f) * 0.5f;
        }
        case Ease::InElastic: {
            // One swing spans 3 units of 10t, or 0.3 of the range. The 10.75 offset puts the sine
            // at -1 for t = 1, so the curve arrives at 1.
            constexpr float c = 2.0f * kPi / 3.0f;
            return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c);
        }
        case Ease::OutElastic: {
            constexpr float c = 2.0f * kPi / 3.0f;
            return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * c) + 1.0f;
        }
        case Ease::InOutElastic: {
            constexpr float c = 2.0f * kPi / 4.5f;
            // Shared by both halves: it is -1 at t = 0.5, so each half gives 0.5 there and they
            // join.
            float s = std::sin((20.0f * t - 11.125f) * c);
            return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * s) * 0.5f
                            : std::exp2(-20.0f * t + 10.0f) * s * 0.5f + 1.0f;
        }
        case Ease::InBounce: return 1.0f - OutBounce(u);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
        case Ease::Punch: break;
    }
    // Punch has already returned above, so this serves values outside the enum, which ease
    // linearly.
    return t;
}

const char* EaseName(Ease ease) {
    // Indexed by the enum's numeric value, so the entries must stay in the order of Ease. A value
    // past the table reads "?".
    static constexpr const char* names[] = {
        "linear",
        "easeInQuad", "easeOutQuad", "easeInOutQuad",
        "easeInCubic", "easeOutCubic", "easeInOutCubic",
        "easeInQuart", "easeOutQuart", "easeInOutQuart",
        "easeInQuint", "easeOutQuint", "easeInOutQuint",
        "easeInSine", "easeOutSine", "easeInOutSine",
        "easeInExpo", "easeOutExpo", "easeInOutExpo",
        "easeInCirc", "easeOutCirc", "easeInOutCirc",
        "easeInBack", "easeOutBack", "easeInOutBack",
        "easeInElastic", "easeOutElastic", "easeInOutElastic",
        "easeInBounce", "easeOutBounce", "easeInOutBounce",
        "punch",
    };
    auto i = static_cast<size_t>(ease);
    return i < std::size(names) ? names[i] : "?";
}

}  // namespace Nabtopia::Platform
