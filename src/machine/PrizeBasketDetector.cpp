/*
 * Turns trigger contacts into two flags on the current machine: clawOverBasket follows the claw in
 * and out, while prizeInBasket is set on entry and stays set when the prize leaves, since the exit
 * handles the claw alone.
 */
#include "machine/PrizeBasketDetector.h"

#include "core/GameManager.h"
#include "machine/ClawMachine.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"

namespace Nabtopia::Game {

using namespace Platform;

void PrizeBasketDetector::OnTriggerEnter(Collider& other) {
    ClawMachine* m = GameManager::CurrentMachine();
    if (!m) return;
    const GameObject& o = other.gameObject();
    if (o.CompareTag("PrizeCore") || o.CompareTag("GiftBox")) m->prizeInBasket = true;
    else if (o.CompareTag("Claw")) m->clawOverBasket = true;
}

void PrizeBasketDetector::OnTriggerExit(Collider& other) {
    ClawMachine* m = GameManager::CurrentMachine();
    if (m && other.gameObject().CompareTag("Claw")) m->clawOverBasket = false;
}

}  // namespace Nabtopia::Game
