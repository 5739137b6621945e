#pragma once
// A headless cabinet played by a script: the real cabinet template, the real set-up,
// fill and grab routines, a player that steers the carriage with the stick over a
// chosen point and presses the button. Every fixed step a watch checks that nothing
// left the cabinet other than through the basket and that no body went wild. Shared by
// the grab statistics test and the grab-run benchmark (no test framework here).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/GameTypes.h"
#include "core/User.h"
#include "machine/Claw.h"
#include "machine/ClawMachine.h"
#include "missions/MissionHud.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/anim/Routine.h"
#include "platform/app/PlatformTypes.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderScene.h"
#include "support/HeadlessScene.h"

namespace Nabtopia::Game::GrabStatistics {

using namespace Platform;

// The inside of a cabinet as its colliders say: the box between the walls, the floor
// and the ceiling, and the basket opening with its chute below.
struct CabinetVolume {
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0, floorY = 0, topY = 0;
    float holeMaxX = 0, holeMaxZ = 0, chuteFloorY = 0;

    static Bounds ColliderBox(GameObject& root, const char* path) {
        GameObject* o = root.Find(path);
        auto* box = o ? o->GetComponent<BoxCollider>() : nullptr;
        Bounds b;
        if (!box) return b;
        Vector3 c = o->transform().TransformPoint(box->center);
        b.min = c - box->size * 0.5f;
        b.max = c + box->size * 0.5f;
        return b;
    }
    static CabinetVolume Of(GameObject& collider) {
        CabinetVolume v;
        v.minX = ColliderBox(collider, "Wall_Left").max.x;
        v.maxX = ColliderBox(collider, "Wall_Right").min.x;
        v.minZ = ColliderBox(collider, "Wall_Front").max.z;
        v.maxZ = ColliderBox(collider, "Wall_Back").min.z;
        v.topY = ColliderBox(collider, "Ceiling").min.y;
        v.floorY = ColliderBox(collider, "Floor_Main").max.y;
        v.holeMaxX = ColliderBox(collider, "Floor_Main").min.x;
        v.holeMaxZ = ColliderBox(collider, "Floor_Side").min.z;
        v.chuteFloorY = ColliderBox(collider, "Chute_Floor").max.y;
        return v;
    }
    // A body centre here has not passed through a wall, the glass or the floor.
    bool Contains(const Vector3& p, float slack) const {
        if (p.x < minX - slack || p.x > maxX + slack || p.z < minZ - slack || p.z > maxZ + slack) return false;
        if (p.y > topY + slack) return false;
        if (p.y >= floorY - slack) return true;
        // Below the floor only inside the basket chute.
        return p.x <= holeMaxX + slack && p.z <= holeMaxZ + slack && p.y >= chuteFloorY - slack;
    }
};

struct Watch {
    int steps = 0;
    int escapes = 0;     // a prize centre outside the cabinet's inside
    int notFinite = 0;   // a position or velocity that is not a number
    int throughClaw = 0; // a prize centre inside the claw's hub
    std::string firstProblem;
};

struct GrabResult {
    int won = 0;          // prizes that reached the basket trigger during the grab
    bool stopped = false; // the descent ended on the stop trigger
    bool held = false;    // the claw held something after the rise
    bool carried = false; // the claw still held it when it opened over the basket
    bool lost = false;    // it fell out of the claw during the carry
    double openHeld = 0;  // seconds a prize stayed between the opened fingers
    std::vector<int> wonKinds;
};

class Cabinet {
public:
    // machine: cabinet number; claw: the claw to hang; missions: the three prize kinds.
    Cabinet(int machine, int claw, uint32_t seed, std::array<int, 3> missions = {0, 1, 2})
        : engine_(Options()), player_(seed * 7919u + 17u) {
        Log::SetQuiet(true);
        Testing::RegisterAllTypes();
        Time::SetFixedDeltaTime(1.0f / 50.0f);

        gm_ = Testing::CreateGameManager([](GameManager& g) {
            g.physicsRate = 50;
            g.physicsQuality = 1;
        });
        // The basket trigger hands won prizes to the mission HUD, which takes them out.
        GameObject::Create("MissionHud")->AddComponent<MissionHud>();

        machine_ = Testing::PlaceCabinet(engine_, "Prefabs/Machines/ClawMachine_" + std::to_string(machine), machine, seed);

        User& user = gm_->user;
        user.currMachineId = machine;
        user.myMachineData.resize(size_t(machine) + 1);
        SaveMachineData& data = user.myMachineData[size_t(machine)];
        data.initMission = true;
        data.currentMission.resize(3);
        for (size_t i = 0; i < 3; ++i) {
            data.currentMission[i].prizeIndex = missions[i];
            data.currentMission[i].countMax = 1000;
        }
        gm_->currentMachine = machine_;
        gm_->gameScreen = 2;
        gm_->playState = 1;

        RunUntilDone(machine_->SetupRoutine(), 5);
        machine_->ShowRope(1);
        machine_->AttachClaw(claw);
        machine_->machineCollider->SetActive(true);
        machine_->SetEnabled(true);
        machine_->BuildPrizePools(false);
        volume_ = CabinetVolume::Of(*machine_->machineCollider);
        claw_ = machine_->CurrentClaw();

        watchId_ = engine_.AddSystem(LoopStage::FixedPhysics, [this] { Check(); }, 1000);
        RunSeconds(0.5);
    }
    ~Cabinet() { engine_.RemoveSystem(watchId_); }

