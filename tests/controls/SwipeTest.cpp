// Swipes through the input and event systems: detection and its shared state, turning
// the machine view, the close-up view and the lobby model, clamps, easing and settling.

#include "ControlsScene.h"

namespace Nabtopia::Game::Testing {
namespace {

using Mode = ControlManager::ControlMode;

class SwipeTest : public ControlsScene {
protected:
    void InMachine() {
        EnterPlay();
        ui->controller->SetAlpha(1);
        Frame();
    }
    void InLobby() {
        gm->gameScreen = 0;
        cm->SetControlMode(Mode::Lobby);
    }
    float PivotYaw() const { return pivot->localEulerAngles().y; }
};

TEST_F(SwipeTest, OneScreenWidthTurnsTheMachineViewFortyDegrees) {
    InMachine();
    Swipe(kOpen, {720, 0});
    EXPECT_FLOAT_EQ(cm->cameraAngles.y, 40);
    EXPECT_FLOAT_EQ(cm->cameraAngles.x, 0);
    EXPECT_LT(AngleGap(cm->pivotTarget.EulerAngles().y, 40), 1e-3f);
    EXPECT_TRUE(cm->pivotTurning);
    Run(1.5);
    EXPECT_LT(AngleGap(PivotYaw(), 40), 1);
    EXPECT_FALSE(cm->pivotTurning);
}

TEST_F(SwipeTest, MachineViewClampsEachFrameAndTheAngles) {
    InMachine();  // pitch limits -10 .. 35
    struct Case {
        Vector2 delta;
        int swipes;
        float yaw, pitch;
    };
    for (Case c : {
             Case{{72, 0}, 1, 10, 0},        // a tenth of the width: 10 degrees
             Case{{-1440, 0}, 1, -40, 0},    // the share of the screen is clamped to 0.4
             Case{{720, 0}, 3, 95, 0},       // yaw stops at 95
             Case{{-720, 0}, 3, -95, 0},
             Case{{0, 64}, 1, 0, -5},        // swiping up lowers the pitch
             Case{{0, 1280}, 1, 0, -10},     // down to the machine's lower limit
             Case{{0, -1280}, 2, 0, 35},     // and up to its upper one
         }) {
        cm->ResetCameraRotation();
        for (int i = 0; i < c.swipes; ++i) Swipe(kOpen, c.delta);
        EXPECT_NEAR(cm->cameraAngles.y, c.yaw, 1e-4f) << c.delta.x << ", " << c.delta.y;
        EXPECT_NEAR(cm->cameraAngles.x, c.pitch, 1e-4f) << c.delta.x << ", " << c.delta.y;
    }
}

TEST_F(SwipeTest, ClampAngleWrapsOnceThenClamps) {
    for (auto [a, lo, hi, expected] : {std::tuple{370.0f, -95.0f, 95.0f, 10.0f}, std::tuple{-400.0f, -95.0f, 95.0f, -40.0f},
                                       std::tuple{120.0f, -95.0f, 95.0f, 95.0f}, std::tuple{-5.0f, 0.0f, 30.0f, 0.0f},
                                       std::tuple{800.0f, -1000.0f, 1000.0f, 440.0f}})
        EXPECT_FLOAT_EQ(MachineControl::ClampAngle(a, lo, hi), expected) << a;
}

TEST_F(SwipeTest, LockedRotationIgnoresSwipes) {
    InMachine();
    cm->rotationLocked = true;
    Swipe(kOpen, {300, 300});
    EXPECT_EQ(cm->cameraAngles, Vector2::Zero());
    EXPECT_FALSE(cm->pivotTurning);
    // The swipe itself still locked and released the interface.
    EXPECT_TRUE(ui->inputEnabled);
}

TEST_F(SwipeTest, ATouchThatBeginsOnAButtonNeverTurns) {
    InMachine();
    Press(kButton);
    MoveTo(kButton + Vector2(200, 0));  // slides off the button
    MoveTo(kButton + Vector2(400, 300));
    EXPECT_FALSE(SwipeReciever::armed);
    EXPECT_FALSE(cm->swiping);
    Release(kButton + Vector2(400, 300));
    EXPECT_EQ(cm->cameraAngles, Vector2::Zero());
    EXPECT_FALSE(cm->pivotTurning);
}

TEST_F(SwipeTest, TinyMovesDoNotBeginASwipe) {
    InMachine();
    Press(kOpen);
    MoveTo(kOpen + Vector2(0.04f, -0.04f));
    EXPECT_FALSE(SwipeReciever::swipeBegun);
    EXPECT_TRUE(ui->inputEnabled);
    MoveTo(kOpen + Vector2(0.1f, -0.04f));
    EXPECT_TRUE(SwipeReciever::swipeBegun);
    EXPECT_TRUE(cm->swiping);
    Release(kOpen);
}

TEST_F(SwipeTest, SwipeHidesTheControllerAndLocksInputUntilItEnds) {
    InMachine();
    Press(kOpen);
    MoveTo(kOpen + Vector2(100, 0));
    EXPECT_TRUE(cm->swiping);
    EXPECT_FALSE(ui->inputEnabled);
    EXPECT_FALSE(ui->controller->blocksRaycasts);
    Run(0.2);
    EXPECT_FLOAT_EQ(ui->controller->alpha(), 0);
    Release(kOpen + Vector2(100, 0));
    EXPECT_FALSE(cm->swiping);
    EXPECT_TRUE(ui->inputEnabled);
    EXPECT_TRUE(cm->machineControl->released);
    Run(0.2);
    EXPECT_FLOAT_EQ(ui->controller->alpha(), 1);
    EXPECT_TRUE(ui->controller->blocksRaycasts);
}

TEST_F(SwipeTest, ASwipeEndingDuringAGrabKeepsInputLocked) {
    InMachine();
    cm->grabInProgress = true;
    Swipe(kOpen, {100, 0});
    EXPECT_FALSE(cm->swiping);
    EXPECT_FALSE(ui->inputEnabled);
}

TEST_F(SwipeTest, ASwipeBegunWithTheControllerHiddenDoesNotShowIt) {
    InMachine();
    cm->controllerHidden = true;
    ui->controller->SetAlpha(0);
    Swipe(kOpen, {100, 0});
    EXPECT_FALSE(cm->machineControl->controllerWasHidden);  // used up by the end
    Run(0.3);
    EXPECT_FLOAT_EQ(ui->controller->alpha(), 0);
}

TEST_F(SwipeTest, ACancelledTouchLeavesTheSwipeUntilTheNextTouchEnds) {
    InMachine();
    Press(kOpen);
    MoveTo(kOpen + Vector2(100, 0));
    Touch(TouchPhase::Canceled, kOpen + Vector2(100, 0));
    EXPECT_TRUE(SwipeReciever::armed);
    EXPECT_TRUE(SwipeReciever::swipeBegun);
    EXPECT_TRUE(cm->swiping);
    EXPECT_FALSE(ui->inputEnabled);
    Frame();
    EXPECT_TRUE(cm->swiping);
    // A tap somewhere else ends the old swipe.
    Press(kOpen + Vector2(-200, 0));
    Release(kOpen + Vector2(-200, 0));
    EXPECT_FALSE(SwipeReciever::swipeBegun);
    EXPECT_FALSE(cm->swiping);
    EXPECT_TRUE(ui->inputEnabled);
}

TEST_F(SwipeTest, TheTurnSettlesOnlyHalfASecondAfterTheRelease) {
    InMachine();
    Press(kOpen);
    MoveTo(kOpen + Vector2(36, 0));  // 5 degrees
    Run(1.0);                        // finger still down: arrived, but keeps easing
    EXPECT_LT(AngleGap(PivotYaw(), 5), 0.1f);
    EXPECT_TRUE(cm->pivotTurning);
    Release(kOpen + Vector2(36, 0));
    Run(0.4);
    EXPECT_TRUE(cm->pivotTurning);
    Run(0.15);
    EXPECT_FALSE(cm->pivotTurning);
}

TEST_F(SwipeTest, TheCloseUpViewTurnsItsRootWithoutLimit) {
    InMachine();
    cm->ToggleCloseView(1);
    Transform& root = *machine->clawCamRootT;
    Swipe(kOpen, {720, 300});
    EXPECT_FLOAT_EQ(cm->closeUpAngles.y, -70);
    EXPECT_EQ(cm->cameraAngles, Vector2::Zero());  // the main view's angles are left alone
    EXPECT_TRUE(cm->closeUpTurning);
    Swipe(kOpen, {720, 0});
    Swipe(kOpen, {720, 0});
    EXPECT_FLOAT_EQ(cm->closeUpAngles.y, -210);
    Run(2.0);
    EXPECT_FALSE(cm->closeUpTurning);
    EXPECT_LT(AngleGap(root.localEulerAngles().y, -210), 1);
    EXPECT_LT(Quaternion::Angle(machine->clawCamT->localRotation(), Quaternion::Euler(90, 0, 0)), 0.01f);
}

TEST_F(SwipeTest, OneScreenWidthTurnsTheLobbyModelMinusSixtyDegrees) {
    InLobby();
    Swipe(kOpen, {720, 500});
    EXPECT_FLOAT_EQ(cm->cameraAngles.y, -60);
    EXPECT_FLOAT_EQ(cm->cameraAngles.x, 0);
    EXPECT_TRUE(cm->lobbyTurning);
    EXPECT_TRUE(ui->inputEnabled);
    Run(2.0);
    EXPECT_FALSE(cm->lobbyTurning);
    EXPECT_LT(AngleGap(machine->rootT->localEulerAngles().y, -60), 1);
    // Unlimited: seven more swipes go all the way round.
    for (int i = 0; i < 7; ++i) Swipe(kOpen, {-720, 0});
    EXPECT_FLOAT_EQ(cm->cameraAngles.y, 360);
}

// Turning back to yaw 0 from below approaches 360, not 0: the arrival test must see it
// within a degree as soon as it is, not only once the rest rounds away.
TEST_F(SwipeTest, TurnsBackToZeroSettle) {
    InMachine();
    cm->cameraAngles = {0, -20};
    pivot->SetLocalEulerAngles({0, -20, 0});
    Swipe(kOpen, {144, 0});
    EXPECT_FLOAT_EQ(cm->cameraAngles.y, 0);
    Run(0.7);
    EXPECT_LT(AngleGap(PivotYaw(), 0), 1);
    EXPECT_FALSE(cm->pivotTurning);

    InLobby();
    cm->cameraAngles = {0, 60};
    machine->rootT->SetLocalEulerAngles({0, -20, 0});
    Swipe(kOpen, {720, 0});
    EXPECT_FLOAT_EQ(cm->cameraAngles.y, 0);
    Run(0.6);
    EXPECT_LT(AngleGap(machine->rootT->localEulerAngles().y, 0), 1);
    EXPECT_FALSE(cm->lobbyTurning);
}

TEST_F(SwipeTest, TheSwipeStateCarriesOverAModeChange) {
    InMachine();
    Press(kOpen);
    MoveTo(kOpen + Vector2(100, 0));
    EXPECT_TRUE(cm->swiping);
    cm->SetControlMode(Mode::Lobby);
    Release(kOpen + Vector2(100, 0));
    // The lobby control ended it; the machine control never heard the end.
    EXPECT_FALSE(cm->swiping);
    EXPECT_TRUE(ui->inputEnabled);
    EXPECT_FALSE(cm->machineControl->released);
}

TEST_F(SwipeTest, NoSwipesWithoutASwipeControl) {
    for (Mode mode : {Mode::PrizeView, Mode::CustomizeView, Mode::Off}) {
        cm->SetControlMode(mode);
        Swipe(kOpen, {300, 300});
        EXPECT_FALSE(cm->swiping);
        EXPECT_FALSE(SwipeReciever::swipeBegun);
        EXPECT_EQ(cm->cameraAngles, Vector2::Zero());
        EXPECT_TRUE(ui->inputEnabled);
    }
}

TEST_F(SwipeTest, TheStickMovesTheClawEachFixedStep) {
    InMachine();
    const Vector3 start = machine->clawBoxT->position();
    // Held at the right edge of the background: full right.
    Press(StickPoint(0.5f, 0.5f));
    MoveTo(StickPoint(0.999f, 0.5f));
    Run(0.5);
    EXPECT_GT(machine->clawBoxT->position().x, start.x + 0.1f);
    Release(StickPoint(0.999f, 0.5f));
    const Vector3 stopped = machine->clawBoxT->position();
    Run(0.5);
    EXPECT_EQ(machine->clawBoxT->position(), stopped);
    // Without the machine control the stick moves nothing.
    cm->machineControlEnabled = false;
    Press(StickPoint(0.5f, 0.5f));
    MoveTo(StickPoint(0.999f, 0.5f));
    Run(0.5);
    EXPECT_EQ(machine->clawBoxT->position(), stopped);
    Release(StickPoint(0.999f, 0.5f));
}

}  // namespace
}  // namespace Nabtopia::Game::Testing
