// A prize handles by its shape: the colliders of every plush and figure fill the drawn
// model and do not stick out of it. Rays from all six sides find how far the colliders
// reach; the drawn parts' bounds say how far the model reaches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>

#include "machine/ClawMachine.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "support/HeadlessScene.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;

// How far the colliders reach along each axis, by rays cast at the prize from both ends
// of that axis over a grid across the model's bounds.
Bounds ColliderReach(PhysicsWorld& world, const Bounds& drawn, const Rigidbody* body) {
    Bounds reach{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
    constexpr int kGrid = 15;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i <= kGrid; ++i) {
                for (int j = 0; j <= kGrid; ++j) {
                    Vector3 origin, dir;
                    origin[u] = drawn.min[u] - 0.01f + (drawn.size()[u] + 0.02f) * float(i) / kGrid;
                    origin[v] = drawn.min[v] - 0.01f + (drawn.size()[v] + 0.02f) * float(j) / kGrid;
                    origin[axis] = side ? drawn.max[axis] + 0.1f : drawn.min[axis] - 0.1f;
                    dir[axis] = side ? -1.0f : 1.0f;
                    RaycastHit hit;
                    if (!world.Raycast(origin, dir, hit, 1.0f, -1, false) || hit.rigidbody() != body) continue;
                    reach.min[axis] = std::min(reach.min[axis], hit.point[axis]);
                    reach.max[axis] = std::max(reach.max[axis], hit.point[axis]);
                }
            }
        }
    }
    return reach;
}

class PrizeShapeTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(PrizeShapeTest, CollidersFillTheModel) {
    const auto [machine, index] = GetParam();
    Testing::RegisterAllTypes();
    Log::SetQuiet(true);
    EngineOptions options;
    options.assetsDir = NAB_ASSETS_DIR;
    options.headless = true;
    Engine engine(options);
    const GameObject& cabinet = engine.resources().RequireTemplate("Prefabs/Machines/ClawMachine_" + std::to_string(machine));
    const ClawMachine* table = cabinet.GetComponent<ClawMachine>();
    ASSERT_NE(table, nullptr);
    ASSERT_LT(size_t(index), table->prizes.size());
    ASSERT_TRUE(table->prizes[size_t(index)].prizeGo);

    // Away from anything else in the world.
    GameObject* prize = Instantiate(*table->prizes[size_t(index)].prizeGo, Vector3{20, 50, 20}, Quaternion::Identity(), nullptr);
    Rigidbody* body = prize->GetComponent<Rigidbody>();
    body->isKinematic = true;
    PhysicsWorld& world = engine.Module<PhysicsWorld>();
    world.Step(0.001f);

    Bounds drawn{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
    for (MeshRenderer* r : prize->GetComponentsInChildren<MeshRenderer>()) {
        Bounds b;
        if (!r->GetWorldBounds(b)) continue;
        drawn.min = Vector3::Min(drawn.min, b.min);
        drawn.max = Vector3::Max(drawn.max, b.max);
    }
    const Bounds reach = ColliderReach(world, drawn, body);
    const std::string name = prize->name();
    const char* axes = "xyz";
    for (int a = 0; a < 3; ++a) {
        SCOPED_TRACE(name + " along " + axes[a]);
        // Thin parts are thickened a little so that a finger cannot pass through them.
        EXPECT_GE(reach.min[a], drawn.min[a] - 0.006f) << "a collider sticks out of the model";
        EXPECT_LE(reach.max[a], drawn.max[a] + 0.006f) << "a collider sticks out of the model";
        // Only small parts (an ear, a badge) may go without a collider of their own.
        EXPECT_GE(reach.max[a] - reach.min[a], 0.85f * drawn.size()[a]) << "part of the model has no collider";
    }
    std::printf("[prize shape] %s: drawn %.3f x %.3f x %.3f, colliders %.3f x %.3f x %.3f\n", name.c_str(), drawn.size().x,
                drawn.size().y, drawn.size().z, reach.max.x - reach.min.x, reach.max.y - reach.min.y, reach.max.z - reach.min.z);
}

// The plush characters and the figures; the capsule toys are one ball each.
INSTANTIATE_TEST_SUITE_P(Prizes, PrizeShapeTest, ::testing::Combine(::testing::Values(0, 1), ::testing::Range(0, 18)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return "Machine" + std::to_string(std::get<0>(info.param)) + "_Prize" + std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace Nabtopia::Game
