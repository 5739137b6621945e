// One fixed physics step of a cabinet-like scene through the engine, against bare Bullet
// with the same bodies, shapes and settings. The engine's share is what it adds around
// Bullet: following the scene's transforms, writing poses back, sub-step driving of
// kinematic bodies, sensors and motors, and deriving trigger and collision events.
//
// Both scenes: static floor and walls, 60 compound prizes (a sphere and a box), a
// kinematic hub moving to and fro with three motor-driven fingers on hinges, two static
// triggers and two sensors riding on the hub. Every 100 steps three prizes are dropped
// again from above, so some are always in motion while the rest lie asleep.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/BulletSetup.h"
#include "platform/physics/PhysicsWorld.h"

using namespace Nabtopia::Platform;

namespace {

constexpr int kPrizes = 60;
constexpr float kStep = 0.02f;
// Both scenes cut a step of 0.02 s into three sub-steps of about 0.0067 s; the engine is told
// through SetSubSteps, and bare Bullet loops over them itself.
constexpr int kSubSteps = 3;
constexpr int kIterations = 5 + 1;  // the game's middle physics quality
constexpr float kPrizeRadius = 0.06f;
constexpr float kPartSize = 0.06f;
constexpr float kPartOffset = 0.05f;
// Bullet multiplies the two sides' friction where the engine takes their mean: this gives
// bare Bullet's contacts the engine's 0.6.
const float kFriction = std::sqrt(0.6f);

// Fills a grid of 6 by 5 places, then starts a second layer at index 30. Index 37 gives x = 1, z =
// 6 % 5 = 1 and y = 1, so (-0.27, 0.28, -0.18). The spacing of 0.18 is wider than a prize, which
// reaches from -0.06 to 0.08 along x, so no two prizes start overlapping.
Vector3 PrizeStart(int i) {
    const int x = i % 6, z = (i / 6) % 5, y = i / 30;
    return {-0.45f + 0.18f * x, 0.08f + 0.2f * y, -0.36f + 0.18f * z};
}
Vector3 DropPoint(int k) { return {-0.2f + 0.2f * k, 0.8f, 0.1f}; }
// The phase grows by 0.02 * 1.5 = 0.03 radians a step, so the hub swings 0.3 to either side and
// comes round again after about 209 steps. The position depends on the step number alone, which
// keeps both scenes on the same path.
float HubX(int step) { return 0.3f * std::sin(step * kStep * 1.5f); }
// Alternates in blocks of 100 steps: off for 0 to 99, on for 100 to 199, off again from 200. The
// warm-up ends at step 100, so the first timed step falls in a block with the motors on.
bool FingersClosed(int step) { return (step / 100) % 2 == 1; }

struct Wall {
    // The size is the full extent, not the half extent that Bullet's box takes; Box() does the
    // halving for the bare scene.
    Vector3 center, size;
};
// The floor slab is 0.1 thick and centred at -0.05, so its top lies exactly at y = 0. The lowest
// prizes, centred at 0.08 with a radius of 0.06, therefore begin 0.02 above it.
const Wall kWalls[] = {
    {{0, -0.05f, 0}, {1.2f, 0.1f, 1.2f}}, {{0.6f, 0.5f, 0}, {0.05f, 1, 1.2f}}, {{-0.6f, 0.5f, 0}, {0.05f, 1, 1.2f}},
    {{0, 0.5f, 0.6f}, {1.2f, 1, 0.05f}},   {{0, 0.5f, -0.6f}, {1.2f, 1, 0.05f}},
};
const Vector3 kHubStart{0, 0.75f, 0};

// Spaces the three fingers 120 degrees apart on a circle of radius 0.12, just under the hub's
// centre. Finger 0 comes out at (0.12, 0.72, 0). This is the top end, where the hinge sits; the
// finger's box hangs 0.15 further down to its centre.
Vector3 FingerTop(int i) {
    const float a = i * 2 * Mathf::PI / 3;
    return kHubStart + Vector3{std::cos(a), 0, std::sin(a)} * 0.12f + Vector3{0, -0.03f, 0};
}
// Uses the same angle as FingerTop, so each finger looks outward along its own spoke. The two
// formulas have to change together.
Quaternion FingerRotation(int i) {
    const float a = i * 2 * Mathf::PI / 3;
    return Quaternion::LookRotation({std::cos(a), 0, std::sin(a)});
}

// ---- through the engine ----

struct EngineScene {
    // Declared first so that the engine exists before the constructor's body asks it for its
    // physics module and creates objects.
    Engine engine;
    PhysicsWorld* world = nullptr;
    GameObject* hub = nullptr;
    // Kept in creation order, because Step picks the prizes to drop by index and BareScene must
    // pick the same ones.
    std::vector<Rigidbody*> prizes;
    std::vector<HingeJoint*> fingers;
    int step = 0;

