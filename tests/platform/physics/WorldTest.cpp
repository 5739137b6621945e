#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/TypeRegistry.h"
#include "platform/physics/PhysicsTestUtil.h"

namespace Nabtopia::Platform {
namespace {
using namespace Testing;

TEST(PhysicsWorld, DeactivatedBodyLeavesTheWorldAndComesBack) {
    Engine engine;
    MakeFloor();
    GameObject* shelf = MakeBox("Shelf", {0, 1, 0}, {1, 0.1f, 1});
    shelf->AddComponent<Rigidbody>()->isKinematic = true;
    Rigidbody* ball = MakeSphereBody("Ball", {0, 1.3f, 0}, 0.1f);
    engine.RunFor(1.0);
    EXPECT_NEAR(ball->transform().position().y, 1.15f, 0.02f);
    PhysicsWorld& world = engine.Module<PhysicsWorld>();
    EXPECT_EQ(world.stats().bodies, 2);

    // The shelf is gone: the ball, asleep on it by now, wakes and falls to the floor.
    EXPECT_TRUE(ball->IsSleeping());
    shelf->SetActive(false);
    EXPECT_EQ(world.stats().bodies, 1);
    engine.RunFor(1.0);
    EXPECT_NEAR(ball->transform().position().y, 0.1f, 0.02f);

    // The ball's own deactivation takes it out; back, it starts at rest where it was put.
    ball->gameObject().SetActive(false);
    EXPECT_EQ(world.stats().bodies, 0);
    ball->transform().SetPosition({0, 1.5f, 0});
    shelf->SetActive(true);
    ball->gameObject().SetActive(true);
    engine.RunFor(1.0);
    EXPECT_NEAR(ball->transform().position().y, 1.15f, 0.02f);

    engine.DestroyImmediate(shelf);
    EXPECT_EQ(world.stats().bodies, 1);
    engine.RunFor(1.0);
    EXPECT_NEAR(ball->transform().position().y, 0.1f, 0.02f);
}

TEST(PhysicsWorld, RemovingBodyAndCollidersOfACopyAtRunTime) {
    // What the game does to a prize copy that becomes a still dummy.
    Engine engine;
    MakeFloor();
    Rigidbody* prize = MakeSphereBody("Prize", {0, 0.5f, 0}, 0.1f);
    GameObject* part = MakeBox("Collider", {0, 0.5f, 0.15f}, {0.1f, 0.1f, 0.1f}, &prize->gameObject());
    engine.RunFor(1.0);
    EXPECT_LT(prize->transform().position().y, 0.2f);
    PhysicsWorld& world = engine.Module<PhysicsWorld>();

    // Only the child collider goes: the body is rebuilt from its sphere.
    engine.DestroyImmediate(part);
    engine.RunFor(0.5);
    EXPECT_EQ(world.stats().bodies, 1);
    EXPECT_NEAR(prize->transform().position().y, 0.1f, 0.02f);

    // Without its body the sphere stays behind as a static collider.
    prize->transform().SetPosition({0, 2, 0});
    engine.Destroy(prize);
    engine.RunFrame(0.02);
    EXPECT_EQ(world.stats().bodies, 0);
    EXPECT_EQ(world.stats().staticColliders, 2);
    Rigidbody* ball = MakeSphereBody("Ball", {0, 2.5f, 0}, 0.1f);
    engine.RunFor(1.0);
    EXPECT_NEAR(ball->transform().position().y, 2.2f, 0.02f);

    engine.DestroyImmediate(ball->gameObject().GetComponent<SphereCollider>());
    engine.RunFor(0.2);
    EXPECT_LT(ball->transform().position().y, 2.0f);
}

TEST(PhysicsWorld, CollisionEnterCarriesRelativeVelocityAndContacts) {
    Engine engine;
    GameObject* floor = MakeFloor();
    auto* floorLog = floor->AddComponent<EventLog>();
    Rigidbody* ball = MakeSphereBody("Ball", {0, 1.1f, 0}, 0.1f);
    auto* ballLog = ball->gameObject().AddComponent<EventLog>();
    engine.RunFor(2.0);
    ASSERT_EQ(ballLog->collisions.size(), 1u);
    ASSERT_EQ(floorLog->collisions.size(), 1u);
    // Dropped from 1 m: about sqrt(2 g h) = 4.43 m/s when it lands.
    const Collision& onBall = ballLog->collisions[0];
    EXPECT_EQ(onBall.collider, floor->GetComponent<BoxCollider>());
    EXPECT_EQ(onBall.rigidbody, nullptr);
    EXPECT_NEAR(onBall.relativeVelocity.Magnitude(), 4.43f, 0.15f);
    EXPECT_GT(onBall.relativeVelocity.y, 0);  // the floor comes up at the ball
    ASSERT_FALSE(onBall.contacts.empty());
    EXPECT_NEAR(onBall.contacts[0].normal.y, 1.0f, 1e-3f);
    const Collision& onFloor = floorLog->collisions[0];
    EXPECT_EQ(onFloor.rigidbody, ball);
    EXPECT_LT(onFloor.relativeVelocity.y, -4.0f);
    EXPECT_NEAR(onFloor.contacts[0].normal.y, -1.0f, 1e-3f);
}

std::vector<Vector3> RunPile(int seedOffset) {
    Engine engine;
    MakeFloor();
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
        Rigidbody* rb = MakeSphereBody("P" + std::to_string(i), {0.05f * (i % 3), 0.3f + 0.25f * i, 0.04f * (i % 4)},
                                       0.1f + 0.01f * (i % 2));
        MakeBox("Collider", rb->transform().position() + Vector3{0.1f, 0, 0}, {0.08f, 0.08f, 0.08f}, &rb->gameObject());
        bodies.push_back(rb);
    }
    (void)seedOffset;
    engine.RunFor(3.0);
    std::vector<Vector3> out;
    for (auto* rb : bodies) out.push_back(rb->transform().position());
    return out;
}

TEST(PhysicsWorld, RunsRepeatExactly) {
    const auto first = RunPile(0);
    const auto second = RunPile(1);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
}

TEST(PhysicsWorld, RaycastHitsTheNearestColliderInTheMask) {
    Engine engine;
    GameObject* near = MakeBox("Near", {0, 0, 2}, {1, 1, 1});
    near->SetLayer(8);
    GameObject* farBox = MakeBox("Far", {0, 0, 5}, {1, 1, 1});
    Rigidbody* body = MakeSphereBody("Body", {0, 0, 8}, 0.5f);
    body->useGravity = false;
    engine.RunFrame(0.02);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, near->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, ~(1 << 8)));
    EXPECT_EQ(hit.collider, farBox->GetComponent<BoxCollider>());
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 1.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit));

    farBox->SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, ~(1 << 8)));
    EXPECT_EQ(hit.rigidbody(), body);
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

