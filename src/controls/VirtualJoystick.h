#pragma once
// The on-screen stick that steers the claw carriage: a touch on the background image
// becomes a vector of length at most 1 (x right, z up the screen), the handle follows
// the finger, and while held the gantry loop plays and the rest of the interface is
// locked. A centred stick reads the "Horizontal" and "Vertical" input axes instead.
//
// The mapping assumes the background's pivot at its lower-right corner: its centre is
// the zero vector, its upper-left corner (-1, 0, 1) before normalising.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace Nabtopia::Game {

class VirtualJoystick : public Platform::Component,
                        public Platform::IPointerDownHandler,
                        public Platform::IDragHandler,
                        public Platform::IPointerUpHandler {
    NAB_COMPONENT(VirtualJoystick)
public:
    void Start() override;
    // Disabled or deactivated while held: released as if the finger had lifted, so the
    // claw stops, the loop ends and the interface is unlocked.
    void OnDisable() override;

    float GetHorizontal() const;
    float GetVertical() const;

    void OnPointerDown(Platform::PointerEventData& eventData) override;
    void OnDrag(Platform::PointerEventData& eventData) override;
    void OnPointerUp(Platform::PointerEventData& eventData) override;

    Platform::Ref<Platform::Image> background;  // own image; its rectangle is the touch area
    Platform::Ref<Platform::Image> handle;      // image of child 0
    Platform::Vector3 inputVector{};            // y always 0; zero when released
    bool pressIgnored = false;                  // the press came while interface input was locked

    // How far the handle travels from its anchor, as a share of the background's size.
    static constexpr float kHandleTravel = 0.3f;

private:
    void TakeImages();
    void Release();

    bool held_ = false;  // a press was taken and not yet released
};

}  // namespace Nabtopia::Game
