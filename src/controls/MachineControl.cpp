/*
 * Steers the machine view from swipes and the joystick. OnSwipeMove writes target rotations and
 * turning flags on the shared ControlManager; LateUpdate then eases the camera pivot and
 * FixedUpdate the close-up root, each clearing its own flag on arrival. FixedUpdate also passes
 * the joystick's vector to the claw.
 */
#include "controls/MachineControl.h"

#include <cmath>

#include "controls/ControlManager.h"
#include "core/GameManager.h"
#include "machine/ClawMachine.h"
#include "platform/Time.h"
#include "platform/render/Screen.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {

// Turning stops once the yaw is this close to the target's (either way round 0).
bool YawArrived(const Quaternion& rotation, const Quaternion& target) {
    return std::fabs(Mathf::DeltaAngle(rotation.EulerAngles().y, target.EulerAngles().y)) < 1.0f;
}

}  // namespace

void MachineControl::Describe(Fields<MachineControl>& f) {
    f.Field("released", &MachineControl::released)
        .Field("settleTimer", &MachineControl::settleTimer)
        .Field("controllerWasHidden", &MachineControl::controllerWasHidden);
}

void MachineControl::OnSwipeBegin() {
    ControlManager* cm = ControlManager::Instance();
    if (!cm) return;
    ControlManager::AllowInterfaceInput(false);
    if (cm->controllerHidden) {
        // Remembered so that OnSwipeEnd does not fade in a controller that this swipe never faded
        // out.
        controllerWasHidden = true;
    } else if (UiManager* ui = UiManager::Instance()) {
        ui->FadeController(0);
    }
    cm->swiping = true;
    released = false;
}

void MachineControl::OnSwipeMove(Vector2 delta) {
    ControlManager* cm = ControlManager::Instance();
    GameManager* gm = GameManager::Instance();
    if (!cm || !gm || cm->rotationLocked) return;
    // Both axes are fractions of the screen, so a swipe feels the same at every resolution. A
    // tenth of the width turns the pivot by 10 degrees, or the close-up by -17.5, and the clamp
    // limits one event to 40 or 70.
    const float sx = Mathf::Clamp(delta.x / static_cast<float>(Screen::width()), -0.4f, 0.4f);
    if (gm->viewMode == 0) {
        cm->pivotTurning = true;
        const float sy = Mathf::Clamp(delta.y / static_cast<float>(Screen::height()), -0.4f, 0.4f);
        float yaw = cm->cameraAngles.y + sx * 5.0f * 20.0f;
        float pitch = cm->cameraAngles.x + sy * -5.0f * 20.0f;
        pitch = ClampAngle(pitch, cm->pitchLimits[0], cm->pitchLimits[1]);
        yaw = ClampAngle(yaw, -95.0f, 95.0f);
        // The clamped angles are stored, not the raw sums, so a swipe back from a limit takes
        // effect at once.
        cm->cameraAngles = {pitch, yaw};
        cm->pivotTarget = Quaternion::Euler(pitch, yaw, 0.0f);
    } else if (gm->viewMode == 1) {
        cm->closeUpTurning = true;
        cm->closeUpAngles.y += sx * -5.0f * 35.0f;
        cm->closeUpTarget = Quaternion::Euler(0.0f, cm->closeUpAngles.y, 0.0f);
    }
}

void MachineControl::OnSwipeEnd() {
    ControlManager* cm = ControlManager::Instance();
    if (!cm) return;
    // While a grab runs the lock must outlast the swipe; unlocking here would open the buttons in
    // the middle of it.
    if (!cm->grabInProgress) ControlManager::AllowInterfaceInput(true);
    if (controllerWasHidden) {
        controllerWasHidden = false;
    } else if (UiManager* ui = UiManager::Instance()) {
        ui->FadeController(1);
    }
    cm->swiping = false;
    released = true;
    settleTimer = 0.0f;
}

// With limits of -95 and 95, 400 wraps to 40 and passes, while 300 is not wrapped and becomes 95.
float MachineControl::ClampAngle(float a, float min, float max) {
    if (a < -360.0f) a += 360.0f;
    if (a > 360.0f) a -= 360.0f;
    return Mathf::Clamp(a, min, max);
}

void MachineControl::LateUpdate() {
    ControlManager* cm = ControlManager::Instance();
    if (!cm || !cm->pivotTurning || !cm->cameraPivot) return;
    const float dt = Time::deltaTime();
    Transform& pivot = *cm->cameraPivot;
    // The step is a share of the remaining angle, about 13 percent at 60 frames a second, so the
    // turn slows down near the target and needs YawArrived to end it.
    pivot.SetLocalRotation(Quaternion::Slerp(pivot.localRotation(), cm->pivotTarget, dt * 8.0f));
    // While the finger is down the easing keeps going; after the release it gets half a
    // second before it may settle.
    if (released) {
        settleTimer += dt;
        if (settleTimer >= 0.5f && YawArrived(pivot.localRotation(), cm->pivotTarget)) cm->pivotTurning = false;
    }
}

void MachineControl::FixedUpdate() {
    ControlManager* cm = ControlManager::Instance();
    GameManager* gm = GameManager::Instance();
    if (!cm || !gm) return;
    ClawMachine* machine = gm->currentMachine.get();
    if (cm->machineControlEnabled && machine) {
        const Vector3 move = cm->GetMoveInput();
        if (move != Vector3::Zero()) machine->MoveClaw(move.x, move.y, move.z);
    }
    if (cm->closeUpTurning && machine && machine->clawCamRootT) {
        Transform& root = *machine->clawCamRootT;
        root.SetLocalRotation(Quaternion::Slerp(root.localRotation(), cm->closeUpTarget, Time::fixedDeltaTime() * 8.0f));
        // Only the root takes the swipe's yaw; the camera below it is set back to a 90 degree
        // pitch on each step of the turn.
        if (machine->clawCamT) machine->clawCamT->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
        if (YawArrived(root.localRotation(), cm->closeUpTarget)) cm->closeUpTurning = false;
    }
}

}  // namespace Nabtopia::Game
