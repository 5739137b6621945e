#include "controls/ControlTypes.h"

#include "controls/ControlManager.h"
#include "controls/DragReciever.h"
#include "controls/LobbyControl.h"
#include "controls/MachineControl.h"
#include "controls/PreviewControl.h"
#include "controls/VirtualJoystick.h"
#include "platform/TypeRegistry.h"

namespace Nabtopia::Game {

void RegisterControlTypes(Platform::TypeRegistry& registry) {
    registry.Register<ControlManager>();
    registry.Register<MachineControl>();
    registry.Register<LobbyControl>();
    registry.Register<VirtualJoystick>();
    registry.Register<PreviewControl>();
    registry.Register<DragReciever>();
}

}  // namespace Nabtopia::Game