    Engine& engine() { return engine_; }
    ClawMachine& machine() { return *machine_; }
    Claw& claw() { return *claw_; }
    const Watch& watch() const { return watch_; }
    const CabinetVolume& volume() const { return volume_; }
    double simulatedSeconds() const { return simulated_; }
    // The prize kind the last aimed pick went for.
    int targetKind() const { return targetKind_; }
    int prizesReceived() const { return received_; }

    void RunSeconds(double seconds) {
        const double dt = Time::fixedDeltaTime();
        for (double t = 0; t < seconds - 1e-9; t += dt) Step();
    }
    void Step() {
        engine_.RunFrame(Time::fixedDeltaTime());
        simulated_ += Time::fixedDeltaTime();
    }
    // Runs a routine of the machine in the fixed phase until it ends.
    bool RunUntilDone(Routine&& routine, double maxSeconds) {
        RoutineHandle h = Routines::Start(std::move(routine), Phase::Fixed, *machine_);
        const double dt = Time::fixedDeltaTime();
        for (double t = 0; t < maxSeconds && h.IsRunning(); t += dt) Step();
        return !h.IsRunning();
    }

    // A fresh fill: whatever lies in the cabinet goes back to its pool first.
    void Refill() {
        for (CurrPrizeInfo& p : machine_->livePrizes) {
            p.prizeT->gameObject().SetActive(false);
            p.prizeT->SetLocalPosition(Vector3::Zero());
            p.prizeR->isKinematic = true;
        }
        machine_->livePrizes.clear();
        RunUntilDone(machine_->SpawnPrizesRoutine(), 10);
    }

    // Largest speed of a live prize.
    float FastestPrize() const {
        float v = 0;
        for (const CurrPrizeInfo& p : machine_->livePrizes) v = std::max(v, p.prizeR->velocity().Magnitude());
        return v;
    }

    Vector3 ClawPoint() const {
        return {machine_->clawBoxT->position().x, 0, machine_->clawMoverT->position().z};
    }

    // The stick pushed towards a point until the carriage is over it, then a short wait
    // for the claw to stop swinging, as a player waits before pressing.
    void SteerTo(float x, float z) {
        const float dt = Time::fixedDeltaTime();
        for (int i = 0; i < 600; ++i) {
            Vector3 at = ClawPoint();
            float dx = x - at.x, dz = z - at.z;
            if (std::fabs(dx) < 0.002f && std::fabs(dz) < 0.002f) break;
            float reach = std::max(machine_->clawSpeed * dt, 1e-4f);
            float sx = std::clamp(dx / reach, -1.0f, 1.0f), sz = std::clamp(dz / reach, -1.0f, 1.0f);
            float len = std::sqrt(sx * sx + sz * sz);
            if (len > 1) sx /= len, sz /= len;
            if (std::fabs(sx) < 1e-3f && std::fabs(sz) < 1e-3f) break;
            machine_->MoveClaw(sx, 0, sz);
            Step();
            // At an end stop the carriage goes no further that way.
            if ((machine_->stopXMin || machine_->stopXMax) && (machine_->stopZMin || machine_->stopZMax)) break;
        }
        RunSeconds(0.6);
    }

