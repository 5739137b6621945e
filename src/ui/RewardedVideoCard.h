#pragma once
// The desktop's rewarded video: a modal card that says the reward comes after a short
// wait and counts the seconds down. It ends with Finished when the count is over and
// Skipped when the player closes it; the interface beneath takes no input until the
// result has been handed on. It is the presenter of the countdown video service.

#include <functional>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/anim/Routine.h"
#include "platform/services/Ads.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace Nabtopia::Game {

class RewardedVideoCard : public Platform::Component, public Platform::IPointerClickHandler {
    NAB_COMPONENT(RewardedVideoCard)
public:
    static void Describe(Platform::Fields<RewardedVideoCard>& f);

    void Awake() override;
    // Shows the card for `seconds`; `finish` gets the result once.
    void Present(float seconds, std::function<void(Platform::VideoResult)> finish);
    // Closing: a click on the close button.
    void OnPointerClick(Platform::PointerEventData& data) override;
    bool IsShowing() const { return static_cast<bool>(finish_); }
    // The card of the scene, made from its template on first use; null without an
    // interface to show it on.
    static RewardedVideoCard* Ensure();
    // Makes the card the presenter of the desktop's video service.
    static void Register();

    Platform::Ref<Platform::Text> title;      // "Panel/Text_Title"
    Platform::Ref<Platform::Text> message;    // "Panel/Text_Message"
    Platform::Ref<Platform::Text> countdown;  // "Panel/Text_Countdown"
    Platform::Ref<Platform::GameObject> closeButton;  // "Panel/Button_Close"

private:
    Platform::Routine CountdownRoutine(float seconds);
    void ShowSeconds(int seconds);
    void End(Platform::VideoResult result);

    std::function<void(Platform::VideoResult)> finish_;
    Platform::RoutineHandle countdown_;
};

}  // namespace Nabtopia::Game
