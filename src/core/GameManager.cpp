/*
 * Sets up screen, frame rate and physics step when the game manager wakes, and moves the prizes
 * lying in the claw machines to and from the player's save data. StorePrizeStates writes the live
 * prizes of the current machine into its save entry; RestorePrizes goes through the machines and
 * puts the recorded prizes back, leaving each restored machine hidden. Save entries and machines
 * are matched by index. The loader at the end fills the starting player state from JSON and
 * reports any field it does not know.
 */
#include "core/GameManager.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/AdMobManager.h"
#include "core/FreeRewardTimer.h"
#include "core/SoundManager.h"
#include "core/UserFields.h"
#include "machine/ClawMachine.h"
#include "missions/MissionHud.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/QuitRequest.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Screen.h"
#include "ui/SubPopupMaker.h"

namespace Nabtopia::Game {

using namespace Platform;

void GameStatus::Describe(Fields<GameStatus>& f) {
    f.Field("grabCoin", &GameStatus::grabCoin)
        .Field("respinCoin", &GameStatus::respinCoin)
        .Field("respawnCoin", &GameStatus::respawnCoin)
        .Field("firstRewardCoin", &GameStatus::firstRewardCoin)
        .Field("viewAdsRewardCoin", &GameStatus::viewAdsRewardCoin)
        .Field("rewardCoolDownSecond", &GameStatus::rewardCoolDownSecond);
}

void ClawMachineInfo::Describe(Fields<ClawMachineInfo>& f) {
    f.Field("prefab", &ClawMachineInfo::prefab)
        .Field("Icon", &ClawMachineInfo::Icon)
        .Field("label", &ClawMachineInfo::label)
        .Field("logoPosY", &ClawMachineInfo::logoPosY)
        .Field("labelPosY", &ClawMachineInfo::labelPosY)
        .Field("completePosX", &ClawMachineInfo::completePosX)
        .Field("bgm", &ClawMachineInfo::bgm)
        .Field("clawMachine", &ClawMachineInfo::clawMachine)
        .Field("sky", &ClawMachineInfo::sky);
}

void GameManager::Describe(Fields<GameManager>& f) {
    f.Field("gameStatus", &GameManager::gameStatus)
        .Field("physicsRate", &GameManager::physicsRate)
        .Field("frameRate", &GameManager::frameRate)
        .Field("physicsQuality", &GameManager::physicsQuality)
        .Field("playState", &GameManager::playState)
        .Field("adManager", &GameManager::adManager)
        .Field("user", &GameManager::user)
        .Field("lobbyCameraDistance", &GameManager::lobbyCameraDistance)
        .Field("controlResumeCount", &GameManager::controlResumeCount)
        .Field("machines", &GameManager::machines)
        .Field("storePageAddress", &GameManager::storePageAddress)
        .Field("runStartup", &GameManager::runStartup)
        .Field("achievementIds", &GameManager::achievementIds)
        .Field("leaderboardIds", &GameManager::leaderboardIds)
        .Field("supportMailAddress", &GameManager::supportMailAddress)
        .Method("ConfirmCloudLoad", &GameManager::ConfirmCloudLoad);
}

void GameManager::Awake() {
    instance_ = this;
    mainCamera = Camera::main();
    // The phone's screen at 720 pixels across, keeping its shape; on the desktop the
    // window is that screen.
    Screen::SetResolution(720, static_cast<int>(Screen::aspect() * 720.0f), true);
    Time::SetTargetFrameRate(frameRate);
    // A rate of 50 gives a step of 0.02 seconds. Zero or less leaves the step as it was, which
    // also keeps the division from meeting a zero.
    if (physicsRate > 0) Time::SetFixedDeltaTime(1.0f / static_cast<float>(physicsRate));
    freeRewardTimer = GetComponent<FreeRewardTimer>();
}

void GameManager::OnDestroy() {
    // Cleared only while it still points here, so a manager that has since taken over the instance
    // is not lost when this one goes.
    if (instance_ == this) instance_ = nullptr;
    // The quit handler calls this manager.
    if (Engine* engine = Engine::Current())
        if (QuitRequest* quit = engine->FindModule<QuitRequest>()) quit->ClearHandler();
}

// Quality 0, 1 and 2 give 7, 5 and 3 solver iterations, so a higher number means less work and
// looser contacts. Any other value leaves the body's own settings alone.
void GameManager::ApplyPhysicsQuality(Rigidbody& body) const {
    int iterations = physicsQuality == 0 ? 7 : physicsQuality == 1 ? 5 : physicsQuality == 2 ? 3 : -1;
    if (iterations < 0) return;
    body.solverVelocityIterations = 1;
    body.solverIterations = iterations;
}

void GameManager::StorePrizeStates() {
    if (user.currMachineId < 0 || user.currMachineId >= static_cast<int>(user.myMachineData.size())) return;
    SaveMachineData& data = user.myMachineData[static_cast<size_t>(user.currMachineId)];
    // Emptied before the machine is looked at: the list is rebuilt from scratch on each call, and
    // with no current machine it stays empty.
    data.currentPrize.clear();
    ClawMachine* m = currentMachine.get();
    if (!m) return;
    for (const CurrPrizeInfo& live : m->livePrizes) {
        if (!live.prizeT) continue;
        CurrentPrizeInfo record;
        record.index = live.index;
        record.missionId = live.missionIndex;
        // Rotation and position are taken in world space, not relative to the cabinet.
        Quaternion q = live.prizeT->rotation();
        Vector3 p = live.prizeT->position();
        record.rotation = {q.x, q.y, q.z, q.w};
        record.position = {p.x, p.y, p.z};
        data.currentPrize.push_back(record);
    }
}

namespace {
// A stored rotation that is not a rotation (all zero, or not a number) would poison the
// simulation; such a record is put back upright.
Quaternion SaneRotation(const Quaternion& q) {
    // One length test covers all four parts, since a NaN or infinity in any of them carries
    // through the sum. A usable rotation is scaled to length 1: (0, 0, 0, 2) has n = 2 and becomes
    // (0, 0, 0, 1).
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!std::isfinite(n) || n < 1e-4f) return Quaternion::Identity();
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void GameManager::RestorePrizes() {
    // The shorter list sets the limit, so a save with fewer or more entries than there are
    // machines is not read past its end.
    const size_t count = std::min(machines.size(), user.myMachineData.size());
    for (size_t mi = 0; mi < count; ++mi) {
        ClawMachine* m = machines[mi].clawMachine.get();
        SaveMachineData& data = user.myMachineData[mi];
        // Left untouched are machines with no object or root, those whose missions were not set up
        // yet, and those with no prizes recorded.
        if (!m || !m->rootT || !data.initMission || data.currentPrize.empty()) continue;
        m->gameObject().SetActive(true);
        // The root goes to its zero pose before any prize is placed, because the recorded
        // positions are world positions and do not move with the cabinet.
        m->rootT->SetLocalPositionAndRotation(Vector3::Zero(), Quaternion::Euler(0, 0, 0));
        // The pools have to be rebuilt from the saved missions first, as the loop after this one
        // takes its prizes out of them.
        for (const MissionInfo& mission : data.currentMission) {
            m->RebuildPool(mission.prizeIndex);
        }
        for (const CurrentPrizeInfo& record : data.currentPrize) {
            // A record damaged in the file would put a body out of the cabinet or
            // poison the simulation: such a prize is left out.
            Vector3 position = record.position.V3();
            if (!Finite(position)) continue;
            m->TakePrizeFromPool(static_cast<int>(mi), record.index, position, SaneRotation(record.rotation.Q()));
        }
        // Shown again, from their still copies, when the player enters the machine.
        const size_t hide = std::min(m->livePrizes.size(), data.currentPrize.size());
        // A record left out above can make livePrizes shorter than the saved list, so the index is
        // held to the smaller size: 5 records with 4 live prizes hide 4.
        for (size_t i = 0; i < hide; ++i)
            if (m->livePrizes[i].prizeT) m->livePrizes[i].prizeT->gameObject().SetActive(false);
        m->gameObject().SetActive(false);
    }
}

}  // namespace Nabtopia::Game

namespace Nabtopia::Platform {

// Goes through the JSON keys and offers each one to every field of the player. Fields the JSON
// does not name keep the value they had. The path in ctx.field is extended by the key while its
// value loads, so that a failure can name the exact field.
void FieldTraits<Game::User>::Load(const Json& j, Game::User& out, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected an object");
    const std::string field = ctx.field;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        ctx.field = field + "." + k;
        bool known = false;
        // The name is compared at run time but the type is chosen at compile time. Whole numbers,
        // booleans and shared texts are loaded; a field of another type matches by name yet leaves
        // known false, and so is reported like an unknown key.
        Game::SaveClass<Game::User>::Visit(out, [&](std::string_view name, auto& value) {
            using F = std::decay_t<decltype(value)>;
            if (name != k) return;
            if constexpr (std::is_same_v<F, int32_t> || std::is_same_v<F, bool>) {
                FieldTraits<F>::Load(it.value(), value, ctx);
                known = true;
            } else if constexpr (std::is_same_v<F, Game::SharedText>) {
                std::string text;
                if (!it.value().is_null()) FieldTraits<std::string>::Load(it.value(), text, ctx);
                // A JSON null gives a default SharedText instead of one built from a string.
                value = it.value().is_null() ? Game::SharedText() : Game::SharedText(text);
                known = true;
            }
        });
        // The machine entries are always built by the game.
        if (!known) ctx.Fail("unknown field of the starting player state");
    }
    // Puts the caller's path back, without the last key, for whatever is loaded next.
    ctx.field = field;
}

}  // namespace Nabtopia::Platform