    // Presses the button and plays the grab to its end, plus the fall into the basket.
    // A prize still lying in the opened claw keeps the watch going for up to 10 s.
    GrabResult Grab() {
        GrabResult r;
        // Only the basket trigger (through the mission HUD) takes a prize out of the
        // cabinet while a grab runs.
        const size_t before = machine_->livePrizes.size();
        std::vector<int> kindsBefore;
        for (const CurrPrizeInfo& p : machine_->livePrizes) kindsBefore.push_back(p.index);
        machine_->StartGrab();
        const double dt = Time::fixedDeltaTime();
        bool sawHold = false, closed = false, opened = false, holding = false;
        double inClaw = 0;
        for (double t = 0; t < 40 && machine_->IsGrabbing(); t += dt) {
            holding = claw_->isHolding;
            Step();
            if (claw_->isHolding) sawHold = true;
            if (machine_->clawStopped) r.stopped = true;
            const bool motors = FingersClosing();
            if (motors) closed = true;
            if (closed && !motors && !opened) {
                opened = true;
                r.carried = holding && !machine_->prizeDropped;
            }
            if (opened) inClaw = PrizeInOpenClaw() ? inClaw + dt : 0;
            r.openHeld = std::max(r.openHeld, inClaw);
        }
        for (double t = 0; t < 10 && (t < 0.6 || PrizeInOpenClaw()); t += dt) {
            Step();
            inClaw = PrizeInOpenClaw() ? inClaw + dt : 0;
            r.openHeld = std::max(r.openHeld, inClaw);
        }
        r.held = sawHold;
        r.lost = machine_->prizeDropped;
        r.won = int(before) - int(machine_->livePrizes.size());
        for (const CurrPrizeInfo& p : machine_->livePrizes) {
            auto it = std::find(kindsBefore.begin(), kindsBefore.end(), p.index);
            if (it != kindsBefore.end()) kindsBefore.erase(it);
        }
        r.wonKinds = kindsBefore;
        received_ += r.won;
        return r;
    }

    bool FingersClosing() const {
        for (const ClawInfo& f : claw_->claws)
            if (f.clawH && f.clawH->useMotor) return true;
        return false;
    }

    // A live prize whose centre lies inside the finger cage: below the hub, above the
    // tips and within the ring of the finger hinges.
    bool PrizeInOpenClaw() const {
        Transform* root = claw_->root.transform.get();
        if (!root || claw_->claws.empty()) return false;
        float ring = 0, tipY = 0;
        for (const ClawInfo& f : claw_->claws) {
            if (!f.clawsT || !f.censorPosT) continue;
            Vector3 hinge = root->InverseTransformPoint(f.clawsT->position());
            ring = std::max(ring, std::sqrt(hinge.x * hinge.x + hinge.z * hinge.z));
            tipY = std::min(tipY, root->InverseTransformPoint(f.censorPosT->position()).y);
        }
        for (const CurrPrizeInfo& p : machine_->livePrizes) {
            if (!p.prizeT || !p.prizeT->gameObject().activeInHierarchy()) continue;
            Vector3 local = root->InverseTransformPoint(p.prizeT->position());
            if (local.y < tipY - 0.005f || local.y > 0.01f) continue;
            if (std::sqrt(local.x * local.x + local.z * local.z) < ring + 0.005f) return true;
        }
        return false;
    }

    // How the prizes lie: the tallest stack of prizes resting one right on top of the
    // other, and how many prizes sit third or higher in such a stack.
    struct Rest {
        int tallest = 0, inTowers = 0;
    };
    Rest HowTheyRest() const {
        std::vector<Vector3> at;
        for (const CurrPrizeInfo& p : machine_->livePrizes)
            if (p.prizeT && p.prizeT->gameObject().activeInHierarchy()) at.push_back(p.prizeT->position());
        std::sort(at.begin(), at.end(), [](const Vector3& a, const Vector3& b) { return a.y < b.y; });
        std::vector<int> level(at.size(), 1);
        Rest r;
        for (size_t i = 0; i < at.size(); ++i) {
            for (size_t j = 0; j < i; ++j) {
                const float dx = at[i].x - at[j].x, dz = at[i].z - at[j].z, dy = at[i].y - at[j].y;
                // Right on top: little sideways offset, about one prize higher.
                if (dx * dx + dz * dz < 0.025f * 0.025f && dy > 0.03f && dy < 0.14f) level[i] = std::max(level[i], level[j] + 1);
            }
            r.tallest = std::max(r.tallest, level[i]);
            if (level[i] >= 3) ++r.inTowers;
        }
        return r;
    }

