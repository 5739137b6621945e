/*
 * Keeps a list of the holdable colliders inside the sensor and sets the parent claw's isHolding
 * from it, so one prize leaving does not end the hold while another remains.
 */
#include "machine/GrabPrizeCensor.h"

#include <algorithm>

#include "machine/Claw.h"
#include "platform/GameObject.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {
bool Holdable(const Collider& c) { return c.gameObject().CompareTag("PrizeCore") || c.gameObject().CompareTag("GiftBox"); }
}  // namespace

void GrabPrizeCensor::Awake() {
    if (GameObject* parent = gameObject().parent()) claw = parent->GetComponent<Claw>();
    gameObject().SetActive(false);
}

void GrabPrizeCensor::OnTriggerEnter(Collider& other) {
    if (!Holdable(other)) return;
    if (std::any_of(inside.begin(), inside.end(), [&](const Ref<Collider>& c) { return c.get() == &other; })) return;
    inside.emplace_back(&other);
    if (claw) claw->isHolding = true;
}

void GrabPrizeCensor::OnTriggerExit(Collider& other) {
    if (!Holdable(other)) return;
    // References whose object is gone are dropped too; left in, they would keep isHolding true.
    std::erase_if(inside, [&](const Ref<Collider>& c) { return c.get() == &other || !c; });
    if (inside.empty() && claw) claw->isHolding = false;
}

// Empties the list but leaves isHolding unchanged.
void GrabPrizeCensor::OnDisable() { inside.clear(); }

}  // namespace Nabtopia::Game
