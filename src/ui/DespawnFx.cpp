#include "ui/DespawnFx.h"

#include "platform/GameObject.h"

namespace Nabtopia::Game {

void DespawnFx::Describe(Platform::Fields<DespawnFx>& f) {
    f.Field("delay", &DespawnFx::delay).Method("Despawn", &DespawnFx::Despawn);
}

void DespawnFx::OnEnable() {
    // A hide left over from an earlier showing would cut this one short.
    CancelInvoke("Despawn");
    Invoke("Despawn", delay);
}

void DespawnFx::Despawn() { gameObject().SetActive(false); }

}  // namespace Nabtopia::Game
