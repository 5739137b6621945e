#pragma once
// Lobby (control mode 0): swipes spin the current machine's model; the spin eases
// toward its target each fixed step.

#include "controls/SwipeReciever.h"

namespace Nabtopia::Game {

class LobbyControl : public SwipeReciever {
    NAB_COMPONENT(LobbyControl)
public:
    void OnSwipeEnd() override;
    void OnSwipeBegin() override;
    void OnSwipeMove(Platform::Vector2 delta) override;
    void FixedUpdate() override;
};

}  // namespace Nabtopia::Game