TEST(PhysicsWorld, IgnoredLayersPassThroughEachOther) {
    Engine engine;
    MakeFloor()->SetLayer(3);
    Rigidbody* ghost = MakeSphereBody("Ghost", {0, 1, 0}, 0.1f);
    ghost->gameObject().SetLayer(9);
    Rigidbody* solid = MakeSphereBody("Solid", {1, 1, 0}, 0.1f);
    Physics::IgnoreLayerCollision(3, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 3));
    engine.RunFor(1.0);
    EXPECT_LT(ghost->transform().position().y, -1.0f);
    EXPECT_NEAR(solid->transform().position().y, 0.1f, 0.02f);
}

TEST(PhysicsWorld, DataFilesSetTheFields) {
    TypeRegistry registry;
    RegisterPhysicsTypes(registry);
    const TypeInfo* hinge = registry.Find("HingeJoint");
    ASSERT_NE(hinge, nullptr);
    auto component = hinge->create();
    LoadContext ctx;
    hinge->LoadFields(component.get(),
                      Json::parse(R"({"axis": [0, 0, 1], "useMotor": true,
                                      "motor": {"targetVelocity": -120, "force": 3, "freeSpin": false},
                                      "limits": {"min": -5, "max": 45}, "useLimits": true})"),
                      ctx);
    auto* h = static_cast<HingeJoint*>(component.get());
    EXPECT_EQ(h->axis, (Vector3{0, 0, 1}));
    EXPECT_TRUE(h->useMotor);
    EXPECT_FLOAT_EQ(h->motor.targetVelocity, -120);
    EXPECT_FLOAT_EQ(h->limits.max, 45);
    for (const char* name : {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "CylinderCollider", "MeshCollider"})
        EXPECT_NE(registry.Find(name), nullptr) << name;
    const TypeInfo* box = registry.Find("BoxCollider");
    EXPECT_NE(box->FindField("isTrigger"), nullptr);
    EXPECT_NE(box->FindField("size"), nullptr);
}

TEST(PhysicsWorld, CapsuleAndConvexMeshCollide) {
    Engine engine;
    MakeFloor();
    GameObject* cap = GameObject::Create("Capsule");
    cap->transform().SetPosition({0, 1, 0});
    cap->transform().SetEulerAngles({0, 0, 30});
    auto* cc = cap->AddComponent<CapsuleCollider>();
    cc->radius = 0.1f;
    cc->height = 0.6f;
    cap->AddComponent<Rigidbody>();
    GameObject* hull = GameObject::Create("Hull");
    hull->transform().SetPosition({1, 1, 0});
    auto* mc = hull->AddComponent<MeshCollider>();
    mc->vertices = {{-0.1f, 0, -0.1f}, {0.1f, 0, -0.1f}, {0, 0, 0.1f}, {0, 0.2f, 0}};
    hull->AddComponent<Rigidbody>();
    engine.RunFor(3.0);
    // The capsule topples onto its side; the tetrahedron rests on its base.
    EXPECT_NEAR(cap->transform().position().y, 0.1f, 0.03f);
    EXPECT_NEAR(hull->transform().position().y, 0.0f, 0.02f);
}

