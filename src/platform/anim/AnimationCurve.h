#pragma once
// A keyframed curve with Hermite tangents, as ease curves are authored: data files give
// it as an array of keys, each [time, value] (flat tangents) or
// [time, value, inTangent, outTangent], in increasing time order:
//   "easeCurves": [ [[0, 0, 0, 2.2], [0.7, 1.08, 0, 0], [1, 1, 0, 0]], ... ]
// Outside its first and last key the curve holds the end values.

#include <initializer_list>
#include <vector>

#include "platform/TypeRegistry.h"

namespace Nabtopia::Platform {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving the key; infinite on either side holds the value (a step)
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) {}
    // Throws std::invalid_argument unless the keys are in strictly increasing time order.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // An empty curve reads 0, a single key its value.
    float Evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

private:
    std::vector<Keyframe> keys_;
};

template <>
struct FieldTraits<AnimationCurve> {
    static void Load(const Json& j, AnimationCurve& out, LoadContext& ctx);
    static void Copy(const AnimationCurve& from, AnimationCurve& to, CopyContext&) { to = from; }
};

}  // namespace Nabtopia::Platform