    EngineScene() {
        world = &engine.Module<PhysicsWorld>();
        world->SetSubSteps(kSubSteps);
        // A collider without a Rigidbody is what makes these walls static.
        for (const Wall& w : kWalls) {
            GameObject* g = GameObject::Create("Wall");
            g->transform().SetPosition(w.center);
            g->AddComponent<BoxCollider>()->size = w.size;
        }
        for (int i = 0; i < kPrizes; ++i) {
            GameObject* g = GameObject::Create("Prize");
            g->SetTag("PrizeCore");
            g->transform().SetPosition(PrizeStart(i));
            g->AddComponent<SphereCollider>()->radius = kPrizeRadius;
            auto* rb = g->AddComponent<Rigidbody>();
            rb->mass = 0.2f;
            // The iteration total is split into 5 position and 1 velocity iteration here. The bare
            // scene passes the sum, 6, as one number, so a change to kIterations reaches both.
            rb->solverIterations = kIterations - 1;
            rb->solverVelocityIterations = 1;
            // The box is a child without a Rigidbody of its own, so it becomes a part of the
            // prize's body, set off centre by 0.05. That makes the body a true compound whose
            // centre of mass is not at the object's origin.
            GameObject* part = GameObject::Create("Collider", g);
            part->SetTag("PrizeBody");
            part->transform().SetLocalPosition({kPartOffset, 0, 0});
            part->AddComponent<BoxCollider>()->size = {kPartSize, kPartSize, kPartSize};
            prizes.push_back(rb);
        }
        hub = GameObject::Create("Hub");
        hub->transform().SetPosition(kHubStart);
        hub->AddComponent<BoxCollider>()->size = {0.2f, 0.04f, 0.2f};
        auto* hubBody = hub->AddComponent<Rigidbody>();
        // A kinematic body is placed by Step and not pushed by contacts, so the hub's path stays
        // the same whatever the prizes do.
        hubBody->isKinematic = true;
        // Both of these triggers are children of the hub, so moving the hub's transform carries
        // them along; the bare scene has to do this by hand for every sub-step.
        GameObject* grab = GameObject::Create("GrabPrizeTrigger", hub);
        grab->transform().SetLocalPosition({0, -0.2f, 0});
        auto* grabSphere = grab->AddComponent<SphereCollider>();
        grabSphere->radius = 0.08f;
        grabSphere->isTrigger = true;
        GameObject* stop = GameObject::Create("ClawStopTrigger", hub);
        stop->transform().SetLocalPosition({0, -0.33f, 0});
        auto* stopBox = stop->AddComponent<BoxCollider>();
        stopBox->size = {0.2f, 0.03f, 0.2f};
        stopBox->isTrigger = true;
        // These two triggers stand still in one corner, one above the other, covering heights from
        // 0.15 to 0.25 and from 0 to 0.1.
        for (Vector3 c : {Vector3{0.45f, 0.2f, 0.45f}, Vector3{0.45f, 0.05f, 0.45f}}) {
            GameObject* t = GameObject::Create("Basket");
            t->transform().SetPosition(c);
            auto* b = t->AddComponent<BoxCollider>();
            b->size = {0.25f, 0.1f, 0.25f};
            b->isTrigger = true;
        }
        for (int i = 0; i < 3; ++i) {
            GameObject* f = GameObject::Create("Finger");
            f->transform().SetPositionAndRotation(FingerTop(i), FingerRotation(i));
            auto* box = f->AddComponent<BoxCollider>();
            box->size = {0.05f, 0.3f, 0.02f};
            // Shifts the box down by half its length, leaving the object's origin, and with it the
            // hinge, at the finger's top end.
            box->center = {0, -0.15f, 0};
            auto* rb = f->AddComponent<Rigidbody>();
            rb->mass = 0.05f;
            rb->solverIterations = kIterations - 1;
            rb->solverVelocityIterations = 1;
            auto* h = f->AddComponent<HingeJoint>();
            h->connectedBody = hubBody;
            h->axis = {1, 0, 0};
            h->useLimits = true;
            h->limits.max = 40;
            // A target speed of 60 degrees a second with a force of 0.6. At full speed the 40
            // degree range takes about 0.67 s, or 33 steps, well within a block of 100.
            h->motor = {60, 0.6f, false};
            fingers.push_back(h);
        }
    }

