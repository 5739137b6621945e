// One fixed step of a whole cabinet while a grab runs, through the game: the machine's
// routines and per-step work, the claw swinging on its sprung rope end, the prizes with
// their knock sounds and blinking faces, the basket parts and the stop trigger, all on the
// engine's physics. Against it, bare Bullet with the same bodies, shapes, hinges (their
// limits, springs and the fingers' motors) and sensors, copied from the game's scene in
// the same run, its kinematic rope moved along the same kind of path (down and up).
//
// The cabinet is the first shipped cabinet with its twelve prizes; a new grab starts
// whenever one ends, so every measured step lies inside a grab. A last figure: how many
// seconds of play a headless run of 100 grabs simulates per CPU second.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "controls/ControlManager.h"
#include "core/FxManager.h"
#include "core/GameManager.h"
#include "core/GameTypes.h"
#include "machine/Claw.h"
#include "machine/ClawMachine.h"
#include "missions/MissionHud.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/anim/Routine.h"
#include "platform/physics/BulletSetup.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderScene.h"
#include "support/HeadlessScene.h"
#include "ui/UiManager.h"

using namespace Nabtopia::Platform;
using namespace Nabtopia::Game;

namespace {

// Steps one cabinet in two ways and times both. GameCabinet builds and fills a machine in an
// engine and advances it by whole frames; BareCabinet reads that live scene once, in its
// constructor, and makes matching Bullet objects in a world of its own. The bare benchmark then
// runs the game on and records kinematic poses and motor states after each step, and replays that
// script in its timed loop. The GameCabinet has to live while recording goes on, because the bare
// side keeps raw pointers to its bodies and hinges.
constexpr double kStep = 1.0 / 50.0;

// ---- through the game ----

struct GameCabinet {
    Engine engine{EngineOptions{NAB_ASSETS_DIR, "", true}};
    GameManager* gm = nullptr;
    ClawMachine* machine = nullptr;
    // Goes up once per StartGrab that finds a prize. It also picks the next prize and ends
    // BM_HundredGrabs at 100.
    int grabs = 0;

    GameCabinet() {
        Testing::RegisterAllTypes();
        Log::SetQuiet(true);
        gm = Testing::CreateGameManager([](GameManager& g) {
            g.physicsRate = 50;
            g.user.myMachineData.resize(3);
        });
        Testing::CreateMachineShell(*gm);
        machine = Testing::PlaceCabinet(engine, "Prefabs/Machines/ClawMachine_0", 0, 5);
        gm->machines.resize(3);
        gm->machines[0].clawMachine = machine;
        gm->currentMachine = machine;
        // The routine moves on only while frames run, so the loop below has to keep stepping until
        // it ends.
        RoutineHandle setup = Routines::Start(machine->SetupRoutine(), Phase::Fixed);
        while (setup.IsRunning()) Step();

        Testing::EnterCabinet(*gm, *machine);
        SaveMachineData& d = gm->user.myMachineData[0];
        d.initMission = true;
        d.currentMission.assign(3, MissionInfo{});
        // Mission i gets prize i, the same three indices that are pooled below.
        for (int i = 0; i < 3; ++i) d.currentMission[static_cast<size_t>(i)].prizeIndex = i;
        machine->pooledPrizeIndex = {0, 1, 2};
        machine->BuildPrizePools(false);
        RoutineHandle fill = Routines::Start(machine->SpawnPrizesRoutine(), Phase::Fixed);
        while (fill.IsRunning()) Step();
        // 150 steps of 1/50 s give the new prizes 3 s to settle before the first grab.
        for (int i = 0; i < 150; ++i) Step();
        StartGrab();
    }
    ~GameCabinet() { Log::SetQuiet(false); }

    void Step() { engine.RunFrame(kStep); }

