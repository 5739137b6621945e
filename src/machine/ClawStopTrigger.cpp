/*
 * Caps the current machine's clawSpeed on a touch, then sets its clawStopped flag through a
 * delayed call to StopClaw if the tag calls for it.
 */
#include "machine/ClawStopTrigger.h"

#include "core/GameManager.h"
#include "machine/ClawMachine.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"

namespace Nabtopia::Game {

using namespace Platform;

void ClawStopTrigger::Describe(Fields<ClawStopTrigger>& f) {
    f.Field("mode", &ClawStopTrigger::mode).Field("stopDelay", &ClawStopTrigger::stopDelay);
    // InvokeAfter asks for this method by name, so the string must match the one used in
    // OnTriggerEnter.
    f.Method("StopClaw", &ClawStopTrigger::StopClaw);
}

void ClawStopTrigger::OnTriggerEnter(Collider& other) {
    GameManager* gm = GameManager::Instance();
    ClawMachine* m = gm ? gm->currentMachine.get() : nullptr;
    if (!m) return;
    const int id = gm->user.currMachineId;
    // The cap can lower the speed but not raise it: on machine 0, 0.5 becomes 0.32 and 0.2 stays.
    if (id >= 0 && id < static_cast<int>(speedCaps.size()) && m->clawSpeed > speedCaps[static_cast<size_t>(id)])
        m->clawSpeed = speedCaps[static_cast<size_t>(id)];
    const GameObject& o = other.gameObject();
    if (mode == StopTriggerMode::QuickWall) {
        if (o.CompareTag("PrizeBody")) InvokeAfter("StopClaw", stopDelay);
        else if (o.CompareTag("BasketWall")) InvokeAfter("StopClaw", 0.05f);
    } else if (mode == StopTriggerMode::UniformDelay) {
        if (o.CompareTag("PrizeBody") || o.CompareTag("BasketWall")) InvokeAfter("StopClaw", stopDelay);
    }
}

// Drops a pending stop, which would otherwise set clawStopped after the trigger was disabled.
void ClawStopTrigger::OnDisable() { CancelInvoke(); }

void ClawStopTrigger::StopClaw() {
    GameManager* gm = GameManager::Instance();
    ClawMachine* m = gm ? gm->currentMachine.get() : nullptr;
    if (m && !m->clawStopped) m->clawStopped = true;
}

}  // namespace Nabtopia::Game
