#pragma once

#include <cstdint>

namespace Nabtopia::Game {

// One of a machine's three missions.
struct MissionInfo {
    int32_t prizeIndex = 0;  // prize of the mission
    int32_t count = 0;       // prizes of that kind won so far
    int32_t countMax = 0;    // goal
    bool complete = false;

    bool operator==(const MissionInfo&) const = default;
};

}  // namespace Nabtopia::Game