    // The prize a skilled player goes for: one of the highest lying ones that the claw
    // can be brought over, aimed at with a small hand error.
    bool PickTarget(float& x, float& z) {
        struct Candidate {
            Vector3 p;
            int kind;
        };
        std::vector<Candidate> c;
        const auto& m = *machine_;
        for (const CurrPrizeInfo& p : m.livePrizes) {
            Vector3 at = p.prizeT->position();
            // A prize a little beyond the carriage's reach still lies between the fingers.
            const float reach = 0.035f;
            if (at.x < m.xLimits[0] - reach || at.x > m.xLimits[1] + reach || at.z < m.zLimits[0] - reach ||
                at.z > m.zLimits[1] + reach)
                continue;
            if (at.x < volume_.holeMaxX + 0.03f && at.z < volume_.holeMaxZ + 0.03f) continue;  // over the basket
            c.push_back({at, p.index});
        }
        if (c.empty()) return false;
        std::sort(c.begin(), c.end(), [](const Candidate& a, const Candidate& b) { return a.p.y > b.p.y; });
        const size_t pool = std::min<size_t>(c.size(), 3);
        const Candidate& pick = c[std::uniform_int_distribution<size_t>(0, pool - 1)(player_)];
        const Vector3 p = pick.p;
        targetKind_ = pick.kind;
        std::normal_distribution<float> hand(0.0f, 0.008f);
        x = std::clamp(p.x + hand(player_), m.xLimits[0], m.xLimits[1]);
        z = std::clamp(p.z + hand(player_), m.zLimits[0], m.zLimits[1]);
        return true;
    }

    // Anywhere the carriage can go.
    void PickRandom(float& x, float& z) {
        const auto& m = *machine_;
        x = std::uniform_real_distribution<float>(m.xLimits[0], m.xLimits[1])(player_);
        z = std::uniform_real_distribution<float>(m.zLimits[0], m.zLimits[1])(player_);
    }

private:
    static EngineOptions Options() {
        EngineOptions o;
        o.assetsDir = NAB_ASSETS_DIR;
        o.headless = true;
        return o;
    }

    static bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

    void Problem(int& counter, const std::string& what) {
        if (counter++ == 0 && watch_.firstProblem.empty()) watch_.firstProblem = what;
    }

    void Check() {
        ++watch_.steps;
        for (const CurrPrizeInfo& p : machine_->livePrizes) {
            if (!p.prizeR || !p.prizeT->gameObject().activeInHierarchy()) continue;
            Vector3 at = p.prizeT->position();
            if (!Finite(at) || !Finite(p.prizeR->velocity()) || !Finite(p.prizeR->angularVelocity())) {
                Problem(watch_.notFinite, "not a number: " + p.prizeT->gameObject().name());
                continue;
            }
            if (!volume_.Contains(at, 0.005f))
                Problem(watch_.escapes, p.prizeT->gameObject().name() + " left the cabinet at (" + std::to_string(at.x) + ", " +
                                            std::to_string(at.y) + ", " + std::to_string(at.z) + ")");
            if (claw_ && claw_->root.transform) {
                // The hub is solid: a prize centre inside it went through the claw.
                Vector3 local = claw_->root.transform->InverseTransformPoint(at);
                if (std::fabs(local.x) < 0.02f && std::fabs(local.z) < 0.02f && std::fabs(local.y) < 0.015f)
                    Problem(watch_.throughClaw, p.prizeT->gameObject().name() + " inside the claw");
            }
        }
        if (claw_) {
            for (const ClawInfo& f : claw_->claws)
                if (f.clawR && (!Finite(f.clawR->position()) || !Finite(f.clawR->velocity())))
                    Problem(watch_.notFinite, "claw finger not a number");
        }
    }

    Engine engine_;
    std::mt19937 player_;
    GameManager* gm_ = nullptr;
    ClawMachine* machine_ = nullptr;
    Claw* claw_ = nullptr;
    CabinetVolume volume_;
    Watch watch_;
    int watchId_ = 0;
    double simulated_ = 0;
    int received_ = 0;
    int targetKind_ = -1;
};

}  // namespace Nabtopia::Game::GrabStatistics