    // Over the next prize in turn, then the grab; an emptied cabinet is filled first.
    void StartGrab() {
        if (machine->livePrizes.empty()) {
            RoutineHandle fill = Routines::Start(machine->SpawnPrizesRoutine(), Phase::Fixed);
            while (fill.IsRunning()) Step();
        }
        // Still empty after a refill: no grab starts, and the modulo below never divides by zero.
        if (machine->livePrizes.empty()) return;
        // With twelve prizes, grab 12 is back at prize 0; with eleven left it takes prize 1, as
        // the size is read afresh.
        const Vector3 at = machine->livePrizes[static_cast<size_t>(grabs++) % machine->livePrizes.size()].prizeT->position();
        Vector3 box = machine->clawBoxT->position();
        machine->clawBoxT->SetPosition({std::clamp(at.x, machine->xLimits[0], machine->xLimits[1]), box.y, box.z});
        // Read after the box has moved, so whatever x and y the mover has by now are written back
        // unchanged and only z is steered.
        Vector3 mover = machine->clawMoverT->position();
        machine->clawMoverT->SetPosition({mover.x, mover.y, std::clamp(at.z, machine->zLimits[0], machine->zLimits[1])});
        for (int i = 0; i < 25; ++i) Step();
        machine->StartGrab();
    }
};

// ---- bare Bullet, built from the game's scene ----

btVector3 V(const Vector3& v) { return {v.x, v.y, v.z}; }
btQuaternion Q(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
// Position and rotation only: a btTransform has no scale, so scale goes into the shapes through
// CreateShape.
btTransform PoseOf(const Transform& t) { return btTransform(Q(t.rotation()), V(t.position())); }

// Walks depth first, a parent before its children. An inactive object ends its whole branch, while
// a disabled component leaves out only itself.
template <class T>
void Collect(GameObject& g, std::vector<T*>& out) {
    if (!g.activeInHierarchy()) return;
    for (T* c : g.GetComponents<T>())
        if (c->enabled()) out.push_back(c);
    for (auto& child : g.children()) Collect(*child, out);
}

struct BareCabinet {
    BulletSetup::WorldParts parts;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btCollisionObject>> sensors;
    // A hinge as the game drives it: limits and spring about the pose it was made in,
    // the motor (the fingers') switched on and off as a grab closes and opens them.
    struct Hinge {
        std::unique_ptr<btHingeConstraint> c;
        btRigidBody *a = nullptr, *b = nullptr;
        // Hinge angle in radians at the moment of building; limits and spring target are counted
        // from it.
        float zero = 0;
        HingeJoint* source = nullptr;
        // motor says that the hinge has a motor at all; whether it runs in a given step is in
        // Frame::motors.
        bool spring = false, motor = false;
        float stiffness = 0, damper = 0, target = 0, motorSpeed = 0, motorForce = 0;
    };
    std::vector<Hinge> hinges;
    struct Kinematic {
        btRigidBody* body;
        Rigidbody* source;  // the game's body it stands for
    };
    std::vector<Kinematic> kinematics;
    // A trigger that rides on a body. Nothing in Bullet ties the two together, so Step sets its
    // pose from the body's pose and `local` before each sub-step.
    struct Follower {
        btCollisionObject* sensor;
        int bodyIndex;  // into `made` while building
        btRigidBody* body;
        btTransform local;
    };
    std::vector<Follower> followers;
    int subSteps = 1;
    int step = 0;

    // The order is fixed: colliders fill the compounds first, because inertia is worked out from
    // them, then the bodies are made, then the hinges that join them. The poses read here are the
    // starting poses of the replay.
    explicit BareCabinet(GameCabinet& game) {
        subSteps = game.engine.Module<PhysicsWorld>().subSteps();
        std::vector<Rigidbody*> rbs;
        std::vector<Collider*> colliders;
        std::vector<HingeJoint*> joints;
        for (auto& root : game.engine.roots()) {
            Collect(*root, rbs);
            Collect(*root, colliders);
            Collect(*root, joints);
        }
        // One compound per body of the colliders that move with it.
        std::vector<btCompoundShape*> compounds(rbs.size(), nullptr);
        // 0.6 stays for a body without a solid collider; with several, the last one collected sets
        // the value.
        std::vector<float> friction(rbs.size(), 0.6f);
        auto indexOf = [&](const Rigidbody* rb) {
            for (size_t i = 0; i < rbs.size(); ++i)
                if (rbs[i] == rb) return static_cast<int>(i);
            return -1;
        };
        for (size_t i = 0; i < rbs.size(); ++i) compounds[i] = Keep(new btCompoundShape(false));
        for (Collider* c : colliders) {
            Vector3 offset;
            btCollisionShape* shape = Keep(c->CreateShape(c->transform().lossyScale(), offset));
            const btTransform colliderPose = PoseOf(c->transform()) * btTransform(btQuaternion::getIdentity(), V(offset));
            Rigidbody* owner = c->attachedRigidbody();
            // A collider without a body, or whose body was not collected, gets -1 and is built as
            // a static object.
            const int bi = owner ? indexOf(owner) : -1;
            if (c->isTrigger) {
                auto o = std::make_unique<btCollisionObject>();
                o->setCollisionShape(shape);
                o->setWorldTransform(colliderPose);
                // Overlaps are still found, but the sensor pushes nothing. One that rides on a
                // body is marked kinematic because Step moves it.
                o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                     (bi >= 0 ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
                parts.world.addCollisionObject(o.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
                // Bodies do not exist yet, so the index is stored and the pointer filled in once
                // they are made.
                if (bi >= 0) followers.push_back({o.get(), bi, nullptr, PoseOf(owner->transform()).inverse() * colliderPose});
                sensors.push_back(std::move(o));
            } else if (bi >= 0) {
                compounds[static_cast<size_t>(bi)]->addChildShape(PoseOf(owner->transform()).inverse() * colliderPose, shape);
                friction[static_cast<size_t>(bi)] = c->friction;
            } else {
                btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
                auto b = std::make_unique<btRigidBody>(info);
                b->setWorldTransform(colliderPose);
                // Bullet multiplies the friction of the two touching bodies, so with roots a pair
                // gets the geometric mean: 0.6 and 0.15 give 0.3, and 0.6 against 0.6 stays 0.6.
                b->setFriction(std::sqrt(c->friction));
                parts.world.addRigidBody(b.get());
                bodies.push_back(std::move(b));
            }
        }
        std::vector<btRigidBody*> made(rbs.size(), nullptr);
        for (size_t i = 0; i < rbs.size(); ++i) {
            Rigidbody& rb = *rbs[i];
            const bool kinematic = rb.isKinematic;
            btVector3 inertia(0, 0, 0);
            const float mass = kinematic ? 0.0f : rb.mass;
            // A body without solid colliders has an empty compound that yields no useful inertia.
            // It gets 0.001 per unit of mass instead, since Bullet takes an inertia of zero as a
            // body that cannot be turned.
            if (!kinematic && compounds[i]->getNumChildShapes() > 0) compounds[i]->calculateLocalInertia(mass, inertia);
            else if (!kinematic) inertia = btVector3(1e-3f, 1e-3f, 1e-3f) * mass;
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compounds[i], inertia);
            auto b = std::make_unique<btRigidBody>(info);
            b->setWorldTransform(PoseOf(rb.transform()));
            // Bullet works out a kinematic body's velocity from its previous interpolation pose.
            // Left at the identity, the first step would see a leap from the origin and could
            // fling whatever touches the body.
            b->setInterpolationWorldTransform(b->getWorldTransform());
            b->setFriction(std::sqrt(friction[i]));
            if (kinematic) {
                b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                b->setActivationState(DISABLE_DEACTIVATION);
                kinematics.push_back({b.get(), &rb});
            } else {
                // Bullet scales velocity by (1 - damping)^dt, so this form gives exp(-drag * dt)
                // for any step length. A drag of 0.5 becomes a damping of 0.393 and leaves 0.607
                // of the speed after one second.
                b->setDamping(btScalar(1 - std::exp(-rb.drag)), btScalar(1 - std::exp(-rb.angularDrag)));
                BulletSetup::SetSleepEnergy(*b, rb.sleepThreshold, inertia / mass);
                b->setUserIndex2(rb.solverIterations + rb.solverVelocityIterations);
                // Has to be set before the body is added, as addRigidBody gives world gravity to
                // dynamic bodies without this flag.
                if (!rb.useGravity) b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            }
            // The groups are named because the short overload would put kinematic bodies into the
            // static group, whose mask leaves out static objects.
            parts.world.addRigidBody(b.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            if (!kinematic && !rb.useGravity) b->setGravity(btVector3(0, 0, 0));
            made[i] = b.get();
            bodies.push_back(std::move(b));
        }
        for (Follower& f : followers) f.body = made[static_cast<size_t>(f.bodyIndex)];
        for (HingeJoint* j : joints) {
            Rigidbody* a = j->GetComponent<Rigidbody>();
            const int ai = indexOf(a), bi = j->connectedBody ? indexOf(j->connectedBody.get()) : -1;
            // A hinge whose own body was not collected is dropped; a missing connected body only
            // means that it hangs from the world.
            if (ai < 0) continue;
            const Transform& at = a->transform();
            // Taken to world space so that they can be expressed in the connected body's frame;
            // body a uses the local anchor and axis directly.
            const Vector3 pivot = at.TransformPoint(j->anchor), axis = at.TransformDirection(j->axis);
            std::unique_ptr<btHingeConstraint> h;
            if (bi >= 0) {
                const Transform& bt = j->connectedBody->transform();
                h = std::make_unique<btHingeConstraint>(*made[static_cast<size_t>(ai)], *made[static_cast<size_t>(bi)],
                                                        V(j->anchor), V(bt.InverseTransformPoint(pivot)), V(j->axis),
                                                        V(bt.InverseTransformDirection(axis)));
            } else {
                h = std::make_unique<btHingeConstraint>(*made[static_cast<size_t>(ai)], V(j->anchor), V(j->axis));
            }
            Hinge hinge;
            hinge.source = j;
            hinge.a = made[static_cast<size_t>(ai)];
            hinge.b = bi >= 0 ? made[static_cast<size_t>(bi)] : nullptr;
            hinge.zero = float(h->getHingeAngle());
            // Degrees become radians and are shifted by the starting angle: limits of -20 and 30
            // with a zero of 0.1 become -0.249 and 0.624.
            if (j->useLimits)
                h->setLimit(j->limits.min * Mathf::Deg2Rad + hinge.zero, j->limits.max * Mathf::Deg2Rad + hinge.zero, 0.9f, 0.3f, 1.0f);
            hinge.spring = j->useSpring && (j->spring.spring != 0 || j->spring.damper != 0);
            hinge.stiffness = j->spring.spring;
            hinge.damper = j->spring.damper;
            hinge.target = j->spring.targetPosition * Mathf::Deg2Rad;
            hinge.motor = j->motor.force > 0;
            hinge.motorSpeed = j->motor.targetVelocity * Mathf::Deg2Rad;
            hinge.motorForce = j->motor.force;
            // Bullet's flag means the opposite, to disable collisions between the joined bodies,
            // hence the negation.
            parts.world.addConstraint(h.get(), !j->enableCollision);
            hinge.c = std::move(h);
            hinges.push_back(std::move(hinge));
        }
    }

    // Takes ownership and hands the pointer back, because bodies and compounds only point to their
    // shapes.
    btCollisionShape* Keep(btCollisionShape* s) {
        shapes.emplace_back(s);
        return s;
    }
    btCompoundShape* Keep(btCompoundShape* s) {
        shapes.emplace_back(s);
        return s;
    }

    // What the game did with its kinematic bodies and finger motors, step by step: the bare
    // scene replays it, so that its claw goes down, closes, rises and carries as the game's.
    struct Frame {
        std::vector<btTransform> poses;
        std::vector<char> motors;
    };
    std::vector<Frame> script;
    // Call after a game step. Entries follow the order of kinematics and hinges, and Step reads
    // them back by the same indices.
    void Record() {
        Frame f;
        for (Kinematic& k : kinematics) f.poses.push_back(PoseOf(k.source->transform()));
        for (Hinge& h : hinges) f.motors.push_back(h.source->useMotor);
        script.push_back(std::move(f));
    }

    // Replays one recorded frame. The script must not be empty, as the index is taken modulo its
    // size; past the end it starts over.
    void Step() {
        const Frame& f = script[static_cast<size_t>(step++) % script.size()];
        const btScalar h = btScalar(kStep / subSteps);
        std::vector<btTransform> from;
        bool moved = false;
        for (size_t i = 0; i < kinematics.size(); ++i) {
            from.push_back(kinematics[i].body->getWorldTransform());
            // Only a change of position counts as moving; a pure turn does not wake the hinged
            // bodies.
            moved = moved || !(from[i].getOrigin() - f.poses[i].getOrigin()).fuzzyZero();
        }
        // As the game does: what hangs from a moving kinematic body, and what a running
        // motor drives, is kept awake (Bullet does not wake a joint's partners itself).
        for (size_t i = 0; i < hinges.size(); ++i)
            if (moved || (hinges[i].motor && f.motors[i])) {
                hinges[i].a->activate(true);
                if (hinges[i].b) hinges[i].b->activate(true);
            }
        for (int s = 0; s < subSteps; ++s) {
            // Runs up to exactly 1: four sub-steps use 0.25, 0.5, 0.75 and 1, so the last one ends
            // on the recorded pose.
            const float t = static_cast<float>(s + 1) / static_cast<float>(subSteps);
            for (size_t i = 0; i < kinematics.size(); ++i) {
                btTransform pose;
                pose.setOrigin(from[i].getOrigin().lerp(f.poses[i].getOrigin(), t));
                pose.setRotation(from[i].getRotation().slerp(f.poses[i].getRotation(), t));
                kinematics[i].body->setWorldTransform(pose);
            }
            for (size_t i = 0; i < hinges.size(); ++i) {
                Hinge& hinge = hinges[i];
                // Bullet expects the largest impulse per step, not a torque, so the force is
                // multiplied by the sub-step: 10 over 0.02 s is 0.2.
                if (hinge.motor) hinge.c->enableAngularMotor(f.motors[i] != 0, hinge.motorSpeed, hinge.motorForce * h);
                if (!hinge.spring) continue;
                // A btHingeConstraint turns about the z axis of its frame, which is column 2; body
                // a's rotation takes it to world space.
                const btVector3 axis = hinge.a->getWorldTransform().getBasis() * hinge.c->getAFrame().getBasis().getColumn(2);
                const btVector3 wb = hinge.b ? hinge.b->getAngularVelocity() : btVector3(0, 0, 0);
                const btScalar relative = (hinge.a->getAngularVelocity() - wb).dot(axis);
                // A damped spring: stiffness 10, target 0.2, angle 0.5 and zero 0.1 give -2, and a
                // damper of 0.5 at a relative speed of 2 takes off 1 more, so -3.
                const btScalar torque =
                    hinge.stiffness * (hinge.target - (hinge.c->getHingeAngle() - hinge.zero)) - hinge.damper * relative;
                // Bullet clears applied torques at the end of stepSimulation, so this is repeated
                // in each sub-step. Body b gets the opposite torque, which keeps the pair's
                // angular momentum.
                hinge.a->applyTorque(axis * torque);
                if (hinge.b) hinge.b->applyTorque(-axis * torque);
            }
            for (Follower& fo : followers) fo.sensor->setWorldTransform(fo.body->getWorldTransform() * fo.local);
            // With 0 as the maximum of sub-steps Bullet takes exactly one step of length h, with
            // no accumulated time and no interpolation.
            parts.world.stepSimulation(h, 0, h);
        }
    }
};

std::vector<Rigidbody*> Bodies(GameCabinet& game) {
    std::vector<Rigidbody*> out;
    for (auto& root : game.engine.roots()) Collect(*root, out);
    return out;
}

void BM_CabinetStepGame(benchmark::State& state) {
    GameCabinet game;
    double awake = 0;
    for (auto _ : state) {
        game.Step();
        for (Rigidbody* rb : game.engine.roots().empty() ? std::vector<Rigidbody*>{} : Bodies(game)) awake += !rb->isKinematic && !rb->IsSleeping();
        if (!game.machine->IsGrabbing()) {
            // Placing the claw, its 25 settling steps and any refill stay out of the measured
            // time.
            state.PauseTiming();
            game.StartGrab();
            state.ResumeTiming();
        }
    }
    state.counters["grabs"] = game.grabs;
    state.counters["awake"] = awake / double(state.iterations());
}

void BM_CabinetStepBareBullet(benchmark::State& state) {
    GameCabinet game;
    // Built before the recording begins, while the game is still in the pose from which the script
    // sets out.
    BareCabinet bare(game);
    // The game's own run from the same start, as many steps as are measured.
    for (int i = 0; i < 1500; ++i) {
        game.Step();
        // StartGrab runs steps of its own that leave no frame, so the next frame recorded shows
        // the new grab just begun.
        if (!game.machine->IsGrabbing()) game.StartGrab();
        bare.Record();
    }
    double awake = 0, manifolds = 0;
    for (auto _ : state) {
        bare.Step();
        // Static and kinematic bodies have an inverse mass of 0 and are not counted.
        for (auto& b : bare.bodies) awake += b->getInvMass() > 0 && b->isActive();
        manifolds += bare.parts.world.getDispatcher()->getNumManifolds();
    }
    state.counters["objects"] = static_cast<double>(bare.bodies.size() + bare.sensors.size());
    state.counters["awake"] = awake / double(state.iterations());
    state.counters["manifolds"] = manifolds / double(state.iterations());
}

// A headless run of 100 grabs: simulated seconds of play per second of CPU time.
void BM_HundredGrabs(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        GameCabinet game;
        const double start = game.engine.time().time;
        state.ResumeTiming();
        const auto cpuStart = std::clock();
        // The step limit ends the run even if no grab can start any more. The loop stops once the
        // hundredth grab has begun; the one below lets it finish.
        for (int steps = 0; game.grabs < 100 && steps < 100 * 1000; ++steps) {
            game.Step();
            if (!game.machine->IsGrabbing()) game.StartGrab();
        }
        while (game.machine->IsGrabbing()) game.Step();
        const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        const double simulated = game.engine.time().time - start;
        state.counters["simulatedSeconds"] = simulated;
        // The clock may be too coarse to show any time passing, hence the guard against dividing
        // by zero.
        state.counters["simulatedPerCpuSecond"] = cpu > 0 ? simulated / cpu : 0;
    }
}

BENCHMARK(BM_CabinetStepGame)->Unit(benchmark::kMicrosecond)->Iterations(1500)->Repetitions(3);
// 1500 iterations match the 1500 recorded frames, so each repetition plays the script through once
// without wrapping.
BENCHMARK(BM_CabinetStepBareBullet)->Unit(benchmark::kMicrosecond)->Iterations(1500)->Repetitions(3);
BENCHMARK(BM_HundredGrabs)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
