#include "missions/PrizeIcon.h"

#include <string>

#include "machine/ClawMachine.h"
#include "platform/Engine.h"

namespace Nabtopia::Game {

using namespace Platform;

SpritePtr PrizeIconSprite(const ClawMachine& machine, int prize, int treatment) {
    if (prize < 0 || prize >= static_cast<int>(machine.prizes.size())) return nullptr;
    const Prize& p = machine.prizes[static_cast<size_t>(prize)];
    if (treatment >= 0 && treatment < static_cast<int>(p.Icon.size()) && p.Icon[static_cast<size_t>(treatment)])
        return Sprite::Create(p.Icon[static_cast<size_t>(treatment)]);
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    const std::string file = "sprites/icons/M" + std::to_string(machine.machineInfo.machineId) + "/Prize_" +
                             std::to_string(prize) + (treatment == 1 ? "_Hud" : treatment == 3 ? "_Locked" : "") + ".png";
    try {
        return LoadSprite(engine->options().assetsDir, file);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace Nabtopia::Game
