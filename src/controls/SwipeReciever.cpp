/*
 * Watches the touches each frame and reports a swipe to the subclass as one begin, a move for each
 * frame with enough movement, and one end. A touch that starts on the interface is never armed, so
 * it reports no begin or move.
 */
#include "controls/SwipeReciever.h"

#include <cmath>

#include "platform/render/Input.h"
#include "platform/ui/EventSystem.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {

bool PointerOverInterface() {
    EventSystem* events = EventSystem::current();
    return events && events->IsPointerOverGameObject(0);
}

}  // namespace

void SwipeReciever::Update() {
    const int touches = Input::touchCount();
    if (touches == 1) {
        const Touch touch = Input::GetTouch(0);
        if (touch.phase == TouchPhase::Began) {
            lastPosition = touch.position;
            // Decided only when the touch begins: a finger that later slides over the interface
            // keeps swiping. Setting lastPosition here makes this frame's delta zero.
            armed = !PointerOverInterface();
        }
        // Only a real end finishes a swipe; a cancelled touch leaves it armed until the
        // next touch ends.
        if (touch.phase == TouchPhase::Ended) {
            armed = false;
            if (swipeBegun) {
                swipeBegun = false;
                OnSwipeEnd();
            }
        }
    }
    if (!armed || touches == 0) return;
    const Vector2 position = Input::GetTouch(0).position;
    const Vector2 delta = position - lastPosition;
    lastPosition = position;
    if (std::fabs(delta.x) > swipeThresholdX || std::fabs(delta.y) > swipeThresholdY) {
        if (!swipeBegun) {
            swipeBegun = true;
            OnSwipeBegin();
        }
        OnSwipeMove(delta);
    }
}

}  // namespace Nabtopia::Game
