#pragma once
// One-finger swipes outside the interface, turned into begin, move and end calls of
// whichever subclass is enabled. The swipe state is shared (static), so a swipe begun
// under one control mode ends in the control of the next.

#include "platform/Component.h"
#include "platform/Math.h"

namespace Nabtopia::Game {

class SwipeReciever : public Platform::Component {
public:
    // The current touch began outside the interface.
    static inline bool armed = false;
    // OnSwipeBegin was called for the current touch.
    static inline bool swipeBegun = false;
    // Touch position of the previous frame, in pixels.
    static inline Platform::Vector2 lastPosition{};
    // Movement per frame (pixels) that counts as swiping, on each axis.
    static inline float swipeThresholdX = 0.05f;
    static inline float swipeThresholdY = 0.05f;

    virtual void OnSwipeEnd() {}
    virtual void OnSwipeBegin() {}
    virtual void OnSwipeMove(Platform::Vector2 delta) {}

    // The per-frame detection.
    void Update() override;
};

}  // namespace Nabtopia::Game
