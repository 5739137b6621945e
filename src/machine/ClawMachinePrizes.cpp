// The cabinet's prizes: pools, fills, the paid refill, the clearing of a completed
// mission's prizes, the still copies kept between plays and the gift box.

#include <algorithm>

#include "controls/ControlManager.h"
#include "core/FxManager.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "machine/ClawMachine.h"
#include "ui/UiManager.h"
#include "machine/PrizeCollisionSound.h"
#include "missions/PrizeFacial.h"
#include "platform/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {

void Sfx(int number) {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySfx(number);
}
void GameFx(const Vector3& at) {
    if (FxManager* fx = FxManager::Instance()) fx->SpawnGameFx(at, 0);
}
// Back into the pool: hidden, at the container's origin, out of the simulation.
void Stow(Transform* t, Rigidbody* body) {
    // Being inactive is what marks a pooled copy as free: SpawnPrizesRoutine and TakePrizeFromPool
    // both take the first entry whose object is not active.
    if (t) {
        t->gameObject().SetActive(false);
        t->SetLocalPosition(Vector3::Zero());
    }
    if (body) body->isKinematic = true;
}

}  // namespace

// The index and partsMissing must be checked before the call, as RebuildPool does. A kind with no
// prizeGo gives an empty entry, which the searches for a free copy pass over.
PrizesPool ClawMachine::MakePooledPrize(int prize) {
    PrizesPool entry;
    const Prize& p = prizes[static_cast<size_t>(prize)];
    if (!p.prizeGo) return entry;
    GameObject* copy = Instantiate(*p.prizeGo, Vector3::Zero(), Quaternion::Identity(), &prizesPoolT->gameObject());
    Rigidbody* body = copy->GetComponent<Rigidbody>();
    if (GameManager* gm = GameManager::Instance(); gm && body) gm->ApplyPhysicsQuality(*body);
    copy->AddComponent<PrizeFacial>();
    copy->AddComponent<PrizeCollisionSound>();
    if (body) body->isKinematic = true;
    copy->SetActive(false);
    entry.prize = copy;
    entry.prizeR = body;
    return entry;
}

// Makes prizeCount copies of this one kind. A fill has prizeCount passes, so even if each roll
// lands on the same prize, an empty cabinet finds enough free copies.
void ClawMachine::RebuildPool(int prize) {
    if (partsMissing || prize < 0 || prize >= static_cast<int>(prizes.size())) return;
    auto& pool = prizes[static_cast<size_t>(prize)].prizesPool;
    // Copies of the replaced pool that are not in the cabinet would never be used again.
    for (PrizesPool& old : pool)
        if (old.prize && !old.prize->activeSelf()) DestroyPrizeObject(old.prize.get());
    pool.clear();
    for (int j = 0; j < prizeCount; ++j) pool.push_back(MakePooledPrize(prize));
}

// Dispose runs even with no save data, and it chooses what to destroy by gameScreen and playState,
// so both must be set before a call with disposeFirst.
void ClawMachine::BuildPrizePools(bool disposeFirst) {
    if (partsMissing) return;
    SaveMachineData* data = SaveData();
    if (disposeFirst) Dispose();
    if (!data) return;
    for (const MissionInfo& mission : data->currentMission) RebuildPool(mission.prizeIndex);
}

void ClawMachine::DestroyPrizeObject(GameObject* prize) {
    // Dispose can reach one object twice, first through its pool and then through livePrizes; the
    // pending destroy makes the second call do nothing.
    if (!prize || prize->destroyPending()) return;
    if (prize->childCount() == 3) {
        const char* face = machineInfo.machineId == 2 ? "Cap" : "Face";
        if (GameObject* child = prize->FindChild(face))
            if (Renderer* r = child->GetComponent<Renderer>(); r && r->hasInstancedMaterials()) r->materials.clear();
    }
    Destroy(prize);
}

// Goes by pooledPrizeIndex, not by the save's missions, and destroys active copies too, unlike
// RebuildPool.
void ClawMachine::DisposePools() {
    for (int kind : pooledPrizeIndex) {
        if (kind < 0 || kind >= static_cast<int>(prizes.size())) continue;
        auto& pool = prizes[static_cast<size_t>(kind)].prizesPool;
        for (PrizesPool& entry : pool) DestroyPrizeObject(entry.prize.get());
        pool.clear();
    }
}

