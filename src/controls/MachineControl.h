#pragma once
// Machine view (control mode 1): swipes turn the camera pivot around the cabinet, or
// the close-up camera around the claw; the joystick moves the claw each fixed step.
// Swipes only set targets; the rotation eases toward them.

#include "controls/SwipeReciever.h"

namespace Nabtopia::Game {

class MachineControl : public SwipeReciever {
    NAB_COMPONENT(MachineControl)
public:
    static void Describe(Platform::Fields<MachineControl>& f);

    void OnSwipeEnd() override;
    void OnSwipeBegin() override;
    void OnSwipeMove(Platform::Vector2 delta) override;
    // Eases the pivot late in the frame.
    void LateUpdate() override;
    // Moves the claw and eases the close-up camera.
    void FixedUpdate() override;

    // Wraps once into -360..360, then clamps.
    static float ClampAngle(float a, float min, float max);

    bool released = false;             // the swipe has ended
    float settleTimer = 0;             // seconds since the end
    bool controllerWasHidden = false;  // the controller was hidden when the swipe began
};

}  // namespace Nabtopia::Game
