#include "ui/UiTypes.h"

#include "ui/UiManager.h"

namespace Nabtopia::Game {

void RegisterUiShellTypes(Platform::TypeRegistry& registry) { registry.Register<UiManager>(); }

}  // namespace Nabtopia::Game