// What is released depends on the game's state: screen 0 drops pools, live prizes and their still
// copies; screen 2 drops just the live prizes in play state 0 or 2, and just the pools in state 1.
// Other combinations release nothing.
void ClawMachine::Dispose() {
    GameManager* gm = GameManager::Instance();
    const int screen = gm ? gm->gameScreen : 0;
    const int state = gm ? gm->playState : 0;
    if (screen == 0) {
        DisposePools();
        while (!livePrizes.empty()) {
            CurrPrizeInfo& last = livePrizes.back();
            if (last.prizeT) DestroyPrizeObject(&last.prizeT->gameObject());
            if (last.dummyT) Destroy(&last.dummyT->gameObject());
            livePrizes.pop_back();
        }
    } else if (screen == 2 && (state == 0 || state == 2)) {
        while (!livePrizes.empty()) {
            CurrPrizeInfo& last = livePrizes.back();
            if (last.prizeT) DestroyPrizeObject(&last.prizeT->gameObject());
            livePrizes.pop_back();
        }
    } else if (screen == 2 && state == 1) {
        DisposePools();
    }
}

// Each open mission weighs 0.5, so three open ones give a draw from 0 to 1.5 with equal chances.
// With no save data or no open mission the result is 0.
int ClawMachine::RollPrizeIndex() {
    SaveMachineData* data = SaveData();
    if (!data) return 0;
    float total = 0;
    for (const MissionInfo& m : data->currentMission)
        if (!m.complete) total += 0.5f;
    if (total <= 0) return 0;
    return PrizeIndexAt(std::uniform_real_distribution<float>(0.0f, total)(random));
}

// Walks the open missions until the running sum passes r. With slots 0 and 2 open and slot 1
// complete, r = 0.7 is not below 0.5 at slot 0, slot 1 is skipped, and slot 2 ends the walk with
// 1.0. The slot is also left in lastMissionSlot for the fill.
int ClawMachine::PrizeIndexAt(float r) {
    SaveMachineData* data = SaveData();
    if (!data) return 0;
    float sum = 0;
    int last = -1;
    for (size_t slot = 0; slot < data->currentMission.size(); ++slot) {
        const MissionInfo& m = data->currentMission[slot];
        if (m.complete) continue;
        sum += 0.5f;
        last = static_cast<int>(slot);
        if (r < sum) break;
    }
    // A float draw can land on its upper bound; that roll belongs to the last mission.
    if (last < 0) return 0;
    lastMissionSlot = last;
    return data->currentMission[static_cast<size_t>(last)].prizeIndex;
}

// Keeps two drops in a row off the same point by drawing from one point fewer and stepping over
// the last. With 5 points and lastSpawnPoint 2, draws 0, 1, 2, 3 become 0, 1, 3, 4. At n = 0 the
// last point is ignored.
int ClawMachine::PickSpawnPoint(int n) {
    const int c = static_cast<int>(spawnPoints.size());
    int result = 0;
    if (n == 0 || c < 2) {
        result = RandomInt(0, c);
    } else {
        result = RandomInt(0, c - 1);
        if (result >= lastSpawnPoint) ++result;
    }
    lastSpawnPoint = result;
    return result;
}

// Drops the prizes one by one with 0.17 s after each, so ten take about 1.7 s. It adds to
// livePrizes without clearing it, so a refill must empty the list first.
Routine ClawMachine::SpawnPrizesRoutine() {
    if (partsMissing) co_return;
    if (ControlManager* cm = ControlManager::Instance()) {
        cm->rotationLocked = true;
        cm->controllerHidden = true;
    }
    int counter = 0;
    bool gift = false;
    const int roll = RandomInt(0, 100);
    co_await WaitForSeconds(0.2f);
    if (roll <= 29) gift = true;

    for (int pass = 0; pass < prizeCount; ++pass) {
        const int p = RollPrizeIndex();
        PrizesPool* free = nullptr;
        if (p >= 0 && p < static_cast<int>(prizes.size()))
            for (PrizesPool& entry : prizes[static_cast<size_t>(p)].prizesPool)
                if (entry.prize && !entry.prize->activeSelf()) {
                    free = &entry;
                    break;
                }
        // A pass with no free copy is used up, not repeated, so a fill can add fewer than
        // prizeCount prizes.
        if (!free || spawnPoints.empty()) {
            ++counter;
            continue;
        }
        const int point = PickSpawnPoint(counter);
        GameObject& prize = *free->prize;
        const float a = RandomFloat(0, 359), b = RandomFloat(0, 359), c = RandomFloat(0, 359);
        prize.transform().SetPositionAndRotation(spawnPoints[static_cast<size_t>(point)], Quaternion::Euler(a, b, c));
        CurrPrizeInfo info;
        // The slot of the roll just made, stored with the prize before the next roll replaces it.
        info.missionIndex = lastMissionSlot;
        info.prizeT = &prize.transform();
        info.prizeR = free->prizeR;
        info.index = p;
        if (info.prizeR) info.prizeR->isKinematic = false;
        livePrizes.push_back(info);
        prize.SetActive(true);
        co_await WaitForSeconds(0.17f);
        ++counter;
    }

    if (gift && giftBox && !giftBox->activeSelf() && !spawnPoints.empty()) {
        const int k = RandomInt(0, 4);
        // Clamped to the last point: with two points, k = 3 becomes 1.
        giftBoxT->SetPosition(spawnPoints[static_cast<size_t>(std::min(k, static_cast<int>(spawnPoints.size()) - 1))]);
        giftBox->SetActive(true);
        if (giftBoxR) giftBoxR->isKinematic = false;
    }
    co_await WaitForSeconds(0.5f);
    if (ControlManager* cm = ControlManager::Instance()) cm->rotationLocked = false;
    SuspendCloseView(1);
}

