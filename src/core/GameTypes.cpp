#include "core/GameTypes.h"

#include "controls/ControlTypes.h"
#include "core/FxManager.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "localization/LocalizationTypes.h"
#include "machine/MachineTypes.h"
#include "missions/MissionHud.h"
#include "platform/TypeRegistry.h"
#include "ui/DespawnFx.h"
#include "ui/Intro.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiFx.h"
#include "ui/UiTypes.h"

namespace Nabtopia::Game {

void RegisterGameTypes(Platform::TypeRegistry& registry) {
    RegisterLocalizationTypes(registry);
    RegisterUiShellTypes(registry);
    registry.Register<SoundManager>();
    registry.Register<GameManager>();
    registry.Register<FxManager>();
    registry.Register<UiFx>();
    registry.Register<DespawnFx>();
    registry.Register<Intro>();
    registry.Register<MissionHud>();
    registry.Register<SubPopupMaker>();
    RegisterMachineTypes(registry);
    RegisterControlTypes(registry);
}

}  // namespace Nabtopia::Game
