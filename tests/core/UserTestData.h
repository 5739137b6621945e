/*
 * Builds player states in memory and returns them by value, so each caller can encode, dump or
 * damage its own copy. RichUser fills three machine entries by formula, while ScenarioUser picks a
 * state by name and assembles its entries through CreatedEntry. The peer tests compare the
 * scenario states byte for byte with files the runtime writes, so a value changed here must change
 * in the peer as well. The validation tests rely on RichUser staying within their machine tables.
 */
#pragma once
// Player states the tests share: one with a non-default value in every field, and the
// game-side twins of the runtime peer's scenarios (tests/fixtures/nrbf/peer/Peer.cs).

#include "core/User.h"
#include "support/PlayerState.h"

#include <string>

namespace NabTest {

using Nabtopia::Game::CurrentPrizeInfo;
using Nabtopia::Game::MissionInfo;
using Nabtopia::Game::SaveMachineData;
using Nabtopia::Game::User;

// Every field set away from its default; list lengths cross the capacity steps.
inline User RichUser() {
    User u;
    u.score = 987654;
    u.challengeScore = -3;
    u.maxCombo = 41;
    // The highest amount that validation accepts: one coin more is reported and cut back to 99999.
    u.coin = 99999;
    u.currMachineId = 2;
    // Lengths just past a growth step of a runtime list (4, 8, 16, 32): 5 passes 4, 17 and 18 pass
    // 16, 33 passes 32.
    const size_t prizes[] = {18, 5, 33};
    const size_t cabinet[] = {3, 17, 1};
    for (size_t i = 0; i < 3; ++i) {
        SaveMachineData m;
        m.initMission = true;
        m.unLock = true;
        // Gives claws 4, 5, 6, boxes 7, 8, 9 and colours 1, 2, 3, all inside the validation test's
        // tables; larger offsets would make its valid state report repairs.
        m.currentClaw = static_cast<int32_t>(i + 4);
        m.currentClawBox = static_cast<int32_t>(i + 7);
        m.currentColor = static_cast<int32_t>(i + 1);
        for (size_t k = 0; k < prizes[i]; ++k) {
            m.prizeUnlock.push_back(k % 2 == 0);
            m.newPrize.push_back(k % 3 == 0);
            m.collection.push_back(k % 4 != 1);
            m.newCollection.push_back(k % 5 == 2);
            // The 5 comes off after the cast, in signed arithmetic, so the first count of each
            // entry is negative: -5 for machine 0, then 26.
            m.collectionCount.push_back(static_cast<int32_t>(k * 31 + i) - 5);
        }
        for (size_t k = 0; k < 6 + i; ++k) {
            m.clawUnlock.push_back(k <= i);
            m.newClaw.push_back(k > i);
            m.clawBoxUnlock.push_back(k % 2 == 1);
            m.newClawBox.push_back(k == 0);
        }
        m.colorUnlock = {true, false, true, true};
        m.newColor = {false, true, false};
        // No number here exceeds 17, the last index in a table of 18 prizes.
        m.currentMission = {{static_cast<int32_t>(i), 1, 3, false}, {5, 2, 3, true}, {17, 3, 3, true}};
        for (size_t k = 0; k < cabinet[i]; ++k) {
            float f = static_cast<float>(k);
            // The remainder keeps the index within the entry's own prizes: machine 1 has 17 pieces
            // but 5 prizes, so piece 5 is index 0 again.
            m.currentPrize.push_back({static_cast<int32_t>(k % prizes[i]), static_cast<int32_t>(k % 3),
                                      {0.1f * f, -0.7071068f, 0.25f + f, 0.7071068f},
                                      {1.5f - f, 2.0e-3f * f, -1e7f}});
        }
        u.myMachineData.push_back(std::move(m));
    }
    u.totalUseCoin = 123;
    u.totalGetPrize = 456;
    u.customLanguage = u.customLanguageChina = u.rating = u.secondPlay = true;
    u.tutorial = u.control02Tutorial = u.prizeShopTutorial = u.exchangeCoinTutorial = true;
    u.music = u.sounds = u.noAds = true;
    u.language = 3;
    u.saveLastTime = "12/30/2026 06:05:09";
    u.freeRewardLastTime = "12/30/2026 05:00:00 \xEC\x98\xA4\xEC\xA0\x84";  // non-ASCII survives
    u.showCatchballHoop = true;
    u.checkPrize = true;
    return u;
}

// A machine entry as the start-up builds one from its tables (Peer.cs: Created).
inline SaveMachineData CreatedEntry(size_t prizes, size_t claws, size_t boxes, size_t colors) {
    SaveMachineData m;
    for (size_t i = 0; i < prizes; ++i) {
        // With 5 prizes, 0 and 4 start unlocked; with 3, only 0.
        m.prizeUnlock.push_back(i % 4 == 0);
        m.newPrize.push_back(false);
        m.collection.push_back(false);
        m.newCollection.push_back(false);
        m.collectionCount.push_back(0);
    }
    m.currentMission.assign(3, MissionInfo{});
    for (size_t i = 0; i < claws; ++i) {
        m.clawUnlock.push_back(i == 0);
        m.newClaw.push_back(false);
    }
    for (size_t i = 0; i < boxes; ++i) {
        m.clawBoxUnlock.push_back(i == 0);
        m.newClawBox.push_back(false);
    }
    for (size_t i = 0; i < colors; ++i) {
        m.colorUnlock.push_back(i == 0);
        m.newColor.push_back(false);
    }
    return m;
}

// The peer's scenarios by name; only the ones the game can make the same way.
inline User ScenarioUser(const std::string& name) {
    User u;
    if (name == "start") {
        u.coin = 200;
        u.music = u.sounds = true;
        u.language = 1;
        u.saveLastTime = "";
        u.freeRewardLastTime = "";
        // The arguments are prizes, claws, boxes, colours, all of one type, so a swapped pair
        // would still compile.
        for (int i = 0; i < 3; ++i) u.myMachineData.push_back(CreatedEntry(18, 6, 6, 3));
    } else if (name == "shared") {
        u.coin = 7;
        u.secondPlay = true;
        u.myMachineData.push_back(CreatedEntry(5, 2, 2, 1));
        u.saveLastTime = std::string("12/30/2026 ") + "06:05:09";
        // Taken from the first field, not spelled out again: BinaryFormatter writes a string
        // object it meets a second time as a reference to the first.
        u.freeRewardLastTime = u.saveLastTime;
    } else if (name == "older") {
        u.coin = 40;
        u.secondPlay = true;
        u.currMachineId = 1;
        u.myMachineData.push_back(CreatedEntry(5, 2, 2, 1));
        u.myMachineData.push_back(CreatedEntry(3, 1, 1, 1));
    } else if (name != "fresh") {
        // A default User is the answer for "fresh" alone; a peer scenario without a twin, such as
        // "full", throws instead of passing as an empty state.
        throw std::runtime_error("no game-side twin of scenario " + name);
    }
    return u;
}

}  // namespace NabTest
