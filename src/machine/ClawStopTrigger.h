#pragma once
// The claw's stop trigger: slows the descent on any touch and stops it shortly after the
// claw lands on a prize or the basket wall.

#include <array>
#include <string_view>

#include "platform/Component.h"

namespace Nabtopia::Game {

enum class StopTriggerMode { QuickWall = 0, UniformDelay = 1 };

class ClawStopTrigger : public Platform::Component {
    NAB_COMPONENT(ClawStopTrigger)
public:
    static void Describe(Platform::Fields<ClawStopTrigger>& f);

    void OnTriggerEnter(Platform::Collider& other) override;
    void OnDisable() override;

    void InvokeAfter(std::string_view callback, float delay) { Invoke(callback, delay); }
    void StopClaw();

    StopTriggerMode mode = StopTriggerMode::UniformDelay;
    float stopDelay = 0;
    // Descent speed caps, by machine number.
    static inline std::array<float, 3> speedCaps{0.32f, 0.22f, 0.22f};
};

}  // namespace Nabtopia::Game
