// Changing the hung claw and the claw box: the old one comes off whole, the new one
// hangs where the machine is (still in the lobby, live inside), and the choice goes
// into the machine's save entry.

#include <gtest/gtest.h>

#include "machine/Claw.h"
#include "machine/MachineScene.h"
#include "platform/physics/HingeJoint.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::MachineScene;

Claws& Entry(ClawMachine& m, int n) { return m.claws[static_cast<size_t>(n)]; }

TEST(ClawMachineEquip, TheClawAlreadyHungChangesNothingNotEvenTheSave) {
    MachineScene s;
    ClawMachine& m = *s.machine;
    m.AttachClaw(0);
    s.Data().currentClaw = 2;  // a stale choice that must stay as it is
    const Vector3 dummyAt = Entry(m, 0).dummy->position();
    m.ChangeClaw(0);
    EXPECT_EQ(s.Data().currentClaw, 2);
    EXPECT_EQ(m.attachedClawId, 0);
    EXPECT_TRUE(Entry(m, 0).dummy->gameObject().activeSelf());
    EXPECT_EQ(Entry(m, 0).dummy->position(), dummyAt);
}

struct ChangeCase {
    const char* name;
    bool inside;  // in the machine (screen 2) rather than the lobby
};

class ChangeClaw : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeClaw, TheOldClawComesOffAndTheNewOneHangsAsTheScreenWants) {
    const ChangeCase& c = GetParam();
    MachineScene s;
    ClawMachine& m = *s.machine;
    if (c.inside) {
        s.EnterPlay(false);
        m.SwapClawAndDummy(1);
    } else {
        m.AttachClaw(0);
    }
    ASSERT_EQ(m.attachedClawId, 0);
    const float boxX = 0.12f, moverZ = -0.08f;
    if (c.inside) {
        s.MoveCarriageTo(boxX, moverZ);
        m.stopXMin = m.stopXMax = m.stopZMin = m.stopZMax = true;
        m.clawOverBasket = true;
    }
    const Vector3 boxAt = m.clawBoxT->position(), moverAt = m.clawMoverT->position();

    m.ChangeClaw(1);
    EXPECT_EQ(s.Data().currentClaw, 1);
    EXPECT_EQ(m.attachedClawId, 1);
    EXPECT_EQ(m.machineInfo.currentClawid, 1);
    // The old claw is off the rope, still and put away.
    Claw& old = *Entry(m, 0).claw;
    EXPECT_FALSE(old.gameObject().activeSelf());
    EXPECT_TRUE(old.clawBody->isKinematic);
    EXPECT_FALSE(old.clawJoint->connectedBody);
    EXPECT_EQ(Entry(m, 0).clawT->localPosition(), Vector3::Zero());
    // The new one hangs on the rope.
    Claw& now = *Entry(m, 1).claw;
    EXPECT_EQ(now.clawJoint->connectedBody.get(), m.ropeEndR.get());
    EXPECT_FALSE(now.clawBody->isKinematic);
    if (c.inside) {
        EXPECT_TRUE(now.gameObject().activeSelf());
        EXPECT_FALSE(Entry(m, 1).dummy->gameObject().activeSelf());
        // The carriage is back in the middle, free of its stops.
        EXPECT_NEAR(m.clawBoxT->position().x, 0.0f, 1e-5f);
        EXPECT_NEAR(m.clawMoverT->position().z, 0.0f, 1e-5f);
        // The box rides on the mover, so only heights and the mover's x stay.
        EXPECT_EQ(m.clawBoxT->position().y, boxAt.y);
        EXPECT_EQ(m.clawMoverT->position().x, moverAt.x);
        EXPECT_FALSE(m.stopXMin || m.stopXMax || m.stopZMin || m.stopZMax);
        EXPECT_FALSE(m.clawOverBasket);
    } else {
        // In the lobby the new claw's still copy stands in for it, the old copy is gone.
        EXPECT_FALSE(now.gameObject().activeSelf());
        EXPECT_TRUE(Entry(m, 1).dummy->gameObject().activeSelf());
        EXPECT_FALSE(Entry(m, 0).dummy->gameObject().activeSelf());
        EXPECT_EQ(m.clawBoxT->position(), boxAt);
        EXPECT_EQ(m.clawMoverT->position(), moverAt);
    }
    // The new claw works: it follows the carriage and reaches the rope's end.
    s.Run(1.0);
    EXPECT_LT(Vector3::Distance(Entry(m, 1).clawT->position(), m.clawAnchorT->position()), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Screens, ChangeClaw,
                         ::testing::Values(ChangeCase{"InTheLobby", false}, ChangeCase{"InsideTheMachine", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClawMachineEquip, ChangingTheClawBoxPutsTheOldOneBackInThePool) {
    MachineScene s;
    ClawMachine& m = *s.machine;
    m.SetClawBox(0);
    GameObject& first = *m.clawBoxes[0].clawBoxGo;
    GameObject& second = *m.clawBoxes[1].clawBoxGo;
    m.ChangeClawBox(1);
    EXPECT_EQ(s.Data().currentClawBox, 1);
    EXPECT_EQ(m.machineInfo.currentClawBoxId, 1);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_EQ(first.parent(), &m.propsPoolT->gameObject());
    EXPECT_EQ(first.transform().localPosition(), Vector3::Zero());
    EXPECT_TRUE(second.activeSelf());
    EXPECT_EQ(second.parent(), &m.clawBoxT->gameObject());
    // And back: the first box is on the carriage again.
    m.ChangeClawBox(0);
    EXPECT_TRUE(first.activeSelf());
    EXPECT_FALSE(second.activeSelf());
    EXPECT_EQ(first.parent(), &m.clawBoxT->gameObject());
    EXPECT_EQ(s.Data().currentClawBox, 0);
}

}  // namespace
}  // namespace Nabtopia::Game
