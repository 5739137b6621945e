/*
 * Exercises a single claw piece by piece: how it finds its parts, its on/off switches, the spin,
 * the light, the close-up look and its stored pose. Each test builds its own MachineScene, so
 * nothing carries over from one test to the next. Tests that compare lit and plain claws pick them
 * from the machine's list, and the others use the scene's current claw. Timed effects are checked
 * by running the scene forward and then reading bodies, joints and materials directly.
 */
#include <gtest/gtest.h>

#include "machine/MachineScene.h"
#include "platform/anim/Tween.h"
#include "platform/render/MeshRenderer.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::kStep;
using Testing::MachineScene;

TEST(Claw, CreationFindsItsParts) {
    MachineScene s;
    Claw& lit = *s.machine->claws[0].claw;
    EXPECT_EQ(lit.clawBody.get(), lit.gameObject().GetComponent<Rigidbody>());
    EXPECT_EQ(lit.clawJoint.get(), lit.gameObject().GetComponent<HingeJoint>());
    EXPECT_EQ(lit.grabTriggerGo->name(), "GrabPrizeTrigger");
    EXPECT_FALSE(lit.grabTriggerGo->activeSelf()) << "the sensor switches itself off";
    EXPECT_EQ(lit.stopTriggerGo->name(), "ClawStopTrigger");
    EXPECT_EQ(lit.defenderGo->name(), "ClawDefender");
    EXPECT_EQ(lit.root.transform->gameObject().name(), "Claw_Root");
    // These two checks must stop the test, because the loop below indexes both lists up to 2.
    ASSERT_EQ(lit.claws.size(), 3u);
    ASSERT_EQ(lit.defenders.size(), 3u);
    // Order matters as well as count: defender i has to belong to finger i, since the pose sync
    // test further down pairs them by index.
    for (size_t i = 0; i < 3; ++i) {
        const ClawInfo& f = lit.claws[i];
        EXPECT_EQ(f.clawsT->gameObject().name(), "Finger" + std::to_string(i));
        EXPECT_EQ(f.censorPosT->gameObject().name(), "Point04");
        EXPECT_EQ(f.censorT->gameObject().name(), "Censor" + std::to_string(i));
        EXPECT_EQ(lit.defenders[i]->gameObject().name(), "Defender" + std::to_string(i));
        EXPECT_TRUE(f.clawH && f.clawR);
    }
    // Lit claws find their light; the emission starts at rest.
    ASSERT_TRUE(lit.lightMaterial && lit.rootMaterial && lit.rootRenderer && lit.lightGo && lit.glassGo);
    EXPECT_FLOAT_EQ(lit.lightMaterial->GetFloat("_EmissionLM"), 0.6f);
    EXPECT_TRUE(lit.closeViewMaterial);
    // Plain claws have no close-view material and no light.
    Claw& plain = *s.machine->claws[2].claw;
    EXPECT_EQ(plain.clawType, ClawType::Plain);
    EXPECT_EQ(plain.closeViewMaterial, nullptr);
    EXPECT_EQ(plain.lightMaterial, nullptr);
}

