/*
 * Binds the component's five fields to string names; the drag handlers are empty, so no value
 * listed here affects a drag.
 */
#include "controls/DragReciever.h"

namespace Nabtopia::Game {

void DragReciever::Describe(Platform::Fields<DragReciever>& f) {
    f.Field("target", &DragReciever::target)
        .Field("targetRotation", &DragReciever::targetRotation)
        .Field("angles", &DragReciever::angles)
        .Field("dragDisarmed", &DragReciever::dragDisarmed)
        .Field("turning", &DragReciever::turning);
}

}  // namespace Nabtopia::Game
