#pragma once
// A screen of the desktop's service stand-ins (saved games, achievements, messages): its
// buttons report their action and row to the panel above them.

#include <string_view>

#include "platform/Component.h"

namespace Nabtopia::Game {

class ServicePanel : public Platform::Component {
public:
    virtual void OnButton(std::string_view action, int index) = 0;
};

}  // namespace Nabtopia::Game
