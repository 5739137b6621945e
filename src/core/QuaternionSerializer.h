#pragma once

#include "platform/Math.h"

namespace Nabtopia::Game {

// A rotation as the save file stores it. Zero by default, like any fresh saved value.
struct QuaternionSerializer {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    // As stored, not normalised: the file is trusted to hold what the game wrote.
    Platform::Quaternion Q() const { return {x, y, z, w}; }

    bool operator==(const QuaternionSerializer&) const = default;
};

}  // namespace Nabtopia::Game
