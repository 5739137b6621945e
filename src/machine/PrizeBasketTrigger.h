#pragma once
// The trigger inside the basket: a prize that falls in is won, a gift box is opened.

#include "platform/Component.h"

namespace Nabtopia::Game {

class PrizeBasketTrigger : public Platform::Component {
    NAB_COMPONENT(PrizeBasketTrigger)
public:
    static void Describe(Platform::Fields<PrizeBasketTrigger>& f) {}
    void OnTriggerEnter(Platform::Collider& other) override;
};

}  // namespace Nabtopia::Game
