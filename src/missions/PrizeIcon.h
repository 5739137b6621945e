#pragma once
// A prize's icon in one of its four treatments, from the machine's table: 0 the book's,
// 1 the mission display's, 2 the shop list's when bought, 3 locked.

#include "platform/ui/Sprite.h"

namespace Nabtopia::Game {

class ClawMachine;

// Null for a prize the machine does not have or a picture that does not exist.
Platform::SpritePtr PrizeIconSprite(const ClawMachine& machine, int prize, int treatment);

}  // namespace Nabtopia::Game
