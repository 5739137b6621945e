#pragma once

#include "core/QuaternionSerializer.h"
#include "core/Vector3Serializer.h"

#include <cstdint>

namespace Nabtopia::Game {

// A prize that lay in the cabinet at the last save made inside its machine.
struct CurrentPrizeInfo {
    int32_t index = 0;      // prize index in the machine's prize table
    int32_t missionId = 0;  // mission slot when saved; recomputed on restore
    QuaternionSerializer rotation;
    Vector3Serializer position;  // world position

    bool operator==(const CurrentPrizeInfo&) const = default;
};

}  // namespace Nabtopia::Game
