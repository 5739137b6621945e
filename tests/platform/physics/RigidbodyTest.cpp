#include <gtest/gtest.h>

#include "platform/physics/PhysicsTestUtil.h"

namespace Nabtopia::Platform {
namespace {
using namespace Testing;

TEST(Rigidbody, FallsOntoTheFloorAndRests) {
    Engine engine;
    MakeFloor();
    Rigidbody* ball = MakeSphereBody("Ball", {0, 2, 0}, 0.25f);
    engine.RunFor(3.0);
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f);
    EXPECT_LT(ball->velocity().Magnitude(), 0.05f);
}

TEST(Rigidbody, KinematicToggling) {
    Engine engine;
    MakeFloor();
    Rigidbody* box = MakeSphereBody("Box", {0, 2, 0}, 0.2f);
    box->isKinematic = true;
    engine.RunFor(0.5);
    EXPECT_FLOAT_EQ(box->transform().position().y, 2.0f);

    box->isKinematic = false;
    engine.RunFor(0.3);
    const float fallen = box->transform().position().y;
    EXPECT_LT(fallen, 1.7f);

    // Frozen mid-air where it is.
    box->isKinematic = true;
    engine.RunFor(0.5);
    EXPECT_NEAR(box->transform().position().y, fallen, 0.05f);
    const float held = box->transform().position().y;
    engine.RunFor(0.5);
    EXPECT_FLOAT_EQ(box->transform().position().y, held);

    // A kinematic body follows its transform.
    box->transform().SetPosition({1, 1, 0});
    engine.RunFor(0.1);
    EXPECT_LT(Vector3::Distance(box->transform().position(), {1, 1, 0}), 1e-4f);
}

TEST(Rigidbody, KinematicBodyMovedThroughItsTransformPushes) {
    Engine engine;
    MakeFloor();
    Rigidbody* ball = MakeSphereBody("Ball", {0, 0.1f, 0}, 0.1f);
    GameObject* pusher = MakeBox("Pusher", {-1, 0.2f, 0}, {0.1f, 0.4f, 1});
    pusher->AddComponent<Rigidbody>()->isKinematic = true;
    engine.RunFor(0.5);
    for (int i = 0; i < 50; ++i) {
        pusher->transform().SetPosition(pusher->transform().position() + Vector3{0.02f, 0, 0});
        engine.RunFrame(0.02);
    }
    // The pusher's front is at x = 0.05; the ball is ahead of it.
    EXPECT_GT(ball->transform().position().x, 0.1f);
    EXPECT_NEAR(pusher->transform().position().x, 0.0f, 1e-4f);
}

TEST(Rigidbody, CodeMoveTeleportsADynamicBody) {
    Engine engine;
    Rigidbody* ball = MakeSphereBody("Ball", {0, 5, 0}, 0.1f);
    engine.RunFor(0.5);
    ball->transform().SetPosition({3, 10, 0});
    engine.RunFrame(0.02);
    EXPECT_NEAR(ball->transform().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(ball->transform().position().y, 10.0f, 0.2f);
    // The motion carries on from there.
    EXPECT_LT(ball->velocity().y, -4.0f);
}

TEST(Rigidbody, ForceModes) {
    struct Case {
        ForceMode mode;
        Vector3 expectedVelocity;  // after one fixed step of 0.02 s with (2, 0, 0) on a 2 kg body
    };
    const Case cases[] = {
        {ForceMode::Force, {0.02f, 0, 0}},
        {ForceMode::Acceleration, {0.04f, 0, 0}},
        {ForceMode::Impulse, {1, 0, 0}},
        {ForceMode::VelocityChange, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        Engine engine;
        Rigidbody* rb = MakeSphereBody("Ball", {0, 5, 0}, 0.1f, 2);
        rb->useGravity = false;
        rb->angularDrag = 0;
        engine.RunFrame(0.02);
        rb->AddForce({2, 0, 0}, c.mode);
        engine.RunFrame(0.02);
        EXPECT_NEAR(rb->velocity().x, c.expectedVelocity.x, 1e-4f) << int(c.mode);
        // A force acts for one step only.
        engine.RunFrame(0.02);
        EXPECT_NEAR(rb->velocity().x, c.expectedVelocity.x, 1e-4f) << int(c.mode);
    }
}

TEST(Rigidbody, FreezeRotationKeepsTheAxisStill) {
    Engine engine;
    Rigidbody* free = MakeSphereBody("Free", {0, 5, 0}, 0.1f);
    Rigidbody* locked = MakeSphereBody("Locked", {2, 5, 0}, 0.1f);
    for (auto* rb : {free, locked}) {
        rb->useGravity = false;
        rb->angularDrag = 0;
    }
    locked->constraints = FreezeRotationY;
    for (int i = 0; i < 25; ++i) {
        // A continuous torque each fixed step, as the claw's spin applies it.
        free->AddTorque({0, 0.01f, 0.01f});
        locked->AddTorque({0, 0.01f, 0.01f});
        engine.RunFrame(0.02);
    }
    EXPECT_GT(free->angularVelocity().y, 1.0f);
    EXPECT_FLOAT_EQ(locked->angularVelocity().y, 0.0f);
    EXPECT_GT(locked->angularVelocity().z, 1.0f);
    EXPECT_NEAR(Quaternion::Angle(locked->transform().rotation(),
                                  Quaternion::AngleAxis(locked->transform().eulerAngles().z, {0, 0, 1})),
                0.0f, 0.5f);

    // Released, it spins up about y too.
    locked->constraints = RigidbodyConstraintsNone;
    for (int i = 0; i < 10; ++i) {
        locked->AddTorque({0, 0.01f, 0});
        engine.RunFrame(0.02);
    }
    EXPECT_GT(locked->angularVelocity().y, 0.3f);
}

TEST(Rigidbody, MaxAngularVelocityCapsTheSpin) {
    Engine engine;
    Rigidbody* rb = MakeSphereBody("Spinner", {0, 5, 0}, 0.1f);
    rb->useGravity = false;
    for (int i = 0; i < 100; ++i) {
        rb->AddTorque({0, 1, 0});
        engine.RunFrame(0.02);
    }
    EXPECT_NEAR(rb->angularVelocity().Magnitude(), 7.0f, 0.01f);
}

TEST(Rigidbody, SleepsAndWakes) {
    Engine engine;
    MakeFloor();
    Rigidbody* ball = MakeSphereBody("Ball", {0, 0.1f, 0}, 0.1f);
    engine.RunFor(4.0);
    EXPECT_TRUE(ball->IsSleeping());
    ball->WakeUp();
    EXPECT_FALSE(ball->IsSleeping());
    ball->AddForce({0, 50, 0}, ForceMode::Impulse);
    engine.RunFrame(0.02);
    EXPECT_GT(ball->transform().position().y, 0.2f);
    ball->Sleep();
    EXPECT_TRUE(ball->IsSleeping());
}

TEST(Rigidbody, RestingBodySleepsBesideAnAwakeOne) {
    // Bounds that overlap without touching must not keep the resting body awake.
    Engine engine;
    MakeFloor();
    Rigidbody* resting = MakeSphereBody("Prize", {0, 0.1f, 0}, 0.1f);
    GameObject* fingerGo = MakeBox("Finger", {0.13f, 0.5f, 0}, {0.02f, 0.3f, 0.05f});
    auto* finger = fingerGo->AddComponent<Rigidbody>();
    finger->useGravity = false;
    auto* hinge = fingerGo->AddComponent<HingeJoint>();
    hinge->axis = {0, 1, 0};
    hinge->useMotor = true;
    hinge->motor = {10, 1, false};
    // Bring the spinning finger's bounds over the prize without touching it.
    fingerGo->transform().SetPosition({0.13f, 0.25f, 0});
    engine.RunFor(4.0);
    EXPECT_FALSE(finger->IsSleeping());
    EXPECT_TRUE(resting->IsSleeping());
}

// A heavy weight on a chain of light links: more solver passes stretch it less.
float ChainStretch(int iterations, int velocityIterations = 0) {
    Engine engine;
    engine.Module<PhysicsWorld>().SetSubSteps(1);
    Rigidbody* previous = nullptr;
    const int links = 8;
    const float length = 0.1f;
    for (int i = 0; i < links; ++i) {
        GameObject* g = GameObject::Create("Link" + std::to_string(i));
        g->transform().SetPosition({0, 5 - length * (i + 0.5f), 0});
        g->AddComponent<SphereCollider>()->radius = 0.02f;
        auto* rb = g->AddComponent<Rigidbody>();
        rb->mass = i == links - 1 ? 20.0f : 0.05f;
        rb->solverIterations = iterations;
        rb->solverVelocityIterations = velocityIterations;
        auto* h = g->AddComponent<HingeJoint>();
        h->anchor = {0, length / 2, 0};
        h->axis = {0, 0, 1};
        h->connectedBody = previous;
        previous = rb;
    }
    engine.RunFor(1.0);
    return std::fabs(previous->transform().position().y - (5 - length * (links - 0.5f)));
}

TEST(Rigidbody, SolverIterationsTakeEffect) {
    const float few = ChainStretch(2);
    const float many = ChainStretch(40);
    EXPECT_GT(few, 0.01f);
    EXPECT_LT(many, few * 0.5f);
    // Velocity passes add to the passes Bullet runs.
    EXPECT_LT(ChainStretch(2, 38), few * 0.5f);
}

// A pellet shot at a thin pane covers several times the pane's thickness in one step:
// only continuous detection stops it.
TEST(Rigidbody, ContinuousDetectionStopsASmallFastBody) {
    struct Case {
        CollisionDetectionMode mode;
        bool stopped;
    };
    for (const Case c : {Case{CollisionDetectionMode::Discrete, false}, Case{CollisionDetectionMode::Continuous, true},
                         Case{CollisionDetectionMode::ContinuousDynamic, true}}) {
        Engine engine;
        MakeBox("Pane", {1, 1, 0}, {0.02f, 2, 2});
        Rigidbody* pellet = MakeSphereBody("Pellet", {0, 1, 0}, 0.01f, 0.01f);
        pellet->useGravity = false;
        pellet->collisionDetectionMode = c.mode;
        pellet->SetVelocity({120, 0, 0});
        engine.RunFor(0.1);
        EXPECT_EQ(pellet->transform().position().x < 1, c.stopped) << int(c.mode);
    }
}

TEST(Rigidbody, PushesGivenBeforeTheBodyIsDynamicInTheWorldAreKept) {
    Engine engine;
    // Released from kinematic and pushed in the same frame, as a prize taken from its pool.
    Rigidbody* released = MakeSphereBody("Released", {0, 5, 0}, 0.1f);
    // Given a spin before it ever stepped: the push needs the body's inertia.
    Rigidbody* fresh = MakeSphereBody("Fresh", {2, 5, 0}, 0.1f);
    for (auto* rb : {released, fresh}) {
        rb->useGravity = false;
        rb->angularDrag = 0;
    }
    released->isKinematic = true;
    engine.RunFrame(0.02);

    released->isKinematic = false;
    released->AddForce({0, 0, 3}, ForceMode::Impulse);  // 1 kg
    released->AddTorque({0, 2, 0}, ForceMode::VelocityChange);
    // 0.4 m r^2 = 0.004: an impulse of 0.004 spins it at 1 rad/s.
    fresh->AddTorque({0, 0.004f, 0}, ForceMode::Impulse);
    // Pushes on a kinematic body do nothing, now or later.
    Rigidbody* still = MakeSphereBody("Still", {4, 5, 0}, 0.1f);
    still->isKinematic = true;
    still->AddForce({0, 0, 3}, ForceMode::Impulse);
    engine.RunFrame(0.02);

    EXPECT_NEAR(released->velocity().z, 3.0f, 1e-3f);
    EXPECT_NEAR(released->angularVelocity().y, 2.0f, 1e-3f);
    EXPECT_NEAR(fresh->angularVelocity().y, 1.0f, 1e-2f);
    still->isKinematic = false;
    engine.RunFrame(0.02);
    EXPECT_EQ(still->velocity().z, 0.0f);
}

}  // namespace
}  // namespace Nabtopia::Platform
