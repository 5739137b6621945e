#pragma once

#include "core/CurrentPrizeInfo.h"
#include "core/MissionInfo.h"
#include "core/StoredList.h"

#include <cstdint>

namespace Nabtopia::Game {

// What the player has and does on one claw machine. Lists are indexed by table index.
struct SaveMachineData {
    bool initMission = false;  // a mission set is running
    bool unLock = false;
    int32_t currentClaw = 0;     // equipped claw
    int32_t currentClawBox = 0;  // equipped claw box
    int32_t currentColor = 0;    // equipped cabinet colour
    StoredList<bool> prizeUnlock;
    StoredList<bool> newPrize;
    StoredList<bool> clawUnlock;
    StoredList<bool> newClaw;
    StoredList<bool> clawBoxUnlock;
    StoredList<bool> newClawBox;
    StoredList<bool> colorUnlock;
    StoredList<bool> newColor;
    StoredList<bool> collection;
    StoredList<bool> newCollection;
    StoredList<int32_t> collectionCount;
    StoredArray<MissionInfo> currentMission;  // empty until the entry is created (3 after)
    StoredList<CurrentPrizeInfo> currentPrize;

    bool operator==(const SaveMachineData&) const = default;
};

}  // namespace Nabtopia::Game
