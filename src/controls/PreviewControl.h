#pragma once
// Drag on a preview picture turns the preview rig (and with it the view of the model).
// The control manager puts one on each of its two preview areas and enables the one of
// the current mode; enabling resets the rig.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/EventSystem.h"

namespace Nabtopia::Game {

class PreviewControl : public Platform::Component,
                       public Platform::IPointerDownHandler,
                       public Platform::IDragHandler,
                       public Platform::IEndDragHandler {
    NAB_COMPONENT(PreviewControl)
public:
    static void Describe(Platform::Fields<PreviewControl>& f);

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

    void OnPointerDown(Platform::PointerEventData& eventData) override;
    void OnDrag(Platform::PointerEventData& eventData) override;
    void OnEndDrag(Platform::PointerEventData& eventData) override;

    // Back to no rotation at once.
    void ResetRotation();

    Platform::Ref<Platform::Transform> target;  // the control manager's preview rig
    Platform::Quaternion targetRotation;
    Platform::Vector2 angles{};                 // x pitch, y yaw, degrees
    bool dragDisarmed = true;                   // drags are ignored until a press
    bool turning = false;
};

}  // namespace Nabtopia::Game
