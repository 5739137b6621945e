#pragma once

#include "core/CurrentPrizeInfo.h"
#include "core/MissionInfo.h"

#include <cstdint>
#include <vector>

namespace Nabtopia::Game {

// What the player has and does on one claw machine. Lists are indexed by table index.
struct SaveMachineData {
    bool initMission = false;  // a mission set is running
    bool unLock = false;
    int32_t currentClaw = 0;     // equipped claw
    int32_t currentClawBox = 0;  // equipped claw box
    int32_t currentColor = 0;    // equipped cabinet colour
    std::vector<bool> prizeUnlock;
    std::vector<bool> newPrize;
    std::vector<bool> clawUnlock;
    std::vector<bool> newClaw;
    std::vector<bool> clawBoxUnlock;
    std::vector<bool> newClawBox;
    std::vector<bool> colorUnlock;
    std::vector<bool> newColor;
    std::vector<bool> collection;
    std::vector<bool> newCollection;
    std::vector<int32_t> collectionCount;
    std::vector<MissionInfo> currentMission;  // empty until the entry is created (3 after)
    std::vector<CurrentPrizeInfo> currentPrize;

    bool operator==(const SaveMachineData&) const = default;
};

}  // namespace Nabtopia::Game
