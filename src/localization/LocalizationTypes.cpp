/*
 * Registers one component type, LocalizeTextManager, with the registry that the caller passes in.
 */
#include "localization/LocalizationTypes.h"

#include "localization/LocalizeTextManager.h"

namespace Nabtopia::Game {

void RegisterLocalizationTypes(Nabtopia::Platform::TypeRegistry& registry) {
    registry.Register<LocalizeTextManager>();
}

}  // namespace Nabtopia::Game
