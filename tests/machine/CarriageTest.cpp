/*
 * Drives the claw machine's carriage through a test scene and checks where its parts end up.
 * MoveClaw turns a stick position into a move of the claw box along x and of the claw mover along
 * z, depending on the view mode and camera yaw, and sets the knob's target tilt. End stops block
 * an axis until the stick points away. Each test builds its own scene, and those that move the
 * carriage enter play first; steps of the scene then let the stops, the knob and the claw camera
 * follow.
 */
#include <gtest/gtest.h>

#include "machine/MachineScene.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::kStep;
using Testing::MachineScene;

// One step of the stick in each camera set-up: which part moves which way, and how
// the knob is tilted.
struct MoveCase {
    const char* name;
    int viewMode;
    float yaw;
    float x, z;          // the stick
    float dx, dz;        // expected carriage moves, in units of one step at full speed
    Vector3 knobEuler;   // expected knob tilt
};

class CarriageMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(CarriageMove, MapsTheStickByTheCameraYaw) {
    const MoveCase& c = GetParam();
    MachineScene s;
    s.EnterPlay(false);
    ClawMachine& m = *s.machine;
    s.MoveCarriageTo(0, 0);
    s.gm->viewMode = c.viewMode;
    s.SetCameraYaw(c.yaw);
    // The two starting values test different things. From 0, the front view must still move at
    // full clawSpeed in its first call. The close view starts at clawSpeed and gains one creep of
    // 0.02 in the call, which is why the unit below has that extra term.
    m.moveSpeed = c.viewMode == 1 ? m.clawSpeed : 0;  // the close view creeps up to speed
    const Vector3 box = m.clawBoxT->position(), mover = m.clawMoverT->position();
    m.MoveClaw(c.x, 0, c.z);
    const float unit = m.clawSpeed * static_cast<float>(kStep) + (c.viewMode == 1 ? 0.02f * static_cast<float>(kStep) : 0);
    EXPECT_NEAR(m.clawBoxT->position().x - box.x, c.dx * unit, 1e-5f);
    EXPECT_NEAR(m.clawMoverT->position().z - mover.z, c.dz * unit, 1e-5f);
    EXPECT_FLOAT_EQ(m.clawBoxT->localPosition().z, 0.0f);
    const Quaternion expected = Quaternion::Euler(c.knobEuler);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(m.knobTilt, expected)), 1.0f, 1e-5f);
}

