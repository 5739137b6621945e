#pragma once
// A button of a service screen: a click sends its action and row to the nearest
// ServicePanel above it, while interface input is on.

#include <string>

#include "platform/Component.h"
#include "platform/ui/EventSystem.h"

namespace Nabtopia::Game {

class ServiceButton : public Platform::Component, public Platform::IPointerClickHandler {
    NAB_COMPONENT(ServiceButton)
public:
    static void Describe(Platform::Fields<ServiceButton>& f);
    void OnPointerClick(Platform::PointerEventData& eventData) override;
    // What OnPointerClick does, for the play driver and the tests.
    bool Click();

    std::string action;
    int index = 0;
};

}  // namespace Nabtopia::Game
