#pragma once
// The grab sensor inside the claw: the claw holds something while a prize core or the
// gift box is inside it.

#include <vector>

#include "platform/Component.h"
#include "platform/physics/Collider.h"

namespace Nabtopia::Game {

class Claw;

class GrabPrizeCensor : public Platform::Component {
    NAB_COMPONENT(GrabPrizeCensor)
public:
    static void Describe(Platform::Fields<GrabPrizeCensor>& f) {}

    void Awake() override;
    void OnTriggerEnter(Platform::Collider& other) override;
    void OnTriggerExit(Platform::Collider& other) override;
    void OnDisable() override;

    Platform::Ref<Claw> claw;
    std::vector<Platform::Ref<Platform::Collider>> inside;
};

}  // namespace Nabtopia::Game
