/*
 * Checks what a cabinet looks like once its set-up routine has ended, and what set-up does with a
 * cabinet that lacks a part. Most tests build a fresh MachineScene, which hands over a cabinet
 * already set up, then read the ClawMachine's fields or call one of its switches directly. The
 * missing-part test makes its own engine and cabinet instead, because the part has to go before
 * the routine starts. The remaining tests pin down what the integer arguments of the rope, rope
 * hide and close view switches do, and which solver passes go with which quality level.
 */
#include <gtest/gtest.h>

#include "machine/MachineScene.h"
#include "machine/RopeHide.h"
#include "platform/render/MeshRenderer.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::MachineScene;

TEST(MachineSetup, BuildsTheCabinetFromItsTemplate) {
    MachineScene s;
    ClawMachine& m = *s.machine;
    // The scene has to return with set-up finished; with the routine still running, everything
    // below would be read from a half-built cabinet.
    EXPECT_FALSE(s.setupRoutine.IsRunning());
    EXPECT_EQ(m.rootT->gameObject().name(), "Root");
    EXPECT_EQ(m.ropeEndT->gameObject().name(), "Rope_End");
    EXPECT_EQ(m.ropeEndR.get(), m.ropeEndT->gameObject().GetComponent<Rigidbody>());
    EXPECT_EQ(m.clawAnchorT->gameObject().name(), "ClawAnchor");
    EXPECT_EQ(m.knobT->gameObject().name(), "Knob");
    EXPECT_EQ(m.grabButtonGo->name(), "Push");
    EXPECT_EQ(m.clawCamT->gameObject().name(), "ClawCam");
    EXPECT_EQ(m.projector->name(), "Projector");
    EXPECT_EQ(m.ropeDummy->name(), "Rope_Dummy");
    // An ASSERT, because the next lines dereference both pools and a null one would crash the
    // whole run instead of failing this test.
    ASSERT_TRUE(m.propsPoolT && m.prizesPoolT);
    EXPECT_EQ(m.propsPoolT->parent(), m.rootT.get());
    EXPECT_EQ(m.prizesPoolT->gameObject().name(), "PrizesPool");

    // Every claw, claw box and preview of the catalogue, owned or not, exists and waits
    // hidden; claw dummies are plain copies on layer 0 at scale one.
    ASSERT_EQ(m.claws.size(), 3u);
    for (const Claws& c : m.claws) {
        ASSERT_TRUE(c.claw && c.clawT && c.clawRootT && c.previewT && c.dummy);
        EXPECT_TRUE(c.clawT->gameObject().isLive());
        EXPECT_EQ(c.clawT->parent(), m.propsPoolT.get());
        EXPECT_FALSE(c.clawT->gameObject().activeSelf());
        EXPECT_EQ(c.clawRootT->gameObject().name(), "Claw_Root");
        // Previews hang under the GameManager's container, while the claws themselves wait in the
        // cabinet's own props pool.
        EXPECT_EQ(c.previewT->parent(), &s.gm->previewContainer->transform());
        EXPECT_FALSE(c.previewT->gameObject().activeSelf());
        EXPECT_EQ(c.dummy->gameObject().layer(), 0);
        EXPECT_EQ(c.dummy->localScale(), Vector3::One());
        EXPECT_FALSE(c.dummy->gameObject().activeSelf());
    }
    // Each entry needs an instance of its own; with a shared one, hiding one claw would hide the
    // other.
    EXPECT_NE(m.claws[0].clawT.get(), m.claws[1].clawT.get());
    for (const ClawBox& b : m.clawBoxes) {
        ASSERT_TRUE(b.clawBoxGo && b.previewT);
        EXPECT_EQ(&b.clawBoxGo->transform().parent()->gameObject(), &m.propsPoolT->gameObject());
        EXPECT_FALSE(b.clawBoxGo->activeSelf());
        // After set-up the preview is reached through previewT alone and previewGo is empty. The
        // prizes below follow the same rule.
        EXPECT_EQ(b.previewGo, nullptr);
    }
    for (const Prize& p : m.prizes) {
        ASSERT_TRUE(p.previewT);
        EXPECT_EQ(p.previewGo, nullptr);
        EXPECT_FALSE(p.previewT->gameObject().activeSelf());
        // Set-up prepares the previews of the prizes only; no prize instance waits in a pool yet.
        EXPECT_TRUE(p.prizesPool.empty());
    }
    ASSERT_TRUE(m.colorPreviewT);
    EXPECT_EQ(m.colorPreviewTemplate, nullptr);
    EXPECT_FALSE(m.colorPreviewT->gameObject().activeSelf());

    // The gift box instance replaced its template.
    ASSERT_TRUE(m.giftBox && m.giftBoxR && m.giftBoxT);
    EXPECT_TRUE(m.giftBox->isLive());
    EXPECT_EQ(m.giftBoxT->parent(), m.prizesPoolT.get());
    EXPECT_FALSE(m.giftBox->activeSelf());
    // A kinematic body ignores gravity and contacts, so the waiting box stays where it was put.
    EXPECT_TRUE(m.giftBoxR->isKinematic);

    // The cabinet body wears the shared material of its renderer.
    EXPECT_EQ(m.bodyMaterial.get(), s.machine->gameObject().Find("Root/Body")->GetComponent<Renderer>()->sharedMaterial());

    // Carriage in the start corner, rope height read, cabinet colliders off.
    EXPECT_FLOAT_EQ(m.clawMoverT->localPosition().z, m.zLimits[0]);
    // The start corner is entry 0 of both limit pairs, split over two transforms: the mover holds
    // z and the claw box holds x.
    EXPECT_FLOAT_EQ(m.clawBoxT->localPosition().x, m.xLimits[0]);
    EXPECT_FLOAT_EQ(m.clawMoverT->localPosition().y, 1.0f);
    EXPECT_FLOAT_EQ(m.ropeTopY, 0.0f);
    EXPECT_FALSE(m.machineCollider->activeSelf());

    // Rope segments got the hide height and were frozen after settling.
    ASSERT_EQ(m.ropeHides.size(), 2u);
    for (auto& hide : m.ropeHides) {
        EXPECT_FLOAT_EQ(hide->hideY, m.ropeHideY);
        EXPECT_FALSE(hide->enabled());
    }
    EXPECT_TRUE(m.ropeHides[0]->segmentBody->isKinematic);
    // The second entry has no body of its own, so code that walks ropeHides must allow for an
    // empty segmentBody.
    EXPECT_EQ(m.ropeHides[1]->segmentBody, nullptr);
}

