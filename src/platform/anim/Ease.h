#pragma once
// Easing functions: Robert Penner's family (In, Out, InOut of Quad, Cubic, Quart, Quint,
// Sine, Expo, Circ, Back, Elastic, Bounce), linear, and punch.

#include <cstdint>

namespace Nabtopia::Platform {

enum class Ease : uint8_t {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    // A kick towards the target that swings back and settles at the start: 0 at both
    // ends, its first peak exactly 1 (so a punch "to 1.4" peaks at 1.4).
    Punch,
};

// The eased progress for t in [0, 1]. Every easing but Punch gives 0 at 0 and 1 at 1;
// Back and Elastic overshoot in between.
float EaseValue(Ease ease, float t);
// "easeInOutQuart", "linear", "punch": the names the easings go by.
const char* EaseName(Ease ease);

}  // namespace Nabtopia::Platform
