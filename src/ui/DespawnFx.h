#pragma once
// Returns a pooled world effect to its pool: hides its object `delay` seconds after
// each time it is shown.

#include "platform/Component.h"

namespace Nabtopia::Game {

class DespawnFx : public Platform::Component {
    NAB_COMPONENT(DespawnFx)
public:
    static void Describe(Platform::Fields<DespawnFx>& f);

    void OnEnable() override;
    void Despawn();

    float delay = 1.0f;  // seconds the effect shows
};

}  // namespace Nabtopia::Game