TEST(MachineSetup, RopeSegmentsSettleUnderPhysicsForATenthOfASecond) {
    MachineScene s;
    RopeHide& segment = *s.machine->ropeHides[0];
    // Step 0 of a second set-up: segments live; step 1 after 0.1 s: frozen again.
    s.machine->EnableRopeHides(1);
    // No frame runs between the two calls, so each switch must act at once, on the body and on the
    // component.
    EXPECT_FALSE(segment.segmentBody->isKinematic);
    EXPECT_TRUE(segment.enabled());
    s.machine->EnableRopeHides(0);
    EXPECT_TRUE(segment.segmentBody->isKinematic);
    EXPECT_FALSE(segment.enabled());
}

// A cabinet whose template lacks a part is switched off with an error naming the part;
// nothing that drives a cabinet then touches it.
TEST(MachineSetup, ACabinetWithoutAPartIsSwitchedOffNamingIt) {
    // Each path serves twice: it finds the object to destroy, and it is the text the error must
    // quote.
    for (const char* part : {"Root/Joystick", "Root/ClawMover_Z/ClawBox/Rope_Dummy", "Root/ClawMover_Z/ClawBox/Projector",
                             "Root/ClawMover_Z/ClawBox/Rope/Rope_End", "Root/Collider"}) {
        SCOPED_TRACE(part);
        // Capture has to be on before the routine starts, or the error would be missing from the
        // text searched below.
        Log::SetCapture(true);
        // The engine is local to the loop body, so every missing part is tried in a fresh one.
        Engine engine{EngineOptions{NAB_FIXTURES_DIR "/machine", "", true}};
        Game::Testing::RegisterAllTypes();
        GameManager* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->user.myMachineData.resize(1);
        gm->user.myMachineData[0].currentMission.assign(3, MissionInfo{});
        const GameObject& tpl = engine.resources().RequireTemplate("Prefabs/TestCabinet");
        GameObject* cabinet = Instantiate(tpl);
        // The part must be gone at once, since set-up looks for it a few lines further down in the
        // same pass.
        engine.DestroyImmediate(cabinet->Find(part));
        ClawMachine* m = cabinet->GetComponent<ClawMachine>();
        gm->currentMachine = m;
        RoutineHandle h = Routines::Start(m->SetupRoutine(), Phase::Fixed);
        // Set-up gives up on its first run: no frame has passed since it was started.
        EXPECT_FALSE(h.IsRunning());
        EXPECT_TRUE(m->partsMissing);
        EXPECT_FALSE(m->enabled());
        // The quotes are part of the search, so that the whole path is matched and not the
        // beginning of a longer one.
        EXPECT_NE(Log::Captured().find("\"" + std::string(part) + "\""), std::string::npos) << Log::Captured();
        EXPECT_NE(Log::Captured().find("disabled"), std::string::npos) << Log::Captured();
        // The grab, the carriage, the claw and the prizes leave it alone.
        m->StartGrab();
        m->MoveClaw(1, 0, 1);
        m->ParkClaw();
        m->AttachClaw(0);
        m->BuildPrizePools(false);
        m->TakePrizeFromPool(0, 0, Vector3::Zero(), Quaternion::Identity());
        RoutineHandle fill = Routines::Start(m->SpawnPrizesRoutine(), Phase::Fixed);
        RoutineHandle refill = Routines::Start(m->RespawnPrizesRoutine(), Phase::Fixed);
        // Ten frames of 0.02 s give a grab or a prize routine 0.2 s in which to show itself if it
        // had started after all.
        for (int i = 0; i < 10; ++i) engine.RunFrame(0.02);
        EXPECT_FALSE(m->IsGrabbing());
        EXPECT_FALSE(fill.IsRunning() || refill.IsRunning());
        EXPECT_TRUE(m->livePrizes.empty());
        Log::SetCapture(false);
    }
}

