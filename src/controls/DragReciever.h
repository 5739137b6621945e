#pragma once
// Takes the drags of the interface element it sits on so that they reach nothing else
// (a preview control or scroll view above it). Its fields mirror PreviewControl's and
// stay unused.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/EventSystem.h"

namespace Nabtopia::Game {

class DragReciever : public Platform::Component, public Platform::IDragHandler, public Platform::IEndDragHandler {
    NAB_COMPONENT(DragReciever)
public:
    static void Describe(Platform::Fields<DragReciever>& f);

    void OnDrag(Platform::PointerEventData&) override {}
    void OnEndDrag(Platform::PointerEventData&) override {}

    Platform::Ref<Platform::Transform> target;
    Platform::Quaternion targetRotation;
    Platform::Vector2 angles{};
    bool dragDisarmed = true;
    bool turning = false;
};

}  // namespace Nabtopia::Game
