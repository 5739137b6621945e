#pragma once
// A prize's knock when it hits another prize or the cabinet; all prizes share one
// short mute so that knocks do not pile up.

#include "platform/Component.h"

namespace Nabtopia::Game {

class PrizeCollisionSound : public Platform::Component {
    NAB_COMPONENT(PrizeCollisionSound)
public:
    static void Describe(Platform::Fields<PrizeCollisionSound>& f);
    void OnCollisionEnter(const Platform::Collision& collision) override;
    // The mute is shared: a prize that goes away before its unmute comes lifts it at once.
    void OnDestroy() override;
    void Unmute();
};

}  // namespace Nabtopia::Game
