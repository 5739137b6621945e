#include "core/GameTypes.h"

#include "localization/LocalizationTypes.h"
#include "platform/TypeRegistry.h"

namespace Nabtopia::Game {

void RegisterGameTypes(Platform::TypeRegistry& registry) {
    RegisterLocalizationTypes(registry);
}

}  // namespace Nabtopia::Game
