#include "ui/UiTypes.h"

#include "ui/Guide.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

void RegisterUiShellTypes(Platform::TypeRegistry& registry) {
    registry.Register<UiManager>();
    registry.Register<Guide>();
}

}  // namespace Nabtopia::Game
