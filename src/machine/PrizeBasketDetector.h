#pragma once
// The trigger around the basket: is the claw over it, did something come into it.

#include "platform/Component.h"

namespace Nabtopia::Game {

class PrizeBasketDetector : public Platform::Component {
    NAB_COMPONENT(PrizeBasketDetector)
public:
    static void Describe(Platform::Fields<PrizeBasketDetector>& f) {}
    void OnTriggerEnter(Platform::Collider& other) override;
    void OnTriggerExit(Platform::Collider& other) override;
};

}  // namespace Nabtopia::Game
