#pragma once

#include "platform/Math.h"

namespace Nabtopia::Game {

// A position as the save file stores it.
struct Vector3Serializer {
    float x = 0;
    float y = 0;
    float z = 0;

    Platform::Vector3 V3() const { return {x, y, z}; }

    bool operator==(const Vector3Serializer&) const = default;
};

}  // namespace Nabtopia::Game