Routine ClawMachine::RespawnPrizesRoutine() {
    if (partsMissing) co_return;
    SuspendCloseView(0);
    if (UiManager* ui = UiManager::Instance()) ui->SetControllerVisible(0);
    ControlManager* cm = ControlManager::Instance();
    if (cm) cm->rotationLocked = true;
    if (UiManager* ui = UiManager::Instance()) ui->backKeyBlocked = true;
    if (GameManager* gm = GameManager::Instance()) gm->SpendCoin(gm->gameStatus.respawnCoin, false);
    co_await WaitForSeconds(0.3f);

    if (UiManager* ui = UiManager::Instance()) ui->PlayTransition(0);
    co_await WaitForSeconds(0.35f);

    ParkClaw();
    // Stowing before the clear gives each copy back to its pool as free; with the clear alone, the
    // old prizes would stay visible and the new fill could not use them.
    for (CurrPrizeInfo& info : livePrizes) Stow(info.prizeT.get(), info.prizeR.get());
    livePrizes.clear();
    if (cm) {
        cm->ResetCameraRotation();
        if (playPitch > 0) cm->SetPitch(playPitch, false);
    }
    co_await WaitForSeconds(0.2f);

    if (UiManager* ui = UiManager::Instance()) ui->PlayTransition(2);
    co_await WaitForSeconds(0.6f);

    co_await WaitUntilDone(Routines::Start(SpawnPrizesRoutine(), Phase::Fixed, *this));
    co_await WaitForSeconds(0.5f);

    if (UiManager* ui = UiManager::Instance()) ui->SetControllerVisible(1);
    if (UiManager* ui = UiManager::Instance()) ui->backKeyBlocked = false;
    SuspendCloseView(1);
}

// The mission comes by value, so it stays valid across the waits. Each prize still in the list
// earns 2 coins, paid in one sum at the end: three prizes take about 1.5 s to clear and give 6.
Routine ClawMachine::ClearMissionPrizesRoutine(MissionInfo mission) {
    int coins = 0;
    // The prizes to clear, last first, kept by identity: the list can shrink (a prize
    // falling into the basket) while the routine waits between them.
    std::vector<Ref<Transform>> targets;
    for (size_t i = livePrizes.size(); i-- > 0;)
        if (livePrizes[i].index == mission.prizeIndex) targets.push_back(livePrizes[i].prizeT);
    for (const Ref<Transform>& target : targets) {
        // Looked up again after each wait. The test on target keeps an emptied reference from
        // matching an entry whose prizeT is empty as well.
        auto it = std::find_if(livePrizes.begin(), livePrizes.end(),
                               [&](const CurrPrizeInfo& p) { return target && p.prizeT.get() == target.get(); });
        if (it == livePrizes.end()) continue;
        CurrPrizeInfo info = *it;
        // Read before Stow moves the prize, because the coin text appears here after the wait.
        const Vector3 at = info.prizeT->position();
        GameFx(at);
        Sfx(35);
        coins += 2;
        Stow(info.prizeT.get(), info.prizeR.get());
        livePrizes.erase(it);
        co_await WaitForSeconds(0.15f);
        if (FxManager* fx = FxManager::Instance()) fx->SpawnUiText(0, 2, at);
        co_await WaitForSeconds(0.35f);
    }
    co_await WaitForSeconds(0.2f);
    if (GameManager* gm = GameManager::Instance()) gm->AddCoin(coins);
    co_await WaitForSeconds(0.7f);
}