    // Sets the scene up for this step first and runs the physics last, so the hub's move, the
    // motor switch and any dropped prizes all take effect in the same step.
    void Step() {
        ++step;
        Vector3 p = kHubStart;
        p.x = HubX(step);
        hub->transform().SetPosition(p);
        for (auto* f : fingers) f->useMotor = FingersClosed(step);
        if (step % 100 == 0)
            for (int k = 0; k < 3; ++k) {
                // Takes the next three prizes in turn: step 100 gives 3, 4 and 5, step 200 gives
                // 6, 7 and 8, and step 2000 wraps round to 0, 1 and 2. The bare scene uses the
                // same formula.
                Rigidbody* rb = prizes[(step / 100 * 3 + k) % kPrizes];
                rb->transform().SetPosition(DropPoint(k));
                // A prize that had gone to sleep on the floor must be woken, or it could hang at
                // the drop point instead of falling.
                rb->WakeUp();
            }
        world->Step(kStep);
    }
};

// ---- bare Bullet ----

struct BareScene {
    BulletSetup::WorldParts parts;
    // Bullet bodies and compounds hold plain pointers to their shapes and do not own them, so the
    // scene has to keep each shape it creates.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    // For each prize, the frame of its centre of mass and principal axes relative to the prize's
    // own origin. Bullet's body pose is given in that frame, so a pose for the origin has to be
    // multiplied by it, as the constructor and the drop in Step both do.
    std::vector<btTransform> prizePrincipal;
    std::vector<btRigidBody*> prizes;
    btRigidBody* hub = nullptr;
    // Sensors that follow the hub come first, in the same order as sensorLocal, and the fixed ones
    // after them. Step relies on this when it uses one index for both lists.
    std::vector<std::unique_ptr<btCollisionObject>> sensors;
    std::vector<btTransform> sensorLocal;
    std::vector<std::unique_ptr<btHingeConstraint>> hinges;
    int step = 0;

