#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/PhysicsTestUtil.h"

namespace Nabtopia::Platform {
namespace {
using namespace Testing;

// A small claw: a kinematic hub and three straight fingers hinged below it, closed by
// their motors, as the cabinet's claw is built.
struct Claw {
    GameObject* hub;
    std::vector<HingeJoint*> fingers;
    std::vector<Rigidbody*> bodies;
};

Claw MakeClaw(const Vector3& at, int iterations, int velocityIterations) {
    Claw claw;
    claw.hub = GameObject::Create("Hub");
    claw.hub->transform().SetPosition(at);
    claw.hub->AddComponent<BoxCollider>()->size = {0.2f, 0.04f, 0.2f};
    auto* hubBody = claw.hub->AddComponent<Rigidbody>();
    hubBody->isKinematic = true;
    const float radius = 0.12f;
    for (int i = 0; i < 3; ++i) {
        const float a = i * 2 * Mathf::PI / 3;
        const Vector3 radial{std::cos(a), 0, std::sin(a)};
        GameObject* f = GameObject::Create("Finger" + std::to_string(i));
        f->transform().SetPosition(at + radial * radius + Vector3{0, -0.03f, 0});
        f->transform().SetRotation(Quaternion::LookRotation(radial));
        // Siblings of the hub, as the fingers hang from the claw by joints only: a
        // body under a transform that code moves is teleported with it.
        auto* box = f->AddComponent<BoxCollider>();
        box->size = {0.05f, 0.3f, 0.02f};
        box->center = {0, -0.15f, 0};
        box->friction = 0.8f;
        auto* rb = f->AddComponent<Rigidbody>();
        rb->mass = 0.05f;
        rb->solverIterations = iterations;
        rb->solverVelocityIterations = velocityIterations;
        auto* hinge = f->AddComponent<HingeJoint>();
        hinge->connectedBody = hubBody;
        hinge->axis = {1, 0, 0};  // local x is tangential: positive angles swing the tip inwards
        hinge->useLimits = true;
        hinge->limits.min = 0;
        hinge->limits.max = 40;
        hinge->motor = {60, 0.6f, false};
        claw.fingers.push_back(hinge);
        claw.bodies.push_back(rb);
    }
    return claw;
}

struct Quality {
    int iterations;
    int velocityIterations;
};

class ClawGrab : public ::testing::TestWithParam<Quality> {};

TEST_P(ClawGrab, ClosesOnASphereAndLiftsIt) {
    Engine engine;
    MakeFloor()->GetComponent<BoxCollider>()->friction = 0.6f;
    Rigidbody* prize = MakeSphereBody("Prize", {0, 0.08f, 0}, 0.08f, 0.2f);
    prize->gameObject().GetComponent<SphereCollider>()->friction = 0.8f;
    prize->solverIterations = GetParam().iterations;
    prize->solverVelocityIterations = GetParam().velocityIterations;
    Claw claw = MakeClaw({0, 0.36f, 0}, GetParam().iterations, GetParam().velocityIterations);
    engine.RunFor(0.5);
    for (auto* f : claw.fingers) EXPECT_NEAR(f->angle(), 0.0f, 2.0f);

    for (auto* f : claw.fingers) f->useMotor = true;
    engine.RunFor(1.0);
    // Stopped by the prize, short of the closed limit, and not pushed past it either.
    for (auto* f : claw.fingers) {
        EXPECT_GT(f->angle(), 5.0f);
        EXPECT_LT(f->angle(), 40.5f);
    }

    // Lift 0.5 m at 0.4 m/s, then hold for a second.
    const int liftSteps = int(0.5f / (0.4f * 0.02f));
    for (int i = 0; i < liftSteps; ++i) {
        claw.hub->transform().SetPosition(claw.hub->transform().position() + Vector3{0, 0.4f * 0.02f, 0});
        engine.RunFrame(0.02);
    }
    engine.RunFor(1.0);
    EXPECT_GT(prize->transform().position().y, 0.45f) << "the grab let go";
    const Vector3 hub = claw.hub->transform().position();
    EXPECT_LT(Vector3::Distance(Vector3{hub.x, 0, hub.z}, Vector3{prize->transform().position().x, 0,
                                                                 prize->transform().position().z}),
              0.05f);
    for (auto* f : claw.fingers) EXPECT_LT(f->angle(), 40.5f) << "a finger was pushed past its limit";

    // Opening drops it.
    for (auto* f : claw.fingers) f->useMotor = false;
    for (auto* f : claw.fingers) f->GetComponent<Rigidbody>()->WakeUp();
    engine.RunFor(1.5);
    EXPECT_LT(prize->transform().position().y, 0.1f);
}

// The settings the game's physics quality levels give the claw's bodies.
INSTANTIATE_TEST_SUITE_P(Physics, ClawGrab, ::testing::Values(Quality{7, 1}, Quality{5, 1}, Quality{3, 1}),
                         [](const auto& info) { return "Iterations" + std::to_string(info.param.iterations); });

}  // namespace
}  // namespace Nabtopia::Platform
