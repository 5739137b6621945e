/*
 * Turns drag movement into pitch and yaw for the preview rig. Drag events only add to a target
 * rotation, and the fixed update eases the rig towards it, so the turn is smooth and finishes
 * after the finger lifts. A press arms dragging and the end of a drag disarms it.
 */
#include "controls/PreviewControl.h"

#include "controls/ControlManager.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/render/Screen.h"

namespace Nabtopia::Game {

using namespace Platform;

void PreviewControl::Describe(Fields<PreviewControl>& f) {
    f.Field("target", &PreviewControl::target)
        .Field("targetRotation", &PreviewControl::targetRotation)
        .Field("angles", &PreviewControl::angles)
        .Field("dragDisarmed", &PreviewControl::dragDisarmed)
        .Field("turning", &PreviewControl::turning);
}

void PreviewControl::Awake() {
    ControlManager* cm = ControlManager::Instance();
    if (!target && cm && cm->previewRig) target = &cm->previewRig->transform();
}

void PreviewControl::OnEnable() { ResetRotation(); }

void PreviewControl::ResetRotation() {
    turning = false;
    angles = Vector2::Zero();
    targetRotation = Quaternion::Identity();
    if (target) target->SetRotation(Quaternion::Identity());
}

void PreviewControl::OnPointerDown(PointerEventData&) { dragDisarmed = false; }

void PreviewControl::OnDrag(PointerEventData& eventData) {
    if (dragDisarmed) return;
    turning = true;
    // Movement counts as a share of the screen, so resolution does not matter: 108 of 1080 pixels
    // gives 0.1, or 15 degrees. The clamp limits one event to 60 degrees.
    const float sx = Mathf::Clamp(eventData.delta.x / static_cast<float>(Screen::width()), -0.4f, 0.4f);
    const float sy = Mathf::Clamp(eventData.delta.y / static_cast<float>(Screen::height()), -0.4f, 0.4f);
    angles.x -= sy * 150.0f;
    angles.y += sx * 150.0f;
    targetRotation = Quaternion::Euler(angles.x, angles.y, 0.0f);
}

void PreviewControl::OnEndDrag(PointerEventData&) { dragDisarmed = true; }

void PreviewControl::FixedUpdate() {
    if (!turning || !target) return;
    target->SetRotation(Quaternion::Slerp(target->rotation(), targetRotation, Time::fixedDeltaTime() * 8.0f));
}

}  // namespace Nabtopia::Game