// A cylinder is round about its axis and flat across it: a disc rests on its face at
// half its height, a drum on its side at its radius and rolls on when pushed, while a
// can standing up slides to a stop (a box of friction 0.6 within 9 cm).
TEST(PhysicsWorld, CylinderRestsOnItsFaceAndRollsOnItsSide) {
    struct Case {
        const char* name;
        float radius, height;
        int direction;
        float restY;  // centre height at rest
        bool rolls;
    };
    const Case cases[] = {
        {"FlatDisc", 0.045f, 0.012f, 1, 0.006f, false},
        {"CanStanding", 0.05f, 0.06f, 1, 0.03f, false},
        {"DrumOnSideAlongX", 0.05f, 0.2f, 0, 0.05f, true},
        {"DrumOnSideAlongZ", 0.05f, 0.2f, 2, 0.05f, true},
    };
    for (const Case& c : cases) {
        Engine engine;
        MakeFloor();
        GameObject* can = GameObject::Create("Can");
        can->transform().SetPosition({0, c.restY + 0.02f, 0});
        auto* cc = can->AddComponent<CylinderCollider>();
        cc->radius = c.radius;
        cc->height = c.height;
        cc->direction = c.direction;
        auto* rb = can->AddComponent<Rigidbody>();
        rb->drag = rb->angularDrag = 0;
        engine.RunFor(1.0);
        EXPECT_NEAR(can->transform().position().y, c.restY, 0.003f) << c.name;
        // Pushed across its axis (along x for a drum lying along z, else along z).
        const Vector3 push = c.direction == 2 ? Vector3{1, 0, 0} : Vector3{0, 0, 1};
        rb->SetVelocity(push);
        engine.RunFor(1.0);
        const float travelled = Vector3::Dot(can->transform().position(), push);
        if (c.rolls) {
            EXPECT_GT(travelled, 0.3f) << c.name;
        } else {
            EXPECT_LT(travelled, 0.15f) << c.name;
        }
    }
}

// A block pushed along the floor stops after v^2 / (2 mu g); mu is the mean of the two
// colliders' friction, and each collider of a compound keeps its own.
TEST(PhysicsWorld, FrictionIsTheMeanOfTheTwoColliders) {
    struct Case {
        const char* name;
        float floorFriction, skidFriction;
        bool onChild;  // the touching collider is a child of the body's object
    };
    const Case cases[] = {
        {"Unequal", 0.2f, 0.8f, false},
        {"Equal", 0.5f, 0.5f, false},
        {"ChildCollider", 0.4f, 0.6f, true},
    };
    for (const Case& c : cases) {
        Engine engine;
        MakeFloor()->GetComponent<BoxCollider>()->friction = c.floorFriction;
        GameObject* block = GameObject::Create("Block");
        block->transform().SetPosition({0, 0.1f, 0});
        GameObject* skid = c.onChild ? GameObject::Create("Skid", block) : block;
        skid->transform().SetLocalPosition({0, 0, 0});
        auto* box = skid->AddComponent<BoxCollider>();
        box->size = {0.2f, 0.2f, 0.2f};
        box->friction = c.skidFriction;
        if (c.onChild) {
            // A slippery part of the same body that never touches the floor.
            auto* top = block->AddComponent<SphereCollider>();
            top->center = {0, 0.3f, 0};
            top->radius = 0.05f;
            top->friction = 0;
        }
        auto* rb = block->AddComponent<Rigidbody>();
        rb->drag = rb->angularDrag = 0;
        engine.RunFor(0.3);
        rb->SetVelocity({2, 0, 0});
        engine.RunFor(2.0);
        const float mu = 0.5f * (c.floorFriction + c.skidFriction);
        const float expected = 4.0f / (2 * mu * 9.81f);
        EXPECT_NEAR(block->transform().position().x, expected, expected * 0.1f) << c.name;
        EXPECT_LT(rb->velocity().Magnitude(), 0.01f) << c.name;
    }
}

TEST(PhysicsWorld, BouncinessIsTheMeanOfTheTwoColliders) {
    // Dropped 1 m: it comes back up at half its speed, a quarter of the height.
    Engine engine;
    MakeFloor()->GetComponent<BoxCollider>()->bounciness = 0;
    Rigidbody* ball = MakeSphereBody("Ball", {0, 1.1f, 0}, 0.1f);
    ball->gameObject().GetComponent<SphereCollider>()->bounciness = 1;
    ball->drag = 0;
    float peak = 0;
    bool landed = false;
    for (int i = 0; i < 100; ++i) {
        engine.RunFrame(0.02);
        const float y = ball->transform().position().y;
        if (!landed) landed = y < 0.15f;
        else peak = std::max(peak, y - 0.1f);
    }
    EXPECT_TRUE(landed);
    EXPECT_NEAR(peak, 0.25f, 0.05f);
}

}  // namespace
}  // namespace Nabtopia::Platform
