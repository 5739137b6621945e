#include "core/GameTypes.h"

#include "localization/LocalizationTypes.h"
#include "platform/TypeRegistry.h"
#include "ui/UiTypes.h"

namespace Nabtopia::Game {

void RegisterGameTypes(Platform::TypeRegistry& registry) {
    RegisterLocalizationTypes(registry);
    RegisterUiShellTypes(registry);
}

}  // namespace Nabtopia::Game
