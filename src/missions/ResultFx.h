#pragma once
// The banners of the result sequence (combo, mission complete). Their motion comes with
// the result sequence; the interface shell only holds the panel.

#include "platform/Component.h"

namespace Nabtopia::Game {

class ResultFx : public Platform::Component {
    NAB_COMPONENT(ResultFx)
public:
    static void Describe(Platform::Fields<ResultFx>& f) {}
};

}  // namespace Nabtopia::Game
