#pragma once
// A modal card with a message and a close button, for what the player must read before
// playing on (a save that could not be read). The interface beneath takes no input while
// it is up.

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace Nabtopia::Game {

class NoticeCard : public Platform::Component, public Platform::IPointerClickHandler {
    NAB_COMPONENT(NoticeCard)
public:
    static void Describe(Platform::Fields<NoticeCard>& f);

    void Awake() override;
    // The scene's card, made from its template; null without an interface.
    static NoticeCard* Show(const std::string& text);
    void Close();
    bool IsOpen() const { return gameObject().activeSelf(); }
    void OnPointerClick(Platform::PointerEventData& data) override;
    // The modal cards of the game live once under the sub-popup canvas: the one named
    // `name`, made from its template on first use; null without the canvas or template.
    static Platform::GameObject* FindOrMakeCard(const char* name, const char* templatePath);

    Platform::Ref<Platform::Text> message;            // "Panel/Text_Message"
    Platform::Ref<Platform::GameObject> closeButton;  // "Panel/Button_Close"
};

}  // namespace Nabtopia::Game
