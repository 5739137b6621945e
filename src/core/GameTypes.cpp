#include "core/GameTypes.h"

#include "platform/TypeRegistry.h"

namespace Nabtopia::Game {

void RegisterGameTypes(Platform::TypeRegistry& registry) {
    (void)registry;
}

}  // namespace Nabtopia::Game