// Copies prizeGo and not the pooled object, so the components that MakePooledPrize adds are not on
// it. An early return leaves dummyT as it was.
void ClawMachine::MakeDummyFor(CurrPrizeInfo& info) {
    if (partsMissing || info.index < 0 || info.index >= static_cast<int>(prizes.size())) return;
    const Prize& prize = prizes[static_cast<size_t>(info.index)];
    if (!prize.prizeGo) return;
    GameObject* copy = Instantiate(*prize.prizeGo, &prizesPoolT->gameObject());
    // A still copy: no body, no core, no colliders, before any step simulates it.
    Engine& engine = *copy->engine();
    if (Rigidbody* body = copy->GetComponent<Rigidbody>()) engine.DestroyImmediate(body);
    if (SphereCollider* core = copy->GetComponent<SphereCollider>()) engine.DestroyImmediate(core);
    if (GameObject* colliders = copy->FindChild("Collider")) engine.DestroyImmediate(colliders);
    info.dummyT = &copy->transform();
}

// Places one free copy as a kinematic prize with its still copy at the same pose. With no free
// copy, nothing happens.
void ClawMachine::TakePrizeFromPool(int machine, int prize, const Vector3& position, const Quaternion& rotation) {
    if (partsMissing || prize < 0 || prize >= static_cast<int>(prizes.size())) return;
    PrizesPool* free = nullptr;
    for (PrizesPool& entry : prizes[static_cast<size_t>(prize)].prizesPool)
        if (entry.prize && !entry.prize->activeSelf()) {
            free = &entry;
            break;
        }
    if (!free) return;
    GameObject& object = *free->prize;
    // The position is relative to rootT: with rootT at x = 10, a position of x = 1 lands at 11.
    object.transform().SetPositionAndRotation(position + rootT->position(), rotation);
    CurrPrizeInfo info;
    GameManager* gm = GameManager::Instance();
    if (gm && machine >= 0 && machine < static_cast<int>(gm->user.myMachineData.size())) {
        const auto& missions = gm->user.myMachineData[static_cast<size_t>(machine)].currentMission;
        for (size_t slot = 0; slot < missions.size(); ++slot)
            if (missions[slot].prizeIndex == prize) {
                info.missionIndex = static_cast<int>(slot);
                break;
            }
    }
    info.prizeR = free->prizeR;
    info.prizeT = &object.transform();
    info.index = prize;
    if (info.prizeR) info.prizeR->isKinematic = true;
    object.SetActive(true);
    MakeDummyFor(info);
    if (info.dummyT) {
        info.dummyT->SetPositionAndRotation(object.transform().position(), rotation);
        info.dummyT->gameObject().SetActive(true);
    }
    livePrizes.push_back(info);
}

// Each prize hands its pose to a still copy and is hidden, but stays in livePrizes. Hidden prizes
// look like free pool copies, so no fill or pool rebuild may run before RestorePrizesFromDummies
// shows them again.
void ClawMachine::MakePrizeDummies() {
    for (CurrPrizeInfo& info : livePrizes) {
        if (!info.dummyT) MakeDummyFor(info);
        if (info.prizeR) info.prizeR->isKinematic = true;
        if (info.dummyT && info.prizeT) {
            info.dummyT->SetPositionAndRotation(info.prizeT->position(), info.prizeT->rotation());
            info.dummyT->gameObject().SetActive(true);
        }
        if (info.prizeT) info.prizeT->gameObject().SetActive(false);
    }
}

// Gives the poses back and shows the prizes again, but leaves the bodies kinematic, as
// MakePrizeDummies set them.
void ClawMachine::RestorePrizesFromDummies() {
    for (CurrPrizeInfo& info : livePrizes) {
        if (!info.prizeT) continue;
        if (info.dummyT) info.prizeT->SetPositionAndRotation(info.dummyT->position(), info.dummyT->rotation());
        info.prizeT->gameObject().SetActive(true);
        if (info.dummyT) Destroy(&info.dummyT->gameObject());
        // Emptied so that the next MakePrizeDummies builds a new copy instead of using the one
        // being destroyed.
        info.dummyT = nullptr;
    }
}

// Returns early for a box already hidden, so a second call does not repeat the sound and effect.
void ClawMachine::HideGiftBox(bool withEffect) {
    if (!giftBox || !giftBox->activeSelf()) return;
    if (withEffect) {
        // The effect comes before Stow, which moves the box from this position.
        GameFx(giftBoxT->position());
        Sfx(35);
    }
    Stow(giftBoxT.get(), giftBoxR.get());
}

}  // namespace Nabtopia::Game
