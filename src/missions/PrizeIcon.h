#pragma once
// A prize's icon in one of its four treatments: 0 the plain icon, 1 the HUD's, 2 the
// shop list's, 3 locked. The machine's table may carry the pictures; where it does not,
// the icons rendered from the prize models are used (sprites/icons/M<machine>/).

#include "platform/ui/Sprite.h"

namespace Nabtopia::Game {

class ClawMachine;

// Null for a prize the machine does not have or a picture that does not exist.
Platform::SpritePtr PrizeIconSprite(const ClawMachine& machine, int prize, int treatment);

}  // namespace Nabtopia::Game
