/*
 * Hands each control component class to the caller's type registry. Registration is by explicit
 * type and nothing here discovers classes, so a new control component needs its own line in this
 * list before the registry knows it.
 */
#include "controls/ControlTypes.h"

#include "controls/ControlManager.h"
#include "controls/DialogueCloseButton.h"
#include "controls/DragReciever.h"
#include "controls/LobbyControl.h"
#include "controls/MachineControl.h"
#include "controls/NabTopiaButton.h"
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
    registry.Register<NabTopiaButton>();
    registry.Register<DialogueCloseButton>();
}

}  // namespace Nabtopia::Game
