// The control manager: its creation, the control modes, the grab button, the close-up
// view, the rig moves and the tweens home with their durations and easings.

#include "ControlsScene.h"
#include "platform/anim/Tween.h"

namespace Nabtopia::Game::Testing {
namespace {

using Mode = ControlManager::ControlMode;

// Runs the control manager that the scene fixture builds: tests set its public fields or those of
// the objects around it, call one of its methods, then step frames to watch the tweens it starts.
// GoogleTest constructs a new fixture for each test, so nothing a test leaves behind reaches the
// next one.
class ControlManagerTest : public ControlsScene {
protected:
    // The defaulted comparison checks all four flags at once, so a control left on by mistake
    // fails a test just as a missing one does. The tables below fill it by position, so the order
    // of the members matters.
    struct Enabled {
        bool machine, lobby, prize, customize;
        bool operator==(const Enabled&) const = default;
    };
    Enabled Controls() const {
        return {cm->machineControl->enabled(), cm->lobbyControl->enabled(), cm->prizePreviewControl->enabled(),
                cm->customizePreviewControl->enabled()};
    }
    // Runs a tween of the pivot to its end, returning the most negative and most
    // positive pivot yaw seen on the way.
    std::pair<float, float> YawRange(double seconds) {
        // Both ends start at the present yaw, so a tween from 20 that never passes 0 gives a low
        // end of about 0 and a high end of 20.
        float lo = cm->GetPivotYaw(), hi = lo;
        // The extra 0.1 s is about six frames, so callers can check the resting rotation straight
        // after this returns.
        for (double t = 0; t < seconds + 0.1; t += kFrame) {
            Frame();
            lo = std::min(lo, cm->GetPivotYaw());
            hi = std::max(hi, cm->GetPivotYaw());
        }
        return {lo, hi};
    }
};

TEST_F(ControlManagerTest, CreationTakesTheRigAndAddsFourDisabledControls) {
    EXPECT_EQ(ControlManager::Instance(), cm);
    EXPECT_EQ(cm->rig.get(), &cm->transform());
    EXPECT_EQ(cm->cameraPivot.get(), pivot);
    EXPECT_EQ(cm->mainCamera.get(), camera);

    // The template is replaced by a live, inactive copy whose child 0 holds the camera.
    ASSERT_TRUE(cm->previewRig);
    EXPECT_NE(cm->previewRig.get(), previewTemplate);
    EXPECT_TRUE(cm->previewRig->isLive());
    EXPECT_FALSE(cm->previewRig->activeSelf());
    ASSERT_TRUE(cm->previewCamera);
    EXPECT_EQ(&cm->previewCamera->gameObject(), cm->previewRig->GetChild(0));

    // An assert, not an expect, because the lines below dereference all four controls and a null
    // one would crash the run.
    ASSERT_TRUE(cm->machineControl && cm->lobbyControl && cm->prizePreviewControl && cm->customizePreviewControl);
    EXPECT_EQ(&cm->machineControl->gameObject(), &cm->gameObject());
    EXPECT_EQ(&cm->lobbyControl->gameObject(), &cm->gameObject());
    EXPECT_EQ(&cm->prizePreviewControl->gameObject(), prizeArea);
    EXPECT_EQ(&cm->customizePreviewControl->gameObject(), customizeArea);
    EXPECT_EQ(Controls(), (Enabled{false, false, false, false}));
}

TEST_F(ControlManagerTest, EachModeEnablesItsOneControl) {
    struct Case {
        int mode;
        Enabled expected;
    };
    // Modes are given as plain numbers, which also pins the enum's values. Mode 4 expects no
    // control at all.
    for (Case c : {Case{0, {false, true, false, false}}, Case{1, {true, false, false, false}},
                   Case{2, {false, false, true, false}}, Case{3, {false, false, false, true}},
                   Case{4, {false, false, false, false}}}) {
        // Two named modes come first so that every case starts from the same used state, whatever
        // case ran before it.
        cm->SetControlMode(Mode::Lobby);
        cm->SetControlMode(Mode::CustomizeView);
        cm->SetControlMode(static_cast<Mode>(c.mode));
        EXPECT_EQ(Controls(), c.expected) << "mode " << c.mode;
    }
    cm->SetControlMode(Mode::PrizeView);
    // -1 and 5 are the nearest values outside 0 to 4. They must be ignored, not treated as "no
    // control", so the prize control switched on just before has to stay on.
    for (int bad : {-1, 5, 99}) {
        cm->SetControlMode(static_cast<Mode>(bad));
        EXPECT_EQ(Controls(), (Enabled{false, false, true, false})) << "mode " << bad;
    }
}

TEST_F(ControlManagerTest, HeldJoystickLocksInputAndDimsTheMenu) {
    cm->SetJoystickActive(true);
    EXPECT_TRUE(cm->IsJoystickActive());
    EXPECT_FALSE(ui->inputEnabled);
    EXPECT_EQ(ui->mainMenuButtonsState, 0);
    cm->SetJoystickActive(false);
    EXPECT_FALSE(cm->IsJoystickActive());
    EXPECT_TRUE(ui->inputEnabled);
    EXPECT_EQ(ui->mainMenuButtonsState, 1);
}

// The view button locks input before it asks for the close-up; with no machine (or no
// close-up camera) there is nothing to toggle, and input must still come back.
TEST_F(ControlManagerTest, ACloseUpToggleWithNothingToToggleGivesInputBack) {
    gm->currentMachine = nullptr;
    ui->inputEnabled = false;
    cm->ToggleCloseView(1);
    EXPECT_TRUE(ui->inputEnabled);
    // The requested 1 must not be kept: with no machine the view stays in mode 0.
    EXPECT_EQ(gm->viewMode, 0);
}

TEST_F(ControlManagerTest, MoveInputIsTheStickOnlyInsideAMachineWhileHeld) {
    // The stick stays tilted through all the cases, so a zero result can only come from the screen
    // or held check, not from an idle stick.
    joystick->inputVector = {0.6f, 0, -0.8f};
    struct Case {
        int screen;
        bool held;
        Vector3 expected;
    };
    for (Case c : {Case{0, true, {}}, Case{1, true, {}}, Case{2, false, {}}, Case{2, true, {0.6f, 0, -0.8f}}}) {
        gm->gameScreen = c.screen;
        // The field is written directly; SetJoystickActive would also change the input lock and
        // the menu state.
        cm->joystickActive = c.held;
        EXPECT_EQ(cm->GetMoveInput(), c.expected) << "screen " << c.screen << " held " << c.held;
    }
}

TEST_F(ControlManagerTest, ReadJoystickNormalisesTheCentredSticksAxes) {
    // A centred stick reads the axes; both at full tilt make a diagonal of length 1.
    input().SetAxis("Horizontal", 1);
    input().SetAxis("Vertical", 1);
    Frame();
    // Axes (1, 1) have length 1.414; divided by it, x and z are 0.707 each. The vertical axis
    // lands in z, and y stays 0.
    Vector3 v = cm->ReadJoystick();
    EXPECT_NEAR(v.Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(v.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(v.z, std::sqrt(0.5f), 1e-5f);
    EXPECT_EQ(v.y, 0);
    input().SetAxis("Vertical", 0);
    Frame();
    EXPECT_EQ(cm->ReadJoystick(), Vector3(1, 0, 0));
}

TEST_F(ControlManagerTest, GrabPressPaysAndStartsTheGrab) {
    EnterPlay();
    // Set so that the check after the press can show that a grab stops a camera turn still in
    // progress.
    cm->pivotTurning = true;
    const float restY = machine->grabButtonGo->transform().localPosition().y;
    cm->PressGrab();
    EXPECT_FALSE(cm->pivotTurning);
    // The fixture starts with 100 coins and a grab price of 10, which leaves 90.
    EXPECT_EQ(gm->user.coin, 90);
    EXPECT_TRUE(machine->IsGrabbing());
    EXPECT_TRUE(cm->grabInProgress);
    EXPECT_FALSE(popup->IsOpen());
    // The button sinks to -0.019 and comes back over twice 0.15 s.
    Run(0.15);
    // The value is a local height, not an offset: the button goes from 0.5 down to -0.019. The
    // tolerance is loose because whole frames may not land exactly on the turning point.
    EXPECT_NEAR(machine->grabButtonGo->transform().localPosition().y, -0.019f, 0.002f);
    // With the first 0.15 s this makes 0.40 s, past the 0.30 s that the way down and back take.
    Run(0.25);
    EXPECT_NEAR(machine->grabButtonGo->transform().localPosition().y, restY, 1e-4f);
}

TEST_F(ControlManagerTest, GrabPressWithoutEnoughCoinsOpensThePopupAfterTheTween) {
    EnterPlay();
    // One coin below the price of 10, the highest balance that must still be refused.
    gm->user.coin = 9;
    cm->PressGrab();
    // No frame has run since the press, so both the tween and the popup must have been started
    // within that one call. The button moves even when the grab is refused.
    EXPECT_TRUE(Tweens::IsTweening(*machine->grabButtonGo));
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->kind, 1);
    EXPECT_EQ(gm->user.coin, 9);
    EXPECT_FALSE(machine->IsGrabbing());
}

TEST_F(ControlManagerTest, GrabPressOutsidePlayOnlyMovesTheButton) {
    EnterPlay();
    // Overrides the play state that EnterPlay has just set to 1; the coins are ample, so only this
    // state can hold back the grab.
    gm->playState = 2;
    cm->PressGrab();
    EXPECT_TRUE(Tweens::IsTweening(*machine->grabButtonGo));
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(gm->user.coin, 100);
    EXPECT_FALSE(machine->IsGrabbing());
}

TEST_F(ControlManagerTest, GrabPressWhileTheStickIsHeldDoesNothing) {
    EnterPlay();
    // With no coins, a press that got past the held check would open the popup, so the closed
    // popup below proves that the press stopped earlier.
    gm->user.coin = 0;
    cm->joystickActive = true;
    cm->pivotTurning = true;
    cm->PressGrab();
    EXPECT_FALSE(Tweens::IsTweening(*machine->grabButtonGo));
    // The turn is still running, so the held check must come before the step that ends a camera
    // turn.
    EXPECT_TRUE(cm->pivotTurning);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_FALSE(machine->IsGrabbing());
}

TEST_F(ControlManagerTest, HoldButtonSpinsTheCurrentClaw) {
    cm->ClawButtonDown();
    EXPECT_TRUE(claw->isSpinning);
    cm->ClawButtonUp();
    EXPECT_FALSE(claw->isSpinning);
    // Letting go ends the spin flag at once, but the root's rotation is unlocked later by a
    // delayed call, which must still be pending here.
    EXPECT_TRUE(claw->IsInvoking("UnlockRootRotation"));
}

TEST_F(ControlManagerTest, CloseViewSwitchesCamerasAndBack) {
    // While this flag is false, entering the close-up shows the guide; it is set to true further
    // down to show that the guide then stays hidden.
    gm->user.control02Tutorial = false;
    GameObject* guide = GameObject::Create("Control02Tutorial");
    guide->SetActive(false);
    ui->control02Guide = guide;

    cm->ToggleCloseView(1);
    EXPECT_EQ(gm->viewMode, 1);
    EXPECT_TRUE(machine->clawCamRootT->gameObject().activeSelf());
    // The close-up camera's root must have been moved to the rope end, which the fixture puts away
    // from the origin at (0.3, 1.0, -0.2).
    EXPECT_EQ(machine->clawCamRootT->position(), machine->ropeEndT->position());
    EXPECT_FALSE(camera->gameObject().activeSelf());
    EXPECT_FALSE(clawLight->activeSelf());
    EXPECT_TRUE(ui->inputEnabled);
    EXPECT_TRUE(guide->activeSelf());

    gm->user.control02Tutorial = true;
    guide->SetActive(false);
    cm->ToggleCloseView(0);
    EXPECT_EQ(gm->viewMode, 0);
    EXPECT_FALSE(machine->clawCamRootT->gameObject().activeSelf());
    EXPECT_TRUE(camera->gameObject().activeSelf());
    EXPECT_TRUE(clawLight->activeSelf());
    // The two directions differ: entering the close-up ends with input on, while going back ends
    // with it off. No frame runs between call and check, so this is the state the call itself
    // leaves.
    EXPECT_FALSE(ui->inputEnabled);
    EXPECT_FALSE(guide->activeSelf());
}

TEST_F(ControlManagerTest, MoveRigTakesSixTenthsOfASecond) {
    EXPECT_FLOAT_EQ(cm->MoveRig({1, 2, 3}, -4), 0.6f);
    // The camera's own z move, from -2.5 to -4, must be over by now while the rig is still on its
    // way; the two run for different times.
    Run(0.32);
    EXPECT_NEAR(camera->localPosition().z, -4, 1e-4f);
    EXPECT_NE(cm->rig->position(), Vector3(1, 2, 3));
    Run(0.3);
    EXPECT_NEAR(Vector3::Distance(cm->rig->position(), {1, 2, 3}), 0, 1e-4f);
}

TEST_F(ControlManagerTest, SetPitchAtOnceOrTweened) {
    cm->pivotTurning = true;
    // A yaw is set first because SetPitch must clear it: the expected rotation has pitch only, and
    // cameraAngles holds pitch in x and yaw in y.
    pivot->SetLocalEulerAngles({0, 30, 0});
    cm->SetPitch(12, false);
    EXPECT_FALSE(cm->pivotTurning);
    EXPECT_EQ(cm->cameraAngles, Vector2(12, 0));
    EXPECT_LT(Quaternion::Angle(pivot->localRotation(), Quaternion::Euler(12, 0, 0)), 0.01f);
    EXPECT_LT(Quaternion::Angle(cm->pivotTarget, Quaternion::Euler(12, 0, 0)), 0.01f);

    cm->SetPitch(25, true);
    // Before any frame runs the pivot is still at 12, which tells the tweened form from the
    // immediate one.
    EXPECT_LT(Quaternion::Angle(pivot->localRotation(), Quaternion::Euler(12, 0, 0)), 0.01f);
    Run(0.55);
    EXPECT_LT(Quaternion::Angle(pivot->localRotation(), Quaternion::Euler(25, 0, 0)), 0.01f);
}

TEST_F(ControlManagerTest, EnteringAMachineShowsTheControllerAndTakesItsLimits) {
    // The controller starts both transparent and inactive, so EnterMachine has to undo both: it
    // activates the object at once and brings alpha to 1 within 0.2 s.
    ui->controller->SetAlpha(0);
    ui->controller->gameObject().SetActive(false);
    cm->EnterMachine({-15, 40});
    EXPECT_TRUE(ui->controller->gameObject().activeSelf());
    EXPECT_TRUE(cm->machineControlEnabled);
    EXPECT_TRUE(cm->machineControl->enabled());
    // These limits differ from the cabinet's own -10 and 35, so the test shows that the argument
    // is used.
    EXPECT_EQ(cm->pitchLimits, (std::array<float, 2>{-15, 40}));
    Run(0.2);
    EXPECT_FLOAT_EQ(ui->controller->alpha(), 1);
}

TEST_F(ControlManagerTest, CameraHomeDurationAndEasingFollowTheAngle) {
    struct Case {
        float yaw, pitch, duration;
        bool overshoots;  // easeOutBack swings past 0; easeInOutSine does not
    };
    // The durations fit the sum of both angles measured from zero: 20 + 5 = 25 degrees at 0.03 s
    // each gives 0.75 s, 2 + 1 = 3 gives 0.09 s, and 350 counts as 10, so 10 + 30 = 40 at 0.016 s
    // gives 0.64 s.
    for (Case c : {Case{20, 5, 0.75f, true}, Case{2, 1, 0.09f, false}, Case{350, 30, 0.64f, true}}) {
        pivot->SetLocalEulerAngles({c.pitch, c.yaw, 0});
        cm->pivotTurning = true;
        cm->cameraAngles = {c.pitch, c.yaw};
        const float startYaw = cm->GetPivotYaw();
        EXPECT_NEAR(cm->TweenCameraHome(), c.duration, 1e-4f) << c.yaw << ", " << c.pitch;
        EXPECT_FALSE(cm->pivotTurning);
        EXPECT_EQ(cm->cameraAngles, Vector2::Zero());
        // Target and angles are cleared at the start of the tween, while the pivot itself is still
        // turned.
        EXPECT_EQ(cm->pivotTarget, Quaternion::Identity());
        auto [lo, hi] = YawRange(c.duration);
        // The far side of 0 depends on the start: from 20 the swing goes negative, so -lo measures
        // it; 350 reads as -10, so the swing goes positive and hi measures it.
        const float beyond = startYaw > 0 ? -lo : hi;  // how far the yaw swung past 0
        if (c.overshoots)
            EXPECT_GT(beyond, 0.05f) << c.yaw << ", " << c.pitch;
        else
            EXPECT_LT(beyond, 1e-3f) << c.yaw << ", " << c.pitch;
        EXPECT_LT(Quaternion::Angle(pivot->localRotation(), Quaternion::Identity()), 0.01f) << c.yaw;
    }
}

TEST_F(ControlManagerTest, YawHomeDurationFollowsTheYaw) {
    Transform& model = *machine->rootT;
    // A longer turn is not always slower: 30 degrees takes 0.27 s but 20 takes 0.7 s. 330 is 30
    // degrees from zero, so it matches the first case.
    for (auto [yaw, duration] : {std::pair{30.0f, 0.27f}, std::pair{20.0f, 0.7f}, std::pair{330.0f, 0.27f}}) {
        model.SetLocalEulerAngles({0, yaw, 0});
        cm->lobbyTurning = true;
        cm->lobbyTarget = Quaternion::Euler(0, yaw, 0);
        cm->cameraAngles = {0, yaw};
        EXPECT_NEAR(cm->TweenYawHome(model), duration, 1e-4f) << yaw;
        EXPECT_FALSE(cm->lobbyTurning);
        EXPECT_EQ(cm->lobbyTarget, Quaternion::Identity());
        EXPECT_EQ(cm->cameraAngles, Vector2::Zero());
        Run(duration + 0.05);
        // Compared by shortest turn, because a model at rest may report 359.999 instead of 0.
        EXPECT_LT(AngleGap(model.localEulerAngles().y, 0), 0.01f) << yaw;
    }
}

TEST_F(ControlManagerTest, AnglesAreMeasuredFromZero) {
    // NormalizeAngle gives an unsigned distance from zero: above 180 it is 360 minus the angle, so
    // 350 becomes 10.
    for (auto [angle, normalized] : {std::pair{0.0f, 0.0f}, std::pair{90.0f, 90.0f}, std::pair{180.0f, 180.0f},
                                     std::pair{181.0f, 179.0f}, std::pair{350.0f, 10.0f}, std::pair{359.5f, 0.5f}})
        EXPECT_NEAR(ControlManager::NormalizeAngle(angle), normalized, 1e-4f) << angle;
    // GetPivotYaw keeps the sign instead: 200 becomes 200 - 360 = -160. The pitch of 10 set below
    // must not disturb the reading.
    for (auto [yaw, reported] : {std::pair{0.0f, 0.0f}, std::pair{95.0f, 95.0f}, std::pair{200.0f, -160.0f},
                                 std::pair{-30.0f, -30.0f}}) {
        pivot->SetLocalEulerAngles({10, yaw, 0});
        EXPECT_NEAR(cm->GetPivotYaw(), reported, 1e-3f) << yaw;
    }
}

TEST_F(ControlManagerTest, ResetsClearTargetsAndAngles) {
    pivot->SetLocalEulerAngles({20, 40, 0});
    cm->pivotTurning = true;
    cm->pivotTarget = Quaternion::Euler(20, 40, 0);
    cm->cameraAngles = {20, 40};
    cm->ResetCameraRotation();
    EXPECT_FALSE(cm->pivotTurning);
    EXPECT_EQ(cm->pivotTarget, Quaternion::Identity());
    EXPECT_EQ(cm->cameraAngles, Vector2::Zero());
    EXPECT_LT(Quaternion::Angle(pivot->localRotation(), Quaternion::Identity()), 1e-3f);

    cm->lobbyTarget = Quaternion::Euler(0, 70, 0);
    // cameraAngles is shared by the pivot and the lobby turn, and the first reset has just cleared
    // it, so it is filled again to give the second reset something to clear.
    cm->cameraAngles = {0, 70};
    cm->ResetLobbyRotation();
    EXPECT_EQ(cm->lobbyTarget, Quaternion::Identity());
    EXPECT_EQ(cm->cameraAngles, Vector2::Zero());
}

}  // namespace
}  // namespace Nabtopia::Game::Testing