// The mapping switches past 60 degrees: at 59 stick up still moves along z, at 61 it moves along
// x, and at exactly 60 on either side nothing moves. In each row the knob leans with the carriage,
// not the stick, as (25 * dz, 0, -25 * dx): the close view's 0.5 and -1 give -25 and -12.5.
INSTANTIATE_TEST_SUITE_P(
    Carriage, CarriageMove,
    ::testing::Values(MoveCase{"FrontRight", 0, 0, 1, 0, 1, 0, {0, 0, -25}},
                      MoveCase{"FrontUp", 0, 59, 0, 1, 0, 1, {25, 0, 0}},
                      MoveCase{"TurnedRightUp", 0, 61, 0, 1, 1, 0, {0, 0, -25}},
                      MoveCase{"TurnedRightRight", 0, 61, 1, 0, 0, -1, {-25, 0, 0}},
                      MoveCase{"TurnedLeftUp", 0, -61, 0, 1, -1, 0, {0, 0, 25}},
                      MoveCase{"TurnedLeftRight", 0, -61, 1, 0, 0, 1, {25, 0, 0}},
                      MoveCase{"ExactlySixty", 0, 60, 1, 1, 0, 0, {0, 0, 0}},
                      MoveCase{"ExactlyMinusSixty", 0, -60, 1, 1, 0, 0, {0, 0, 0}},
                      MoveCase{"CloseViewIgnoresTheYaw", 1, 120, 0.5f, -1, 0.5f, -1, {-25, 0, -12.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Carriage, EndStopsBlockTheirAxisUntilTheStickPointsAway) {
    MachineScene s;
    s.EnterPlay(false);
    ClawMachine& m = *s.machine;
    s.MoveCarriageTo(0, 0);
    // Drive the claw box into its lower x limit.
    for (int i = 0; i < 200 && !m.stopXMin; ++i) {
        m.MoveClaw(-1, 0, 0);
        s.Step();
    }
    ASSERT_TRUE(m.stopXMin);
    EXPECT_LE(m.clawBoxT->position().x, m.xLimits[0]);
    float x = m.clawBoxT->position().x;
    // Further towards the limit: x stays; along z the mover still goes.
    const float z = m.clawMoverT->position().z;
    m.MoveClaw(-1, 0, 1);
    EXPECT_FLOAT_EQ(m.clawBoxT->position().x, x);
    EXPECT_GT(m.clawMoverT->position().z, z);
    // With x blocked, a stick straight up moves neither x nor the flag.
    m.MoveClaw(0, 0, 1);
    EXPECT_TRUE(m.stopXMin);
    EXPECT_FLOAT_EQ(m.clawBoxT->position().x, x);
    // Away from the limit: cleared and moved in the same step.
    m.MoveClaw(1, 0, 0);
    EXPECT_FALSE(m.stopXMin);
    EXPECT_GT(m.clawBoxT->position().x, x);

    // The close-up view clears the end stops the same way, with its own creeping speed.
    for (int i = 0; i < 200 && !m.stopXMin; ++i) {
        m.MoveClaw(-1, 0, 0);
        s.Step();
    }
    ASSERT_TRUE(m.stopXMin);
    s.gm->viewMode = 1;
    // Set to full speed so that the move away is large enough to show at once.
    m.moveSpeed = m.clawSpeed;
    x = m.clawBoxT->position().x;
    m.MoveClaw(-1, 0, 0);
    EXPECT_TRUE(m.stopXMin);
    EXPECT_FLOAT_EQ(m.clawBoxT->position().x, x);
    m.MoveClaw(1, 0, 0);
    EXPECT_FALSE(m.stopXMin) << "the stick pointing away clears the stop in the close view";
    EXPECT_GT(m.clawBoxT->position().x, x);
    s.gm->viewMode = 0;
}

TEST(Carriage, ClearLimitFlagsByMode) {
    MachineScene s;
    ClawMachine& m = *s.machine;
    // In mode 0, stick right clears the lower x stop and stick up the lower z stop. Modes 1 and 2
    // follow the turned mappings above: in mode 1, up moves towards higher x and clears xMin,
    // while right moves towards lower z and clears zMax. Mode 3 and a centred stick clear nothing.
    struct Case {
        int mode;
        float x, z;
        bool xMin, xMax, zMin, zMax;  // flags left set
    };
    for (Case c : {Case{0, 1, 1, false, true, false, true}, Case{0, -1, -1, true, false, true, false},
                   Case{1, 1, 1, false, true, true, false}, Case{1, -1, -1, true, false, false, true},
                   Case{2, 1, 1, true, false, false, true}, Case{2, -1, -1, false, true, true, false},
                   Case{3, 1, 1, true, true, true, true}, Case{0, 0, 0, true, true, true, true}}) {
        // All four are set again for each case, so a flag cleared by the previous one cannot hide
        // a fault.
        m.stopXMin = m.stopXMax = m.stopZMin = m.stopZMax = true;
        m.ClearLimitFlags(c.x, 0, c.z, c.mode);
        EXPECT_EQ(m.stopXMin, c.xMin) << c.mode << " " << c.x;
        EXPECT_EQ(m.stopXMax, c.xMax) << c.mode << " " << c.x;
        EXPECT_EQ(m.stopZMin, c.zMin) << c.mode << " " << c.x;
        EXPECT_EQ(m.stopZMax, c.zMax) << c.mode << " " << c.x;
    }
    m.ClearEndStops();
    EXPECT_FALSE(m.stopXMin || m.stopXMax || m.stopZMin || m.stopZMax);
}

TEST(Carriage, CloseViewSpeedCreepsUpFromZero) {
    MachineScene s;
    s.EnterPlay(false);
    ClawMachine& m = *s.machine;
    s.MoveCarriageTo(0, 0);
    s.gm->viewMode = 1;
    m.moveSpeed = 0;  // the stick was released in the close view
    float previous = 0;
    for (int i = 0; i < 40; ++i) {
        m.MoveClaw(0, 0, 0.1f);
        EXPECT_GE(m.moveSpeed, previous);
        // The speed may pass clawSpeed by one creep of 0.02, because the last step is added while
        // it is still short of it.
        EXPECT_LE(m.moveSpeed, m.clawSpeed + 0.02f + 1e-6f);
        previous = m.moveSpeed;
    }
    EXPECT_GE(m.moveSpeed, m.clawSpeed - 1e-6f);  // it stops creeping once past the speed
    s.gm->viewMode = 0;
    // Back in the front view the speed jumps to clawSpeed in a single call.
    m.MoveClaw(0, 0, 0.1f);
    EXPECT_FLOAT_EQ(m.moveSpeed, m.clawSpeed);
}

TEST(Carriage, KnobFollowsTheStickAndReturnsWhenReleased) {
    MachineScene s;
    s.EnterPlay(false);
    ClawMachine& m = *s.machine;
    s.controls->joystickActive = true;
    m.MoveClaw(1, 0, 0);
    const Quaternion tilt = m.knobTilt;
    s.Run(1.0);
    EXPECT_NEAR(std::fabs(Quaternion::Dot(m.knobT->rotation(), tilt)), 1.0f, 1e-4f);
    s.controls->joystickActive = false;
    s.Run(1.5);
    // A w of 1 or -1 means no rotation, so the knob is upright again.
    EXPECT_NEAR(std::fabs(m.knobT->rotation().w), 1.0f, 1e-4f);
}

TEST(Carriage, ClawCameraFollowsTheRopeEndOnlyInTheCloseView) {
    MachineScene s;
    s.EnterPlay(false);
    ClawMachine& m = *s.machine;
    const Vector3 start = m.clawCamRootT->position();
    m.clawCamRootT->SetPosition(start + Vector3{0, 0, 1});
    const Vector3 away = m.clawCamRootT->position();
    s.Step();
    EXPECT_EQ(m.clawCamRootT->position(), away);
    s.gm->viewMode = 1;
    // Read before the step, because the camera is expected to move from its old place towards this
    // point by five times the step length, not to jump there.
    const Vector3 end = m.ropeEndT->position();
    s.Step();
    const Vector3 expected = Vector3::Lerp(away, end, static_cast<float>(kStep) * 5);
    EXPECT_NEAR(Vector3::Distance(m.clawCamRootT->position(), expected), 0.0f, 1e-4f);
}

TEST(Carriage, ParkClawPutsTheClawBackInTheStartCorner) {
    MachineScene s;
    s.EnterPlay(false);
    ClawMachine& m = *s.machine;
    s.MoveCarriageTo(0.2f, 0.25f);
    // Cleared by hand, since ParkClaw does nothing while this flag is set, as the end of the test
    // shows.
    m.clawOverBasket = false;
    m.ParkClaw();
    EXPECT_FLOAT_EQ(m.clawMoverT->localPosition().z, m.zLimits[0]);
    EXPECT_FLOAT_EQ(m.clawBoxT->localPosition().x, m.xLimits[0]);
    EXPECT_FLOAT_EQ(m.clawMoverT->localPosition().y, 1.0f);
    const Claws& equipped = m.claws[0];
    EXPECT_TRUE(equipped.clawT->gameObject().activeSelf());
    EXPECT_FALSE(equipped.dummy->gameObject().activeSelf());
    EXPECT_TRUE(m.ropeT->gameObject().activeSelf());
    EXPECT_NEAR(Vector3::Distance(equipped.clawT->position(), m.clawAnchorT->position()), 0.0f, 1e-4f);

    // Over the basket it is already there: nothing moves.
    s.MoveCarriageTo(0.2f, 0.25f);
    m.clawOverBasket = true;
    const Vector3 box = m.clawBoxT->position();
    m.ParkClaw();
    EXPECT_EQ(m.clawBoxT->position(), box);
}

}  // namespace
}  // namespace Nabtopia::Game
