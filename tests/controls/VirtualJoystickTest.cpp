// The on-screen stick through simulated touches: the mapping of the background to the
// input vector and the handle, the held state with its sound, the release, presses
// during an interface lock, and the fallback to the input axes.

#include "ControlsScene.h"

namespace Nabtopia::Game::Testing {
namespace {

class VirtualJoystickTest : public ControlsScene {
protected:
    // Presses at the centre and drags to a point given in shares of the background.
    void HoldAt(float u, float v) {
        Press(StickPoint(0.5f, 0.5f));
        MoveTo(StickPoint(u, v));
    }
    Vector2 HandleAt() const { return handle->rectTransform().anchoredPosition; }
};

TEST_F(VirtualJoystickTest, TheBackgroundMapsToAVectorOfLengthAtMostOne) {
    const float d = std::sqrt(0.5f);
    struct Case {
        float u, v;  // shares of the background from its lower-left corner
        Vector3 expected;
    };
    for (Case c : {Case{0.5f, 0.5f, {0, 0, 0}}, Case{1, 0.5f, {1, 0, 0}}, Case{0, 0.5f, {-1, 0, 0}},
                   Case{0.5f, 1, {0, 0, 1}}, Case{0.5f, 0, {0, 0, -1}}, Case{0.75f, 0.5f, {0.5f, 0, 0}},
                   Case{0, 1, {-d, 0, d}}, Case{1, 0, {d, 0, -d}}, Case{1, 1, {d, 0, d}}}) {
        HoldAt(c.u, c.v);
        const Vector3 v = joystick->inputVector;
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.u << ", " << c.v;
        EXPECT_EQ(v.y, 0);
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f) << c.u << ", " << c.v;
        EXPECT_LE(v.Magnitude(), 1.0f + 1e-5f);
        // The handle travels 0.3 of the background's size from its anchor.
        EXPECT_NEAR(HandleAt().x, c.expected.x * kStickSize * 0.3f, 1e-2f);
        EXPECT_NEAR(HandleAt().y, c.expected.z * kStickSize * 0.3f, 1e-2f);
        Release(StickPoint(c.u, c.v));
    }
}

TEST_F(VirtualJoystickTest, DraggingPastTheEdgeStaysAtLengthOne) {
    HoldAt(2.0f, 0.5f);
    EXPECT_NEAR(joystick->inputVector.x, 1, 1e-5f);
    Release(StickPoint(2.0f, 0.5f));
    HoldAt(-1.0f, 3.0f);
    EXPECT_NEAR(joystick->inputVector.Magnitude(), 1, 1e-5f);
    EXPECT_LT(joystick->inputVector.x, 0);
    EXPECT_GT(joystick->inputVector.z, 0);
}

TEST_F(VirtualJoystickTest, HoldingLocksTheInterfaceAndLoopsTheGantrySound) {
    HoldAt(0.9f, 0.2f);
    EXPECT_TRUE(cm->IsJoystickActive());
    EXPECT_FALSE(ui->inputEnabled);
    EXPECT_EQ(ui->mainMenuButtonsState, 0);
    EXPECT_TRUE(sound->loopPlaying);
    EXPECT_EQ(LoopClip(), "clip18");

    Release(StickPoint(0.9f, 0.2f));
    EXPECT_FALSE(cm->IsJoystickActive());
    EXPECT_TRUE(ui->inputEnabled);
    EXPECT_EQ(ui->mainMenuButtonsState, 1);
    EXPECT_FALSE(sound->loopPlaying);
    EXPECT_EQ(joystick->inputVector, Vector3::Zero());
    EXPECT_EQ(HandleAt(), Vector2::Zero());
    // The claw holds its turn.
    EXPECT_TRUE(claw->IsInvoking("UnlockRootRotation"));
}

TEST_F(VirtualJoystickTest, APressDuringAnInterfaceLockIsIgnoredWhole) {
    ui->inputEnabled = false;  // a grab is running
    HoldAt(0.1f, 0.9f);
    EXPECT_TRUE(joystick->pressIgnored);
    EXPECT_FALSE(cm->IsJoystickActive());
    EXPECT_EQ(joystick->inputVector, Vector3::Zero());
    EXPECT_EQ(HandleAt(), Vector2::Zero());
    EXPECT_FALSE(sound->loopPlaying);
    Release(StickPoint(0.1f, 0.9f));
    EXPECT_FALSE(joystick->pressIgnored);
    EXPECT_FALSE(claw->IsInvoking("UnlockRootRotation"));
    EXPECT_FALSE(ui->inputEnabled);  // the lock is the grab's to lift
    // The next press, once input is back, works.
    ui->inputEnabled = true;
    HoldAt(0.1f, 0.5f);
    EXPECT_TRUE(cm->IsJoystickActive());
    EXPECT_LT(joystick->inputVector.x, -0.5f);
    Release(StickPoint(0.1f, 0.5f));
}

// Disabled or hidden while a finger holds it (a popup takes over, the machine is left):
// the stick lets go as the lifted finger would, and its later release changes nothing.
TEST_F(VirtualJoystickTest, DisablingWhileHeldReleasesTheStick) {
    for (bool deactivate : {false, true}) {
        SCOPED_TRACE(deactivate ? "object deactivated" : "component disabled");
        HoldAt(0.9f, 0.9f);
        ASSERT_TRUE(cm->IsJoystickActive());
        if (deactivate)
            joystick->gameObject().SetActive(false);
        else
            joystick->SetEnabled(false);
        EXPECT_EQ(joystick->inputVector, Vector3::Zero());
        EXPECT_FALSE(cm->IsJoystickActive());
        EXPECT_TRUE(ui->inputEnabled);
        EXPECT_FALSE(sound->loopPlaying);
        EXPECT_EQ(HandleAt(), Vector2::Zero());
        if (deactivate)
            joystick->gameObject().SetActive(true);
        else
            joystick->SetEnabled(true);
        Release(StickPoint(0.9f, 0.9f));
        EXPECT_TRUE(ui->inputEnabled);
    }
}

// A press ignored during a lock whose release never came (the stick was hidden, the
// finger lifted elsewhere) does not swallow the next press.
TEST_F(VirtualJoystickTest, ALostReleaseDoesNotLeaveTheNextPressIgnored) {
    ui->inputEnabled = false;
    Press(StickPoint(0.5f, 0.5f));
    ASSERT_TRUE(joystick->pressIgnored);
    joystick->SetEnabled(false);
    joystick->SetEnabled(true);
    EXPECT_FALSE(joystick->pressIgnored);
    ui->inputEnabled = true;
    HoldAt(0.1f, 0.5f);
    EXPECT_TRUE(cm->IsJoystickActive());
    EXPECT_LT(joystick->inputVector.x, -0.5f);
}

TEST_F(VirtualJoystickTest, ReleaseStopsTheCarriageOnlyInTheCloseUpView) {
    for (int view : {0, 1}) {
        gm->viewMode = view;
        machine->moveSpeed = 0.4f;
        HoldAt(0.8f, 0.8f);
        Release(StickPoint(0.8f, 0.8f));
        EXPECT_FLOAT_EQ(machine->moveSpeed, view == 1 ? 0.0f : 0.4f) << "view " << view;
    }
}

TEST_F(VirtualJoystickTest, ARunningLoopIsKeptAndStoppedOnRelease) {
    sound->PlayLoopSfx(33);  // the hold button's loop
    HoldAt(0.2f, 0.2f);
    EXPECT_EQ(LoopClip(), "clip33");
    EXPECT_TRUE(sound->loopPlaying);
    Release(StickPoint(0.2f, 0.2f));
    EXPECT_FALSE(sound->loopPlaying);
}

TEST_F(VirtualJoystickTest, ACentredStickReadsTheInputAxes) {
    input().SetAxis("Horizontal", -0.5f);
    input().SetAxis("Vertical", 0.25f);
    Frame();
    HoldAt(0.5f, 0.5f);
    EXPECT_EQ(joystick->inputVector, Vector3::Zero());
    EXPECT_FLOAT_EQ(joystick->GetHorizontal(), -0.5f);
    EXPECT_FLOAT_EQ(joystick->GetVertical(), 0.25f);
    // Off centre on one axis only: that axis is the stick's, the other the input's.
    MoveTo(StickPoint(0.75f, 0.5f));
    EXPECT_FLOAT_EQ(joystick->GetHorizontal(), 0.5f);
    EXPECT_FLOAT_EQ(joystick->GetVertical(), 0.25f);
    Release(StickPoint(0.75f, 0.5f));
}

}  // namespace
}  // namespace Nabtopia::Game::Testing