// ShowRope and EnableRopeHides act only on their documented arguments.
TEST(MachineSetup, RopeVisibilityAndRopeHideSwitches) {
    MachineScene s;
    ClawMachine& m = *s.machine;
    struct Case {
        int show;
        bool dummy, rope, projector;
    };
    // Rope and projector go together, the dummy takes their place at 0, and 2 hides all three. The
    // cases share one scene, so each starts from the state the last one left.
    for (Case c : {Case{1, false, true, true}, Case{0, true, false, false}, Case{2, false, false, false}}) {
        m.ShowRope(c.show);
        EXPECT_EQ(m.ropeDummy->activeSelf(), c.dummy) << c.show;
        EXPECT_EQ(m.ropeT->gameObject().activeSelf(), c.rope) << c.show;
        EXPECT_EQ(m.projector->activeSelf(), c.projector) << c.show;
    }
    m.EnableRopeHides(1);
    m.EnableRopeHides(7);  // neither on nor off: unchanged
    EXPECT_TRUE(m.ropeHides[0]->enabled());
    EXPECT_FALSE(m.ropeHides[0]->segmentBody->isKinematic);
    // Checked on the entry without a body, where the component's own switch is all there is to
    // change.
    m.EnableRopeHides(-1);
    EXPECT_TRUE(m.ropeHides[1]->enabled());
}

TEST(MachineSetup, SuspendCloseViewLeavesAndRestoresOnlyTheCloseView) {
    MachineScene s;
    ClawMachine& m = *s.machine;
    // In the main view nothing happens either way.
    m.SuspendCloseView(0);
    EXPECT_FALSE(m.closeViewSuspended);
    EXPECT_EQ(s.gm->viewMode, 0);
    m.SuspendCloseView(1);
    EXPECT_EQ(s.gm->viewMode, 0);

    s.EnterPlay(false);
    s.controls->ToggleCloseView(1);
    ASSERT_EQ(s.gm->viewMode, 1);
    m.SuspendCloseView(0);
    EXPECT_TRUE(m.closeViewSuspended);
    EXPECT_EQ(s.gm->viewMode, 0);
    // 2 means neither leave nor restore, so the flag that remembers the close view has to survive
    // it.
    m.SuspendCloseView(2);
    EXPECT_TRUE(m.closeViewSuspended);
    m.SuspendCloseView(1);
    EXPECT_FALSE(m.closeViewSuspended);
    EXPECT_EQ(s.gm->viewMode, 1);
    m.SuspendCloseView(1);  // nothing suspended any more
    EXPECT_EQ(s.gm->viewMode, 1);
}

TEST(MachineSetup, PhysicsQualityChoosesSolverPasses) {
    MachineScene s;
    struct Case {
        int quality, iterations, velocityIterations;
    };
    // Passes fall as the number rises, from 7 at 0 to 3 at 2. Values outside 0 to 2, here 3 and
    // -1, leave the body's own 9 and 4 alone.
    for (Case c : {Case{0, 7, 1}, Case{1, 5, 1}, Case{2, 3, 1}, Case{3, 9, 4}, Case{-1, 9, 4}}) {
        Rigidbody* body = GameObject::Create("Body")->AddComponent<Rigidbody>();
        // No valid level yields 9 or 4, so an untouched body can be told from one that was set.
        body->solverIterations = 9;
        body->solverVelocityIterations = 4;
        s.gm->physicsQuality = c.quality;
        s.gm->ApplyPhysicsQuality(*body);
        EXPECT_EQ(body->solverIterations, c.iterations) << c.quality;
        EXPECT_EQ(body->solverVelocityIterations, c.velocityIterations) << c.quality;
    }
    // The configured default is 1, applied to claw fingers and rope links at creation.
    EXPECT_EQ(GameManager().physicsQuality, 1);
    // 5 is the result for level 1 in the table above, so it shows that the default reached these
    // bodies.
    EXPECT_EQ(s.machine->claws[0].claw->claws[0].clawR->solverIterations, 5);
    EXPECT_EQ(s.machine->ropeHides[0]->segmentBody->solverIterations, 5);
}

}  // namespace
}  // namespace Nabtopia::Game