TEST(Claw, SwitchesForFingersBodiesAndSensors) {
    MachineScene s;
    s.EnterPlay(false);
    Claw& claw = s.CurrentClaw();
    claw.CloseFingers();
    for (const ClawInfo& f : claw.claws) EXPECT_TRUE(f.clawH->useMotor);
    claw.OpenFingers();
    for (const ClawInfo& f : claw.claws) EXPECT_FALSE(f.clawH->useMotor);
    claw.FreezeBodies();
    EXPECT_TRUE(claw.clawBody->isKinematic && claw.root.rigidBody->isKinematic);
    claw.UnfreezeBodies();
    EXPECT_FALSE(claw.clawBody->isKinematic || claw.root.rigidBody->isKinematic);

    claw.SetGrabTrigger(1);
    EXPECT_TRUE(claw.grabTriggerGo->activeSelf());
    claw.isHolding = true;
    // Only 0 and 1 mean something. Any other value has to leave both the sensor and isHolding as
    // they were, while 0 switches the sensor off and clears isHolding.
    claw.SetGrabTrigger(5);
    EXPECT_TRUE(claw.grabTriggerGo->activeSelf());
    EXPECT_TRUE(claw.isHolding);
    claw.SetGrabTrigger(0);
    EXPECT_FALSE(claw.grabTriggerGo->activeSelf());
    EXPECT_FALSE(claw.isHolding);
    // A claw built without a grab sensor still lets go.
    Ref<GameObject> sensor = claw.grabTriggerGo;
    claw.grabTriggerGo = nullptr;
    claw.isHolding = true;
    claw.SetGrabTrigger(0);
    EXPECT_FALSE(claw.isHolding);
    // Nothing is asserted here: switching on a missing sensor only has to return without
    // dereferencing it.
    claw.SetGrabTrigger(1);
    claw.grabTriggerGo = sensor;

    claw.SetStopTrigger(1);
    EXPECT_TRUE(claw.stopTriggerGo->activeSelf());
    claw.SetStopTrigger(-1);
    EXPECT_TRUE(claw.stopTriggerGo->activeSelf());
    claw.SetStopTrigger(0);
    EXPECT_FALSE(claw.stopTriggerGo->activeSelf());
}

TEST(Claw, SpinTurnsTheRootAndReleasingFreezesItBriefly) {
    MachineScene s;
    s.EnterPlay(false);
    Claw& claw = s.CurrentClaw();
    Rigidbody& root = *claw.root.rigidBody;
    // A marker put on by hand. StartSpin must clear it the first time, and the second call must
    // leave it in place, which shows that the repeat returns early.
    root.constraints = FreezeRotationX;
    claw.StartSpin();
    EXPECT_TRUE(claw.isSpinning);
    EXPECT_EQ(root.constraints, RigidbodyConstraintsNone);
    root.constraints = FreezeRotationX;
    claw.StartSpin();  // already spinning: nothing changes
    EXPECT_EQ(root.constraints, FreezeRotationX);
    // Takes the marker off again so that the root is free to turn while the physics runs.
    root.constraints = RigidbodyConstraintsNone;
    s.Run(0.5);
    EXPECT_GT(root.angularVelocity().y, 0.1f);

    claw.StopSpin();
    EXPECT_FALSE(claw.isSpinning);
    EXPECT_EQ(root.constraints, FreezeRotationY);
    // Brackets the 0.2 s freeze: the first run ends one step before it is due to lift, the second
    // one step after, at 0.2 + kStep in total.
    s.Run(0.2 - kStep);
    EXPECT_EQ(root.constraints, FreezeRotationY);
    s.Run(2 * kStep);
    EXPECT_EQ(root.constraints, RigidbodyConstraintsNone);
}

TEST(Claw, EmissionPulsesDuringAGrabAndDimsBackToRest) {
    MachineScene s;
    s.EnterPlay(false);
    Claw& claw = s.CurrentClaw();
    // Dereferenced unchecked, so the scene's current claw has to be a lit one.
    Material& light = *claw.lightMaterial;
    // Both lit claws of the machine share the light material.
    EXPECT_EQ(s.machine->claws[1].claw->lightMaterial.get(), &light);
    claw.PulseEmission();
    claw.PulseEmission();  // a second pulse replaces the first
    // Both start outside the 0.3 to 2.0 range of the pulse, so the first sample replaces them.
    float low = 10, high = 0;
    for (int i = 0; i < 60; ++i) {
        s.engine.RunFrame(1.0 / 60);
        low = std::min(low, light.GetFloat("_EmissionLM"));
        high = std::max(high, light.GetFloat("_EmissionLM"));
    }
    // Frames rarely land exactly on the turning points, so the extremes may be missed by up to
    // 0.15; the two checks after these allow only rounding error beyond the range.
    EXPECT_LT(low, 0.45f);
    EXPECT_GT(high, 1.85f);
    EXPECT_GE(low, 0.3f - 1e-4f);
    EXPECT_LE(high, 2.0f + 1e-4f);
    claw.DimEmission();
    s.Run(0.3);
    EXPECT_FLOAT_EQ(light.GetFloat("_EmissionLM"), 0.6f);
    EXPECT_FALSE(Tweens::IsTweening(claw.gameObject()));
}

