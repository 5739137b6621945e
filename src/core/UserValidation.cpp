/*
 * Brings out-of-range numbers of a loaded player state back into range and describes each change
 * in a line of text. Coins are clamped to the nearer limit, while a bad index is replaced by a
 * fixed fallback.
 */
#include "core/UserValidation.h"

#include <algorithm>

namespace Nabtopia::Game {

namespace {

constexpr int32_t kMaxCoins = 99999;
constexpr int32_t kEnglish = 1;
constexpr int32_t kLanguages = 5;

// Puts `value` back to `fallback` when it is not an index into `size` items.
void Index(int32_t& value, size_t size, int32_t fallback, const std::string& path, std::vector<std::string>& repaired) {
    if (value >= 0 && static_cast<size_t>(value) < size) return;
    // With an empty table, 3 becomes 0 and is reported once; a second run finds 0 and reports
    // nothing.
    if (value == fallback) return;  // an empty table has no index to give
    repaired.push_back(path + " " + std::to_string(value) + " -> " + std::to_string(fallback));
    value = fallback;
}

}  // namespace

std::vector<std::string> ValidateUser(User& user, std::span<const MachineTables> machines) {
    std::vector<std::string> repaired;
    const int32_t coins = std::clamp(user.coin, 0, kMaxCoins);
    if (coins != user.coin) {
        repaired.push_back("coin " + std::to_string(user.coin) + " -> " + std::to_string(coins));
        user.coin = coins;
    }
    Index(user.language, kLanguages, kEnglish, "language", repaired);
    Index(user.currMachineId, machines.size(), 0, "currMachineId", repaired);
    // The shorter length bounds the loop, so neither a save with fewer entries than machines nor
    // one with more is indexed past its end.
    const size_t entries = std::min(machines.size(), user.myMachineData.size());
    for (size_t i = 0; i < entries; ++i) {
        SaveMachineData& m = user.myMachineData[i];
        const MachineTables& t = machines[i];
        const std::string at = "myMachineData[" + std::to_string(i) + "].";
        Index(m.currentClaw, t.claws, 0, at + "currentClaw", repaired);
        Index(m.currentClawBox, t.clawBoxes, 0, at + "currentClawBox", repaired);
        Index(m.currentColor, t.colors, 0, at + "currentColor", repaired);
        for (size_t k = 0; k < m.currentMission.size(); ++k)
            Index(m.currentMission[k].prizeIndex, t.prizes, 0, at + "currentMission[" + std::to_string(k) + "].prizeIndex",
                  repaired);
    }
    return repaired;
}

}  // namespace Nabtopia::Game
