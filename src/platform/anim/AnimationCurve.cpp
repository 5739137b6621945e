/*
 * Evaluates piecewise cubic curves and loads them from JSON. Both the vector constructor and Load
 * check their keys with Increasing, because Evaluate's binary search and its division by the key
 * spacing rely on strictly rising times. Evaluate settles empty curves and times beyond the end
 * keys first, then blends the two keys around the time.
 */
#include "platform/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <nlohmann/json.hpp>

namespace Nabtopia::Platform {

namespace {
// Written as a negated > so that a NaN time next to another key counts as out of order.
bool Increasing(const std::vector<Keyframe>& keys) {
    for (size_t i = 1; i < keys.size(); ++i)
        if (!(keys[i].time > keys[i - 1].time)) return false;
    return true;
}
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    if (!Increasing(keys_)) throw std::invalid_argument("curve keys must be in strictly increasing time order");
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve(std::vector<Keyframe>{{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // First key after `time`; the segment is [it - 1, it].
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    const float dt = b.time - a.time;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per unit of time, so dt rescales them to s. Keys [0, 0, 0, 2.2] and
    // [0.7, 1.08, 0, 0] at time 0.35 give s = 0.5, m0 = 1.54 and 0.125 * 1.54 + 0.5 * 1.08 =
    // 0.7325.
    const float m0 = a.outTangent * dt, m1 = b.inTangent * dt;
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value +
           (s3 - s2) * m1;
}

void FieldTraits<AnimationCurve>::Load(const Json& j, AnimationCurve& out, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected an array of curve keys");
    std::vector<Keyframe> keys;
    keys.reserve(j.size());
    const std::string field = ctx.field;
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.field = field + "[" + std::to_string(i) + "]";
        const Json& k = j[i];
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            ctx.Fail("expected a key [time, value] or [time, value, inTangent, outTangent]");
        float v[4] = {0, 0, 0, 0};
        LoadFloats(k, v, k.size(), ctx);
        keys.push_back({v[0], v[1], v[2], v[3]});
    }
    ctx.field = field;
    // Checked before constructing so that a bad order is reported through ctx, not as the
    // constructor's invalid_argument.
    if (!Increasing(keys)) ctx.Fail("curve keys must be in strictly increasing time order");
    out = AnimationCurve(std::move(keys));
}

}  // namespace Nabtopia::Platform