TEST(Claw, LitLookSwapsTheMaterialAndLightOnlyForLitClaws) {
    MachineScene s;
    Claw& lit = *s.machine->claws[0].claw;
    Claw& plain = *s.machine->claws[2].claw;
    lit.SetLitLook(0);
    EXPECT_EQ(lit.rootRenderer->sharedMaterial(), lit.closeViewMaterial.get());
    EXPECT_FALSE(lit.lightGo->activeSelf());
    EXPECT_FALSE(lit.glassGo->activeSelf());
    // An unknown value is ignored. The light is still off from the 0 above, so treating 3 as "on"
    // would show here.
    lit.SetLitLook(3);
    EXPECT_FALSE(lit.lightGo->activeSelf());
    lit.SetLitLook(1);
    EXPECT_EQ(lit.rootRenderer->sharedMaterial(), lit.rootMaterial.get());
    EXPECT_TRUE(lit.lightGo->activeSelf());
    EXPECT_TRUE(lit.glassGo->activeSelf());
    // The plain claw's root may have no renderer; null then stands for its material both before
    // and after the call.
    Material* plainRoot = plain.gameObject().Find("Claw_Root")->GetComponent<Renderer>()
                              ? plain.gameObject().Find("Claw_Root")->GetComponent<Renderer>()->sharedMaterial()
                              : nullptr;
    plain.SetLitLook(0);
    Renderer* r = plain.gameObject().Find("Claw_Root")->GetComponent<Renderer>();
    EXPECT_EQ(r ? r->sharedMaterial() : nullptr, plainRoot);
}

TEST(Claw, KeepsItsPoseAcrossDisablingAndRestsInTheCreationPoseMeanwhile) {
    MachineScene s;
    s.EnterPlay(false);
    Claw& claw = s.CurrentClaw();
    claw.CloseFingers();
    s.Run(1.0);
    std::vector<Quaternion> closed;
    for (const ClawInfo& f : claw.claws) closed.push_back(f.clawsT->localRotation());
    // Without a real closing angle the closed and creation poses would coincide, and the
    // comparisons below would pass whatever was stored.
    ASSERT_GT(claw.claws[0].clawH->angle(), 10.0f) << "the fingers closed";
    claw.gameObject().SetActive(false);
    EXPECT_TRUE(claw.posesStored);
    EXPECT_FALSE(claw.clawJoint->autoConfigureConnectedAnchor);
    // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
    // half the angle between the poses, so 0.99999 allows about half a degree.
    for (const ClawInfo& f : claw.claws)
        EXPECT_GT(std::fabs(Quaternion::Dot(f.clawsT->localRotation(), f.angle.initialLocalRotation)), 0.99999f);
    claw.gameObject().SetActive(true);
    EXPECT_FALSE(claw.posesStored);
    for (size_t i = 0; i < claw.claws.size(); ++i)
        EXPECT_GT(std::fabs(Quaternion::Dot(claw.claws[i].clawsT->localRotation(), closed[i])), 0.99999f);
}

TEST(Claw, SyncFingerPosesMovesSensorsAndDefendersToTheFingers) {
    MachineScene s;
    s.EnterPlay(false);
    Claw& claw = s.CurrentClaw();
    claw.CloseFingers();
    s.Run(1.0);
    // The poses are compared straight after this call with no step in between, so physics cannot
    // move the fingers away again.
    claw.SyncFingerPoses();
    for (size_t i = 0; i < claw.claws.size(); ++i) {
        const ClawInfo& f = claw.claws[i];
        EXPECT_NEAR(Vector3::Distance(f.censorT->position(), f.censorPosT->position()), 0.0f, 1e-5f);
        EXPECT_GT(std::fabs(Quaternion::Dot(f.censorT->rotation(), f.censorPosT->rotation())), 0.99999f);
        // The defender is compared with the finger itself, not with the finger's sensor point, and
        // only in rotation.
        EXPECT_GT(std::fabs(Quaternion::Dot(claw.defenders[i]->rotation(), f.clawsT->rotation())), 0.99999f);
    }
}

}  // namespace
}  // namespace Nabtopia::Game
