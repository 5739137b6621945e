#pragma once

#include "core/SaveMachineData.h"
#include "core/SharedText.h"
#include "core/StoredList.h"

#include <cstdint>

namespace Nabtopia::Game {

// The whole persistent state of the player. Replaced as a whole by a load, so nobody keeps
// a reference to it or into it. Its fields are described once, in UserFields.h.
class User {
public:
    int32_t score = 0;
    int32_t challengeScore = 0;
    int32_t maxCombo = 0;
    int32_t coin = 0;  // 0..99999
    int32_t currMachineId = 0;
    StoredList<SaveMachineData> myMachineData;  // entry i belongs to machine i
    int32_t totalUseCoin = 0;
    int32_t totalGetPrize = 0;
    bool customLanguage = false;
    bool customLanguageChina = false;
    bool rating = false;
    bool secondPlay = false;  // false selects the first-play start-up
    bool tutorial = false;
    bool control02Tutorial = false;
    bool prizeShopTutorial = false;
    bool exchangeCoinTutorial = false;
    bool music = false;
    bool sounds = false;
    bool noAds = false;
    int32_t language = 0;  // 0 Korean, 1 English, 2 Japanese, 3 Simplified, 4 Traditional Chinese
    SharedText saveLastTime;        // empty (or null): not set
    SharedText freeRewardLastTime;  // empty (or null): not set
    bool showCatchballHoop = false;
    bool checkPrize = false;  // fixed starting prize unlocks applied

    bool operator==(const User&) const;
};

}  // namespace Nabtopia::Game
