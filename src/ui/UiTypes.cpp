/*
 * Adds the shell's manager, guide, screens and service widgets to whichever type registry the
 * caller passes in, keeping no state of its own.
 */
#include "ui/UiTypes.h"

#include "ui/AchievementsScreen.h"
#include "ui/Guide.h"
#include "ui/SavedGamesScreen.h"
#include "ui/ServiceButton.h"
#include "ui/ServiceMessage.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

void RegisterUiShellTypes(Platform::TypeRegistry& registry) {
    // Only whole component classes are listed; plain records such as UiCanvasG are not registered
    // here.
    registry.Register<UiManager>();
    registry.Register<Guide>();
    registry.Register<SavedGamesScreen>();
    registry.Register<AchievementsScreen>();
    registry.Register<ServiceButton>();
    registry.Register<ServiceMessage>();
}

}  // namespace Nabtopia::Game
