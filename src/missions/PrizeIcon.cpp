/*
 * Looks up one picture in a machine's prize table and wraps it in a new sprite; an index out of
 * range or an absent picture gives null.
 */
#include "missions/PrizeIcon.h"

#include "machine/ClawMachine.h"

namespace Nabtopia::Game {

using namespace Platform;

SpritePtr PrizeIconSprite(const ClawMachine& machine, int prize, int treatment) {
    if (prize < 0 || prize >= static_cast<int>(machine.prizes.size())) return nullptr;
    const Prize& p = machine.prizes[static_cast<size_t>(prize)];
    if (treatment >= 0 && treatment < static_cast<int>(p.Icon.size()) && p.Icon[static_cast<size_t>(treatment)])
        return Sprite::Create(p.Icon[static_cast<size_t>(treatment)]);
    return nullptr;
}

}  // namespace Nabtopia::Game
