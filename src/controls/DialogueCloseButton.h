#pragma once
// The full-screen catcher behind the prize shop's name bubble: a click closes the
// bubble, whatever the interface lock says.

#include "platform/Component.h"
#include "platform/ui/EventSystem.h"

namespace Nabtopia::Game {

class DialogueCloseButton : public Platform::Component, public Platform::IPointerClickHandler {
    NAB_COMPONENT(DialogueCloseButton)
public:
    static void Describe(Platform::Fields<DialogueCloseButton>& f) {}
    void OnPointerClick(Platform::PointerEventData& eventData) override;
};

}  // namespace Nabtopia::Game
