/*
 * Turns swipes into a yaw target held by the ControlManager and eases the current machine's root
 * toward it. OnSwipeMove writes the target and raises lobbyTurning; FixedUpdate turns the root and
 * lowers the flag, so the spin runs on after the finger lifts.
 */
#include "controls/LobbyControl.h"

#include <cmath>

#include "controls/ControlManager.h"
#include "core/GameManager.h"
#include "machine/ClawMachine.h"
#include "platform/Time.h"
#include "platform/render/Screen.h"

namespace Nabtopia::Game {

using namespace Platform;

void LobbyControl::OnSwipeBegin() {
    ControlManager::AllowInterfaceInput(false);
    if (ControlManager* cm = ControlManager::Instance()) cm->swiping = true;
}

void LobbyControl::OnSwipeMove(Vector2 delta) {
    ControlManager* cm = ControlManager::Instance();
    if (!cm) return;
    cm->lobbyTurning = true;
    // Moving 108 pixels on a 1080 pixel wide screen gives 0.1, which is a yaw change of -15
    // degrees; the clamp caps one event at 60.
    const float sx = Mathf::Clamp(delta.x / static_cast<float>(Screen::width()), -0.4f, 0.4f);
    cm->cameraAngles.y += sx * -5.0f * 30.0f;
    cm->lobbyTarget = Quaternion::Euler(0.0f, cm->cameraAngles.y, 0.0f);
}

void LobbyControl::OnSwipeEnd() {
    ControlManager::AllowInterfaceInput(true);
    if (ControlManager* cm = ControlManager::Instance()) cm->swiping = false;
}

void LobbyControl::FixedUpdate() {
    ControlManager* cm = ControlManager::Instance();
    GameManager* gm = GameManager::Instance();
    if (!cm || !gm || !cm->lobbyTurning) return;
    ClawMachine* machine = gm->currentMachine.get();
    if (!machine || !machine->rootT) return;
    Transform& root = *machine->rootT;
    root.SetLocalRotation(Quaternion::Slerp(root.localRotation(), cm->lobbyTarget, Time::fixedDeltaTime() * 8.0f));
    const float yaw = root.localRotation().EulerAngles().y;
    // DeltaAngle takes the short way round, so 359.5 against 0.2 is 0.7 apart and ends the turn.
    if (std::fabs(Mathf::DeltaAngle(yaw, cm->lobbyTarget.EulerAngles().y)) < 1.0f) cm->lobbyTurning = false;
}

}  // namespace Nabtopia::Game
