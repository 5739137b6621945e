#pragma once
// The player state in the text form the peer program prints, and a state with a
// non-default value in every field.

#include "core/User.h"

#include <bit>
#include <cstdio>
#include <string>

namespace NabTest {

using Nabtopia::Game::CurrentPrizeInfo;
using Nabtopia::Game::MissionInfo;
using Nabtopia::Game::SaveMachineData;
using Nabtopia::Game::User;

inline std::string Bits(float f) {
    char b[16];
    std::snprintf(b, sizeof b, "%08x", std::bit_cast<uint32_t>(f));
    return b;
}

inline std::string DumpUser(const User& u) {
    std::string o;
    auto line = [&](const std::string& k, const std::string& v) { o += k + "=" + v + "\n"; };
    auto num = [](auto v) { return std::to_string(v); };
    auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
    auto bools = [](const std::vector<bool>& l) {
        std::string s;
        for (bool b : l) {
            s += b ? '1' : '0';
        }
        return s;
    };
    line("score", num(u.score));
    line("challengeScore", num(u.challengeScore));
    line("maxCombo", num(u.maxCombo));
    line("coin", num(u.coin));
    line("currMachineId", num(u.currMachineId));
    line("myMachineData", num(u.myMachineData.size()));
    for (size_t i = 0; i < u.myMachineData.size(); ++i) {
        const SaveMachineData& m = u.myMachineData[i];
        std::string p = "myMachineData[" + num(i) + "].";
        line(p + "initMission", flag(m.initMission));
        line(p + "unLock", flag(m.unLock));
        line(p + "currentClaw", num(m.currentClaw));
        line(p + "currentClawBox", num(m.currentClawBox));
        line(p + "currentColor", num(m.currentColor));
        line(p + "prizeUnlock", bools(m.prizeUnlock));
        line(p + "newPrize", bools(m.newPrize));
        line(p + "clawUnlock", bools(m.clawUnlock));
        line(p + "newClaw", bools(m.newClaw));
        line(p + "clawBoxUnlock", bools(m.clawBoxUnlock));
        line(p + "newClawBox", bools(m.newClawBox));
        line(p + "colorUnlock", bools(m.colorUnlock));
        line(p + "newColor", bools(m.newColor));
        line(p + "collection", bools(m.collection));
        line(p + "newCollection", bools(m.newCollection));
        std::string counts;
        for (size_t k = 0; k < m.collectionCount.size(); ++k) {
            counts += (k ? "," : "") + num(m.collectionCount[k]);
        }
        line(p + "collectionCount", counts);
        line(p + "currentMission", num(m.currentMission.size()));
        for (size_t k = 0; k < m.currentMission.size(); ++k) {
            const MissionInfo& mi = m.currentMission[k];
            line(p + "currentMission[" + num(k) + "]",
                 num(mi.prizeIndex) + "," + num(mi.count) + "," + num(mi.countMax) + "," + flag(mi.complete));
        }
        line(p + "currentPrize", num(m.currentPrize.size()));
        for (size_t k = 0; k < m.currentPrize.size(); ++k) {
            const CurrentPrizeInfo& c = m.currentPrize[k];
            line(p + "currentPrize[" + num(k) + "]",
                 num(c.index) + "," + num(c.missionId) + "," + Bits(c.rotation.x) + "," + Bits(c.rotation.y) + "," +
                     Bits(c.rotation.z) + "," + Bits(c.rotation.w) + "," + Bits(c.position.x) + "," +
                     Bits(c.position.y) + "," + Bits(c.position.z));
        }
    }
    line("totalUseCoin", num(u.totalUseCoin));
    line("totalGetPrize", num(u.totalGetPrize));
    line("customLanguage", flag(u.customLanguage));
    line("customLanguageChina", flag(u.customLanguageChina));
    line("rating", flag(u.rating));
    line("secondPlay", flag(u.secondPlay));
    line("tutorial", flag(u.tutorial));
    line("control02Tutorial", flag(u.control02Tutorial));
    line("prizeShopTutorial", flag(u.prizeShopTutorial));
    line("exchangeCoinTutorial", flag(u.exchangeCoinTutorial));
    line("music", flag(u.music));
    line("sounds", flag(u.sounds));
    line("noAds", flag(u.noAds));
    line("language", num(u.language));
    line("saveLastTime", u.saveLastTime);
    line("freeRewardLastTime", u.freeRewardLastTime);
    line("showCatchballHoop", flag(u.showCatchballHoop));
    line("checkPrize", flag(u.checkPrize));
    return o;
}

// Every field set away from its default; list lengths cross the capacity steps.
inline User RichUser() {
    User u;
    u.score = 987654;
    u.challengeScore = -3;
    u.maxCombo = 41;
    u.coin = 99999;
    u.currMachineId = 2;
    const size_t prizes[] = {18, 5, 33};
    const size_t cabinet[] = {3, 17, 1};
    for (size_t i = 0; i < 3; ++i) {
        SaveMachineData m;
        m.initMission = true;
        m.unLock = true;
        m.currentClaw = static_cast<int32_t>(i + 4);
        m.currentClawBox = static_cast<int32_t>(i + 7);
        m.currentColor = static_cast<int32_t>(i + 1);
        for (size_t k = 0; k < prizes[i]; ++k) {
            m.prizeUnlock.push_back(k % 2 == 0);
            m.newPrize.push_back(k % 3 == 0);
            m.collection.push_back(k % 4 != 1);
            m.newCollection.push_back(k % 5 == 2);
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
        m.currentMission = {{static_cast<int32_t>(i), 1, 3, false}, {5, 2, 3, true}, {17, 3, 3, true}};
        for (size_t k = 0; k < cabinet[i]; ++k) {
            float f = static_cast<float>(k);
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

}  // namespace NabTest
