#pragma once
// The fields of the player state, each named once, in the order the save file holds them.
// The save codec, the loader of the configured starting state, the comparisons and the
// tests all walk these lists, so a field added here reaches all of them.
//
// SaveClass<T>::Visit(object, visit) calls visit(name, field) for every field of T in
// order; `object` may be const. A field is an int32_t, a bool, a float, a SharedText, a
// StoredList of any of these types or of a class here, a StoredArray of a class here,
// or a class here.

#include "core/User.h"

#include <concepts>
#include <string_view>
#include <type_traits>

namespace Nabtopia::Game {

template <class T>
struct SaveClass;

template <class Self, class T>
concept SaveObject = std::same_as<std::remove_const_t<Self>, T>;

template <>
struct SaveClass<User> {
    static constexpr std::string_view name = "Nabtopia.Game.User";
    static constexpr bool valueType = false;
    template <SaveObject<User> Self, class F>
    static void Visit(Self& u, F&& f) {
        f("score", u.score);
        f("challengeScore", u.challengeScore);
        f("maxCombo", u.maxCombo);
        f("coin", u.coin);
        f("currMachineId", u.currMachineId);
        f("myMachineData", u.myMachineData);
        f("totalUseCoin", u.totalUseCoin);
        f("totalGetPrize", u.totalGetPrize);
        f("customLanguage", u.customLanguage);
        f("customLanguageChina", u.customLanguageChina);
        f("rating", u.rating);
        f("secondPlay", u.secondPlay);
        f("tutorial", u.tutorial);
        f("control02Tutorial", u.control02Tutorial);
        f("prizeShopTutorial", u.prizeShopTutorial);
        f("exchangeCoinTutorial", u.exchangeCoinTutorial);
        f("music", u.music);
        f("sounds", u.sounds);
        f("noAds", u.noAds);
        f("language", u.language);
        f("saveLastTime", u.saveLastTime);
        f("freeRewardLastTime", u.freeRewardLastTime);
        f("showCatchballHoop", u.showCatchballHoop);
        f("checkPrize", u.checkPrize);
    }
};

template <>
struct SaveClass<SaveMachineData> {
    static constexpr std::string_view name = "Nabtopia.Game.SaveMachineData";
    static constexpr bool valueType = false;
    template <SaveObject<SaveMachineData> Self, class F>
    static void Visit(Self& m, F&& f) {
        f("initMission", m.initMission);
        f("unLock", m.unLock);
        f("currentClaw", m.currentClaw);
        f("currentClawBox", m.currentClawBox);
        f("currentColor", m.currentColor);
        f("prizeUnlock", m.prizeUnlock);
        f("newPrize", m.newPrize);
        f("clawUnlock", m.clawUnlock);
        f("newClaw", m.newClaw);
        f("clawBoxUnlock", m.clawBoxUnlock);
        f("newClawBox", m.newClawBox);
        f("colorUnlock", m.colorUnlock);
        f("newColor", m.newColor);
        f("collection", m.collection);
        f("newCollection", m.newCollection);
        f("collectionCount", m.collectionCount);
        f("currentMission", m.currentMission);
        f("currentPrize", m.currentPrize);
    }
};

template <>
struct SaveClass<MissionInfo> {
    static constexpr std::string_view name = "Nabtopia.Game.MissionInfo";
    static constexpr bool valueType = true;
    template <SaveObject<MissionInfo> Self, class F>
    static void Visit(Self& m, F&& f) {
        f("prizeIndex", m.prizeIndex);
        f("count", m.count);
        f("countMax", m.countMax);
        f("complete", m.complete);
    }
};

template <>
struct SaveClass<CurrentPrizeInfo> {
    static constexpr std::string_view name = "Nabtopia.Game.CurrentPrizeInfo";
    static constexpr bool valueType = true;
    template <SaveObject<CurrentPrizeInfo> Self, class F>
    static void Visit(Self& p, F&& f) {
        f("index", p.index);
        f("missionId", p.missionId);
        f("rotation", p.rotation);
        f("position", p.position);
    }
};

template <>
struct SaveClass<QuaternionSerializer> {
    static constexpr std::string_view name = "Nabtopia.Game.QuaternionSerializer";
    static constexpr bool valueType = true;
    template <SaveObject<QuaternionSerializer> Self, class F>
    static void Visit(Self& q, F&& f) {
        f("x", q.x);
        f("y", q.y);
        f("z", q.z);
        f("w", q.w);
    }
};

template <>
struct SaveClass<Vector3Serializer> {
    static constexpr std::string_view name = "Nabtopia.Game.Vector3Serializer";
    static constexpr bool valueType = true;
    template <SaveObject<Vector3Serializer> Self, class F>
    static void Visit(Self& v, F&& f) {
        f("x", v.x);
        f("y", v.y);
        f("z", v.z);
    }
};

template <class T>
concept SaveClassType = requires { SaveClass<T>::name; };

}  // namespace Nabtopia::Game