    btCollisionShape* Keep(btCollisionShape* s) {
        shapes.emplace_back(s);
        return s;
    }
    static btVector3 V(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
    static btQuaternion Q(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
    btBoxShape* Box(const Vector3& size) {
        auto* b = new btBoxShape(V(size) * 0.5f);
        // The margin may not exceed half of the thinnest side, or the inner box left after taking
        // it off would have a negative size. For the finger, 0.02 thick, that caps it at 0.01. The
        // outer size stays as asked, since setMargin adjusts the inner box.
        b->setMargin(std::min({size.x * 0.5f, size.y * 0.5f, size.z * 0.5f, float(BulletSetup::kMargin)}));
        return static_cast<btBoxShape*>(Keep(b));
    }
    // Takes the inertia for a mass of 1 and scales it here. A mass of 0 makes Bullet treat the
    // body as static. The body is owned by the scene but not yet in the world, so the caller can
    // still set flags and friction before adding it.
    btRigidBody* Body(float mass, btCollisionShape* shape, const btTransform& pose, const btVector3& unitInertia) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, unitInertia * mass);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(pose);
        // There is no motion state to supply the start pose, so both transforms are written; the
        // interpolation one would otherwise stay at the origin.
        body->setInterpolationWorldTransform(pose);
        btRigidBody* raw = body.get();
        bodies.push_back(std::move(body));
        return raw;
    }
    void Dynamic(btRigidBody* b) {
        // Bullet scales angular speed by (1 - damping) to the power of the time step. With 1 -
        // exp(-0.05), about 0.0488, that equals exp(-0.05 * t), a drag of 0.05 a second that does
        // not depend on the sub-step length.
        b->setDamping(0, btScalar(1 - std::exp(-0.05)));
        // Multiplying by the inverse mass turns the inertia back into the value for a mass of 1,
        // so prizes of 0.2 and fingers of 0.05 are judged on the same scale.
        BulletSetup::SetSleepEnergy(*b, 0.005f, b->getLocalInertia() * b->getInvMass());
        // Bullet gives the user index no meaning of its own; here it carries the body's iteration
        // count.
        b->setUserIndex2(kIterations);
        b->setFriction(kFriction);
        parts.world.addRigidBody(b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }

    BareScene() {
        for (const Wall& w : kWalls) {
            btRigidBody* b = Body(0, Box(w.size), btTransform(btQuaternion::getIdentity(), V(w.center)), btVector3(0, 0, 0));
            b->setFriction(kFriction);
            parts.world.addRigidBody(b);
        }
        for (int i = 0; i < kPrizes; ++i) {
            // The same compound the engine builds: centre of mass and principal axes.
            auto* sphere = Keep(new btSphereShape(kPrizeRadius));
            auto* part = Box({kPartSize, kPartSize, kPartSize});
            const btTransform locals[2] = {btTransform::getIdentity(),
                                           btTransform(btQuaternion::getIdentity(), btVector3(kPartOffset, 0, 0))};
            // Mass is shared out by volume: about 0.000905 for the sphere and 0.000216 for the
            // box, so the box gets 19 per cent and pulls the centre of mass about 0.0096 along x.
            // The shares add up to 1, which makes the resulting inertia the unit inertia that Body
            // expects.
            btScalar volumes[2] = {4.0f / 3.0f * Mathf::PI * kPrizeRadius * kPrizeRadius * kPrizeRadius,
                                   kPartSize * kPartSize * kPartSize};
            const btScalar total = volumes[0] + volumes[1];
            btScalar masses[2] = {volumes[0] / total, volumes[1] / total};
            // A throwaway compound, needed because the principal frame can only be worked out once
            // the children are in place. The real one is then built with its children moved into
            // that frame. Neither needs the tree over children, so it is switched off.
            btCompoundShape probe(false, 2);
            probe.addChildShape(locals[0], sphere);
            probe.addChildShape(locals[1], part);
            btTransform principal;
            btVector3 inertia;
            probe.calculatePrincipalAxisTransform(masses, principal, inertia);
            auto* compound = new btCompoundShape(false, 2);
            compound->addChildShape(principal.inverse() * locals[0], sphere);
            compound->addChildShape(principal.inverse() * locals[1], part);
            Keep(compound);
            // The start pose times the principal frame cancels the inverse applied to the
            // children, so the sphere's centre lands exactly on PrizeStart.
            btRigidBody* b = Body(0.2f, compound, btTransform(btQuaternion::getIdentity(), V(PrizeStart(i))) * principal, inertia);
            Dynamic(b);
            prizePrincipal.push_back(principal);
            prizes.push_back(b);
        }
        hub = Body(0, Box({0.2f, 0.04f, 0.2f}), btTransform(btQuaternion::getIdentity(), V(kHubStart)), btVector3(0, 0, 0));
        // Mass 0 has marked the hub as static, so that flag is replaced by the kinematic one. This
        // must happen before addRigidBody, which looks at the static flag when it files the body.
        hub->setCollisionFlags((hub->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        // The groups are given explicitly because Bullet's short form would file a kinematic body
        // with the static ones.
        parts.world.addRigidBody(hub, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        // Adds an object that reports overlaps without pushing anything. For one that follows, the
        // pose relative to the hub is recorded now, so the hub must already stand at its start
        // pose.
        auto sensor = [&](btCollisionShape* shape, const btTransform& pose, bool follows) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape);
            o->setWorldTransform(pose);
            o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                 (follows ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
            parts.world.addCollisionObject(o.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
            if (follows) {
                sensorLocal.push_back(hub->getWorldTransform().inverse() * pose);
                sensors.insert(sensors.begin() + sensorLocal.size() - 1, std::move(o));
            } else {
                sensors.push_back(std::move(o));
            }
        };
        sensor(Keep(new btSphereShape(0.08f)), btTransform(btQuaternion::getIdentity(), V(kHubStart + Vector3{0, -0.2f, 0})), true);
        sensor(Box({0.2f, 0.03f, 0.2f}), btTransform(btQuaternion::getIdentity(), V(kHubStart + Vector3{0, -0.33f, 0})), true);
        for (Vector3 c : {Vector3{0.45f, 0.2f, 0.45f}, Vector3{0.45f, 0.05f, 0.45f}})
            sensor(Box({0.25f, 0.1f, 0.25f}), btTransform(btQuaternion::getIdentity(), V(c)), false);
        for (int i = 0; i < 3; ++i) {
            auto* box = Box({0.05f, 0.3f, 0.02f});
            btVector3 inertia;
            // Worked out for a mass of 1, as Body multiplies by the real mass itself.
            box->calculateLocalInertia(1, inertia);
            const btTransform top(Q(FingerRotation(i)), V(FingerTop(i)));
            const btTransform principal(btQuaternion::getIdentity(), btVector3(0, -0.15f, 0));
            btRigidBody* f = Body(0.05f, box, top * principal, inertia);
            Dynamic(f);
            btVector3 x(1, 0, 0), y, z;
            btMatrix3x3 basis(0, 1, 0, 0, 0, 1, 1, 0, 0);  // columns y, z, x: the hinge axis is local x
            (void)y;
            (void)z;
            (void)x;
            const btTransform frameA = principal.inverse() * btTransform(basis, btVector3(0, 0, 0));
            const btTransform frameB = hub->getWorldTransform().inverse() * top * btTransform(basis, btVector3(0, 0, 0));
            auto h = std::make_unique<btHingeConstraint>(*f, *hub, frameA, frameB);
            // Bullet wants radians: 40 degrees is about 0.698. The angle starts at 0, because both
            // hinge frames describe the same place when the scene is built.
            h->setLimit(0, 40 * Mathf::Deg2Rad, 0.9f, 0.3f, 1.0f);
            // The second argument switches off collisions between a finger and the hub it hangs
            // from.
            parts.world.addConstraint(h.get(), true);
            hinges.push_back(std::move(h));
        }
    }

    void Step() {
        ++step;
        const btTransform from = hub->getWorldTransform();
        btTransform to = from;
        to.setOrigin(btVector3(HubX(step), kHubStart.y, kHubStart.z));
        if (step % 100 == 0)
            for (int k = 0; k < 3; ++k) {
                btRigidBody* b = prizes[(step / 100 * 3 + k) % kPrizes];
                const btTransform pose = btTransform(btQuaternion::getIdentity(), V(DropPoint(k))) *
                                         prizePrincipal[(step / 100 * 3 + k) % kPrizes];
                b->setWorldTransform(pose);
                b->setInterpolationWorldTransform(pose);
                b->activate(true);
            }
        // Each sub-step gets an equal share of the move: after the first the hub is a third of the
        // way, after the last exactly at its target. Bullet derives a kinematic body's speed from
        // its change of pose, so making the whole move at once would triple the speed seen by
        // contacts and hinges in that sub-step.
        const btScalar h = kStep / kSubSteps;
        for (int s = 0; s < kSubSteps; ++s) {
            btTransform t = from;
            t.setOrigin(from.getOrigin().lerp(to.getOrigin(), btScalar(s + 1) / kSubSteps));
            hub->setWorldTransform(t);
            // Activation is forced because Bullet ignores a plain request on a kinematic body.
            if (!(from.getOrigin() - to.getOrigin()).fuzzyZero()) hub->activate(true);
            for (size_t i = 0; i < sensorLocal.size(); ++i) sensors[i]->setWorldTransform(t * sensorLocal[i]);
            // Bullet limits the motor by impulse, not torque, so the 0.6 is multiplied by the
            // sub-step's length, giving 0.004.
            for (auto& hinge : hinges) hinge->enableAngularMotor(FingersClosed(step), 60 * Mathf::Deg2Rad, 0.6f * h);
            // With a maximum of 0 sub-steps Bullet advances once by exactly h and keeps no
            // leftover time, so rounding in kStep / kSubSteps cannot skip or double a step.
            parts.world.stepSimulation(h, 0, h);
        }
    }
};

// Lets the prizes fall and settle before timing, and includes the first drop at step 100. With
// 2000 iterations the timed steps are 101 to 2100, which hold 20 drops.
constexpr int kWarmUp = 100;

void BM_CabinetStepEngine(benchmark::State& state) {
    EngineScene scene;
    for (int i = 0; i < kWarmUp; ++i) scene.Step();
    double awake = 0;
    for (auto _ : state) {
        scene.Step();
        // The count is taken with the clock stopped, so looking through the bodies does not add to
        // the step's time.
        state.PauseTiming();
        // Dynamic bodies only, as counted for bare Bullet below.
        for (auto* rb : scene.prizes) awake += !rb->IsSleeping();
        for (auto* f : scene.fingers) awake += !f->GetComponent<Rigidbody>()->IsSleeping();
        state.ResumeTiming();
    }
    // The mean number of bodies awake per step, out of 63. If the two benchmarks differ much here,
    // their times do not describe the same work.
    state.counters["awake"] = awake / double(state.iterations());
}

void BM_CabinetStepBareBullet(benchmark::State& state) {
    BareScene scene;
    for (int i = 0; i < kWarmUp; ++i) scene.Step();
    double awake = 0;
    for (auto _ : state) {
        scene.Step();
        state.PauseTiming();
        // The list also holds the walls and the hub, which are left out to match the engine's
        // count of prizes and fingers.
        for (auto& b : scene.bodies) awake += b->isActive() && !b->isStaticOrKinematicObject();
        state.ResumeTiming();
    }
    state.counters["awake"] = awake / double(state.iterations());
}

// Fixed counts so that runs (and callgrind's instruction counts) compare like for like.
BENCHMARK(BM_CabinetStepEngine)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(3);
BENCHMARK(BM_CabinetStepBareBullet)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
