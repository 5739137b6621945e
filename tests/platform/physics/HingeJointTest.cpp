#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsTestUtil.h"

namespace Nabtopia::Platform {
namespace {
using namespace Testing;

// A paddle hinged to the world about the z axis at its top, hanging down.
struct Paddle {
    Rigidbody* body;
    HingeJoint* hinge;
};

Paddle MakePaddle(Engine&, const Vector3& top = {0, 2, 0}) {
    GameObject* g = GameObject::Create("Paddle");
    g->transform().SetPosition(top);
    auto* box = g->AddComponent<BoxCollider>();
    box->size = {0.05f, 0.5f, 0.2f};
    box->center = {0, -0.25f, 0};
    auto* rb = g->AddComponent<Rigidbody>();
    rb->mass = 0.5f;
    auto* hinge = g->AddComponent<HingeJoint>();
    hinge->axis = {0, 0, 1};
    return {rb, hinge};
}

TEST(HingeJoint, MotorReachesItsTargetVelocity) {
    Engine engine;
    Paddle p = MakePaddle(engine);
    p.body->useGravity = false;
    p.hinge->useMotor = true;
    p.hinge->motor = {90, 5, false};
    engine.RunFor(1.0);
    EXPECT_NEAR(p.hinge->velocity(), 90.0f, 2.0f);
    // Positive speed turns the body positively about the axis.
    EXPECT_NEAR(p.body->angularVelocity().z, 90 * Mathf::Deg2Rad, 0.05f);
    // The anchor stays put.
    EXPECT_LT(Vector3::Distance(p.body->transform().position(), {0, 2, 0}), 0.01f);

    p.hinge->useMotor = false;
    p.body->drag = 5;
    p.body->angularDrag = 5;
    engine.RunFor(2.0);
    EXPECT_LT(std::fabs(p.hinge->velocity()), 5.0f);
}

TEST(HingeJoint, LimitHoldsAgainstAStrongMotor) {
    Engine engine;
    Paddle p = MakePaddle(engine);
    p.hinge->useLimits = true;
    p.hinge->limits.min = -10;
    p.hinge->limits.max = 30;
    p.hinge->useMotor = true;
    p.hinge->motor = {200, 20, false};
    engine.RunFor(1.5);
    EXPECT_NEAR(p.hinge->angle(), 30.0f, 2.0f);
    const float z = p.body->transform().eulerAngles().z;
    EXPECT_NEAR(z, 30.0f, 2.0f);

    p.hinge->motor.targetVelocity = -200;
    engine.RunFor(1.5);
    EXPECT_NEAR(p.hinge->angle(), -10.0f, 2.0f);
}

TEST(HingeJoint, FreeSpinMotorDoesNotBrake) {
    Engine engine;
    Paddle p = MakePaddle(engine);
    p.body->useGravity = false;
    p.body->angularDrag = 0;
    p.hinge->useMotor = true;
    p.hinge->motor = {180, 5, false};
    engine.RunFor(1.0);
    ASSERT_NEAR(p.hinge->velocity(), 180.0f, 3.0f);
    // Now faster than the target: a free-spinning motor lets it run on.
    p.hinge->motor = {30, 5, true};
    engine.RunFor(0.5);
    EXPECT_GT(p.hinge->velocity(), 170.0f);
    p.hinge->motor.freeSpin = false;
    engine.RunFor(0.5);
    EXPECT_NEAR(p.hinge->velocity(), 30.0f, 2.0f);
}

TEST(HingeJoint, SpringPullsTowardsItsTarget) {
    Engine engine;
    Paddle p = MakePaddle(engine);
    p.body->useGravity = false;
    p.hinge->useSpring = true;
    p.hinge->spring = {2.0f, 0.3f, 45};
    engine.RunFor(4.0);
    EXPECT_NEAR(p.hinge->angle(), 45.0f, 3.0f);
}

TEST(HingeJoint, ConnectedBodyAnchorAndSwitchingAutoConfigureOff) {
    Engine engine;
    GameObject* baseGo = MakeBox("Base", {0, 2, 0}, {0.2f, 0.2f, 0.2f});
    auto* base = baseGo->AddComponent<Rigidbody>();
    base->isKinematic = true;
    Paddle p = MakePaddle(engine, {0.5f, 2, 0});
    p.hinge->connectedBody = base;
    engine.RunFor(0.1);
    // Placed where the anchor was, in the connected body's frame.
    EXPECT_LT(Vector3::Distance(p.hinge->connectedAnchor, {0.5f, 0, 0}), 1e-4f);

    // Moving the base carries the paddle along.
    baseGo->transform().SetPosition({1, 3, 0});
    engine.RunFor(1.0);
    EXPECT_LT(Vector3::Distance(p.body->transform().position(), {1.5f, 3, 0}), 0.02f);

    // Hidden and shown again without auto configuration: the hinge keeps its anchor.
    p.hinge->autoConfigureConnectedAnchor = false;
    p.body->gameObject().SetActive(false);
    p.body->transform().SetPosition({3, 3, 0});
    p.body->gameObject().SetActive(true);
    engine.RunFor(2.0);
    EXPECT_LT(Vector3::Distance(p.body->transform().position(), {1.5f, 3, 0}), 0.05f);
}

// A body hinged below a kinematic one that code moves, as a rope end hangs from a wound
// rope: the hinge brings it along. Teleported with its parent as well, it would move
// twice in each step and run ahead of what it hangs from.
TEST(HingeJoint, AChildHingedToAMovedKinematicParentFollowsThroughTheHinge) {
    Engine engine;
    GameObject* ropeGo = GameObject::Create("Rope");
    ropeGo->transform().SetPosition({0, 2, 0});
    auto* rope = ropeGo->AddComponent<Rigidbody>();
    rope->isKinematic = true;
    GameObject* endGo = MakeBox("End", {0, 1.8f, 0}, {0.05f, 0.05f, 0.05f});
    endGo->transform().SetParent(&ropeGo->transform());
    endGo->AddComponent<Rigidbody>()->mass = 1;
    auto* hinge = endGo->AddComponent<HingeJoint>();
    hinge->connectedBody = rope;
    hinge->anchor = {0, 0.2f, 0};
    hinge->axis = {0, 0, 1};
    engine.RunFor(0.5);
    const float rest = endGo->transform().localPosition().y;
    float worst = 0;
    for (int i = 0; i < 50; ++i) {
        ropeGo->transform().Translate({0, 0.6f * 0.02f, 0});
        engine.RunFor(0.02);
        worst = std::max(worst, std::fabs(endGo->transform().localPosition().y - rest));
    }
    EXPECT_LT(worst, 0.01f) << "the end stays where it hangs while the rope is wound up";
    EXPECT_NEAR(endGo->transform().position().y, 2 + 0.6f + rest, 0.01f);
}

TEST(HingeJoint, ConnectedWhileShownAndHiddenBeforeAnyStep) {
    // The machine hangs a claw on the rope end and hides it again in the same frame; the
    // claw, shown later with the automatic anchor off, hangs where it was hung.
    Engine engine;
    GameObject* baseGo = MakeBox("Base", {0, 2, 0}, {0.2f, 0.2f, 0.2f});
    auto* base = baseGo->AddComponent<Rigidbody>();
    base->isKinematic = true;
    Paddle p = MakePaddle(engine, {3, 3, 0});
    engine.RunFor(0.1);

    p.body->transform().SetPosition({0.5f, 2, 0});
    p.hinge->connectedBody = base;
    p.body->gameObject().SetActive(false);
    p.hinge->autoConfigureConnectedAnchor = false;
    EXPECT_LT(Vector3::Distance(p.hinge->connectedAnchor, {0.5f, 0, 0}), 1e-4f);

    p.body->transform().SetPosition({0.5f, 1, 0});
    p.body->gameObject().SetActive(true);
    engine.RunFor(2.0);
    EXPECT_LT(Vector3::Distance(p.body->transform().position(), {0.5f, 2, 0}), 0.05f);
}

}  // namespace
}  // namespace Nabtopia::Platform
