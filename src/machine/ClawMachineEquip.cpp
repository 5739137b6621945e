// Equipping a claw, a claw box or a cabinet colour.

#include "core/GameManager.h"
#include "core/SaveMachineData.h"
#include "machine/Claw.h"
#include "machine/ClawMachine.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"

namespace Nabtopia::Game {

using namespace Platform;

// Puts the old claw away, then hands over to AttachClaw. A number out of range, or the claw
// already attached, changes nothing, not even the save.
void ClawMachine::ChangeClaw(int n) {
    if (n == attachedClawId || n < 0 || n >= static_cast<int>(claws.size())) return;
    if (SaveMachineData* data = SaveData()) data->currentClaw = n;
    const int old = machineInfo.currentClawid;
    GameManager* gm = GameManager::Instance();
    const int screen = gm ? gm->gameScreen : 0;
    if (old >= 0 && old < static_cast<int>(claws.size())) {
        Claws& entry = claws[static_cast<size_t>(old)];
        if (Claw* claw = entry.claw.get()) {
            // Kinematic first, so that physics does not move the body while it is placed and its
            // joint is let go.
            if (claw->clawBody) claw->clawBody->isKinematic = true;
            if (entry.clawT) entry.clawT->SetLocalPosition(Vector3::Zero());
            if (claw->clawJoint) claw->clawJoint->connectedBody = nullptr;
            claw->gameObject().SetActive(false);
        }
        if (screen == 0 && entry.dummy) entry.dummy->gameObject().SetActive(false);
    }
    // On screen 2 the claw goes back to the centre: the box is zeroed in x and the mover in z, so
    // a box at (0.4, 2, 0.1) goes to (0, 2, 0.1). The flags belonged to the old position.
    if (screen == 2) {
        clawOverBasket = false;
        stopXMin = stopXMax = stopZMin = stopZMax = false;
        if (clawBoxT) {
            const Vector3 p = clawBoxT->position();
            clawBoxT->SetPosition({0, p.y, p.z});
        }
        if (clawMoverT) {
            const Vector3 p = clawMoverT->position();
            clawMoverT->SetPosition({p.x, p.y, 0});
        }
    }
    AttachClaw(n);
}

void ClawMachine::ChangeClawBox(int n) {
    if (n < 0 || n >= static_cast<int>(clawBoxes.size())) return;
    const int old = machineInfo.currentClawBoxId;
    if (old >= 0 && old < static_cast<int>(clawBoxes.size()))
        if (GameObject* box = clawBoxes[static_cast<size_t>(old)].clawBoxGo.get()) {
            // The parent changes first, so the zero below means the pool's origin.
            if (propsPoolT) box->transform().SetParent(propsPoolT.get());
            box->transform().SetLocalPosition(Vector3::Zero());
            box->SetActive(false);
        }
    SetClawBox(n);
}

// Does not hide an earlier box; ChangeClawBox does that before it calls here. The number is
// recorded and saved even when the entry has no object.
void ClawMachine::SetClawBox(int n) {
    if (n < 0 || n >= static_cast<int>(clawBoxes.size())) return;
    GameObject* box = clawBoxes[static_cast<size_t>(n)].clawBoxGo.get();
    if (box) {
        box->SetActive(true);
        if (clawBoxT) {
            box->transform().SetPosition(clawBoxT->position());
            box->transform().SetParent(clawBoxT.get());
        }
    }
    machineInfo.currentClawBoxId = n;
    if (SaveMachineData* data = SaveData()) data->currentClawBox = n;
}

// A number out of range leaves the texture, machineInfo and the save as they were.
void ClawMachine::SetColor(int n) {
    if (n < 0 || n >= static_cast<int>(colors.size())) return;
    if (bodyMaterial) bodyMaterial->SetMainTexture(colors[static_cast<size_t>(n)].color);
    machineInfo.currentColorId = n;
    if (SaveMachineData* data = SaveData()) data->currentColor = n;
}

}  // namespace Nabtopia::Game
