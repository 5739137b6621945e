/*
 * Registers the cabinet's component types, its triggers and the two components added to pooled
 * prizes in one call on the type registry.
 */
#include "machine/MachineTypes.h"

#include "machine/Claw.h"
#include "machine/ClawMachine.h"
#include "machine/ClawStopTrigger.h"
#include "machine/GrabPrizeCensor.h"
#include "machine/PrizeBasketDetector.h"
#include "machine/PrizeBasketTrigger.h"
#include "machine/PrizeCollisionSound.h"
#include "machine/RopeHide.h"
#include "missions/PrizeFacial.h"
#include "platform/TypeRegistry.h"

namespace Nabtopia::Game {

// A new machine component needs its own Register line here before data files can use it.
void RegisterMachineTypes(Platform::TypeRegistry& registry) {
    registry.Register<ClawMachine>();
    registry.Register<Claw>();
    registry.Register<ClawStopTrigger>();
    registry.Register<GrabPrizeCensor>();
    registry.Register<PrizeBasketDetector>();
    registry.Register<PrizeBasketTrigger>();
    registry.Register<RopeHide>();
    registry.Register<PrizeCollisionSound>();
    registry.Register<PrizeFacial>();
}

}  // namespace Nabtopia::Game
