/*
 * Fills the caller's type registry with the game's component classes. Four helper functions add
 * whole groups (localization, UI shell, machine, controls), and the classes between them are
 * registered one by one through the Register template. The registry is only passed along by
 * reference and nothing is kept here between calls.
 */
#include "core/GameTypes.h"

#include "controls/ControlTypes.h"
#include "core/AdMobManager.h"
#include "core/FxManager.h"
#include "core/FreeRewardTimer.h"
#include "ui/RewardedVideoCard.h"
#include "core/GameCondition.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "localization/LocalizationTypes.h"
#include "machine/MachineTypes.h"
#include "missions/CompleteMission.h"
#include "missions/Customize.h"
#include "missions/MissionHud.h"
#include "missions/MissionMaker.h"
#include "missions/Prizes.h"
#include "missions/ResultFx.h"
#include "missions/ShowPrize.h"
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
    // A class named in this run needs its header included above, because Register takes the type
    // itself as its template argument.
    registry.Register<SoundManager>();
    registry.Register<GameManager>();
    registry.Register<FreeRewardTimer>();
    registry.Register<RewardedVideoCard>();
    registry.Register<FxManager>();
    registry.Register<AdMobManager>();
    registry.Register<UiFx>();
    registry.Register<DespawnFx>();
    registry.Register<Intro>();
    registry.Register<MissionHud>();
    registry.Register<SubPopupMaker>();
    registry.Register<GameCondition>();
    registry.Register<Prizes>();
    registry.Register<Customize>();
    registry.Register<MissionMaker>();
    registry.Register<CompleteMission>();
    registry.Register<ShowPrize>();
    registry.Register<ResultFx>();
    RegisterMachineTypes(registry);
    RegisterControlTypes(registry);
}

}  // namespace Nabtopia::Game
