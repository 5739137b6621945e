#pragma once

namespace Nabtopia::Platform {
class TypeRegistry;
}

namespace Nabtopia::Game {

// Makes the localization components known to data files.
void RegisterLocalizationTypes(Nabtopia::Platform::TypeRegistry& registry);

}  // namespace Nabtopia::Game
