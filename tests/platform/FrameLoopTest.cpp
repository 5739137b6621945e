/*
 * Drives Engine::RunFrame with chosen frame lengths and checks how many fixed steps and updates
 * come out, in which order the stages run, and what delta time each stage sees. Counts come from a
 * Recorder component, while order and delta times come from lambdas added as systems. No real
 * clock is involved, because every frame length is passed in by the test.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"

namespace Nabtopia::Platform {
namespace {

using Testing::Recorder;

struct StepCase {
    const char* name;
    double frameHz;
    float fixedHz;
    float timeScale;
    double seconds;
    int expectedSteps;
};

// Each case runs for a span of unscaled seconds at frameHz and gives the fixed steps expected in
// total.
class FixedStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedStepTest, AccumulatorRunsTheExpectedSteps) {
    const StepCase& c = GetParam();
    Engine engine;
    engine.time().fixedDeltaTime = 1.0f / c.fixedHz;
    engine.time().timeScale = c.timeScale;
    GameObject* a = GameObject::Create("A");
    auto* r = a->AddComponent<Recorder>();
    // Adding 0.5 before the cast rounds to the nearest whole frame, so a product a hair below 144
    // still gives 144 frames and not 143.
    int frames = static_cast<int>(c.seconds * c.frameHz + 0.5);
    for (int i = 0; i < frames; ++i) engine.RunFrame(1.0 / c.frameHz);
    EXPECT_EQ(r->fixedUpdates, c.expectedSteps);
    // Update runs once per frame whatever the time scale, so the paused case still expects 60
    // updates beside its 0 fixed steps.
    EXPECT_EQ(r->updates, frames);
}

// Expected steps are seconds * timeScale * fixedHz: TimeScale3 gives 1 * 3 * 60 = 180, and
// Fixed50Under60 gives 2 * 1 * 50 = 100.
INSTANTIATE_TEST_SUITE_P(Rates, FixedStepTest,
                         ::testing::Values(StepCase{"Fixed60Under144", 144, 60, 1, 1.0, 60},
                                           StepCase{"Fixed60Under30", 30, 60, 1, 1.0, 60},
                                           StepCase{"Fixed50Under60", 60, 50, 1, 2.0, 100},
                                           StepCase{"TimeScale3", 144, 60, 3, 1.0, 180},
                                           StepCase{"Paused", 60, 50, 0, 1.0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameLoop, ASlowFrameCannotSpiral) {
    Engine engine;
    engine.time().fixedDeltaTime = 0.02f;
    GameObject* a = GameObject::Create("A");
    auto* r = a->AddComponent<Recorder>();
    engine.RunFrame(5.0);  // a five-second stall counts as maximumDeltaTime
    // The small addend keeps a quotient that rounds to just under a whole number from losing a
    // step in the cast.
    int expected = static_cast<int>(engine.time().maximumDeltaTime / 0.02f + 1e-4f);
    EXPECT_EQ(r->fixedUpdates, expected);
    EXPECT_NEAR(engine.time().time, engine.time().maximumDeltaTime, 1e-6);

    r->fixedUpdates = 0;
    engine.time().maxFixedStepsPerFrame = 4;
    // 0.3 s holds 15 steps of 0.02 s, far more than the cap of 4 set above.
    engine.RunFrame(0.3);
    EXPECT_EQ(r->fixedUpdates, 4);
    // The dropped backlog does not come back in the next frame.
    r->fixedUpdates = 0;
    // This frame is worth one step, and a leftover fraction may add a second; a kept backlog would
    // reach the cap of 4 again.
    engine.RunFrame(0.02);
    EXPECT_LE(r->fixedUpdates, 2);
}

TEST(FrameLoop, StagesRunInFrameOrder) {
    Engine engine;
    std::vector<std::string> order;
    engine.AddSystem(LoopStage::Render, [&] { order.push_back("render"); });
    engine.AddSystem(LoopStage::Input, [&] { order.push_back("input"); });
    engine.AddSystem(LoopStage::FixedPhysics, [&] { order.push_back("physics"); });
    engine.AddSystem(LoopStage::FixedRoutines, [&] { order.push_back("fixedRoutines"); });
    engine.AddSystem(LoopStage::Late, [&] { order.push_back("late"); });
    // The last argument orders systems within one stage, lower first, so -5 runs before 5 although
    // it is added later.
    engine.AddSystem(LoopStage::Frame, [&] { order.push_back("frame"); }, 5);
    int early = engine.AddSystem(LoopStage::Frame, [&] { order.push_back("frameEarly"); }, -5);
    engine.time().fixedDeltaTime = 0.02f;
    engine.RunFrame(0.02);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "physics", "fixedRoutines", "frameEarly", "frame", "late",
                                               "render"}));
    engine.RemoveSystem(early);
    order.clear();
    // A frame of zero length gathers no time for a fixed step, so both fixed stages stay silent
    // while the others still run once.
    engine.RunFrame(0.0);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "frame", "late", "render"}));
}

TEST(FrameLoop, DeltaTimeIsTheFixedStepInsideFixedSteps) {
    Engine engine;
    engine.time().fixedDeltaTime = 0.02f;
    // Starting at -1 makes the checks fail if a system never runs.
    float seenFixed = -1, seenFrame = -1;
    engine.AddSystem(LoopStage::FixedPhysics, [&] { seenFixed = Time::deltaTime(); });
    engine.AddSystem(LoopStage::Frame, [&] { seenFrame = Time::deltaTime(); });
    // At 0.02 s per step this frame is longer than two steps, so the fixed and frame values cannot
    // agree by accident.
    engine.RunFrame(0.05);
    EXPECT_FLOAT_EQ(seenFixed, 0.02f);
    EXPECT_FLOAT_EQ(seenFrame, 0.05f);
}

}  // namespace
}  // namespace Nabtopia::Platform
