#include "controls/VirtualJoystick.h"

#include "controls/ControlManager.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "machine/Claw.h"
#include "machine/ClawMachine.h"
#include "platform/GameObject.h"
#include "platform/render/Input.h"
#include "platform/ui/UiSystem.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {
constexpr int kGantryLoopSound = 18;
}

void VirtualJoystick::TakeImages() {
    background = gameObject().GetComponent<Image>();
    GameObject* child = gameObject().GetChild(0);
    handle = child ? child->GetComponent<Image>() : nullptr;
}

void VirtualJoystick::Start() { TakeImages(); }

void VirtualJoystick::OnDisable() {
    // The release of a press that came while locked will not arrive now either.
    pressIgnored = false;
    if (held_) Release();
}

float VirtualJoystick::GetHorizontal() const {
    return inputVector.x != 0.0f ? inputVector.x : Input::GetAxis("Horizontal");
}

float VirtualJoystick::GetVertical() const {
    return inputVector.z != 0.0f ? inputVector.z : Input::GetAxis("Vertical");
}

void VirtualJoystick::OnPointerDown(PointerEventData& eventData) {
    if (!ControlManager::InterfaceInputAllowed()) {
        pressIgnored = true;
        return;
    }
    // A press taken now: an ignored one whose release was lost no longer counts.
    pressIgnored = false;
    held_ = true;
    // The hold button may already run its own loop; it keeps it.
    SoundManager* sound = SoundManager::Instance();
    if (sound && !sound->loopPlaying) sound->PlayLoopSfx(kGantryLoopSound);
    if (ControlManager* cm = ControlManager::Instance()) cm->SetJoystickActive(true);
    OnDrag(eventData);
}

void VirtualJoystick::OnDrag(PointerEventData& eventData) {
    if (pressIgnored) return;
    ControlManager* cm = ControlManager::Instance();
    if (cm && !cm->IsJoystickActive()) cm->SetJoystickActive(true);
    // A press can arrive in the frame the joystick appears, before it has started.
    if (!background) TakeImages();
    if (!background) return;
    RectTransform& area = background->rectTransform();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position, eventData.pressEventCamera,
                                                                  local))
        return;
    const Rect r = area.rect();
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const Vector2 p(local.x / r.width, local.y / r.height);
    inputVector = Vector3(p.x * 2.0f + 1.0f, 0.0f, p.y * 2.0f - 1.0f);
    if (inputVector.Magnitude() > 1.0f) inputVector = inputVector.Normalized();
    if (handle)
        handle->rectTransform().SetAnchoredPosition(
            {inputVector.x * r.width * kHandleTravel, inputVector.z * r.height * kHandleTravel});
}

void VirtualJoystick::OnPointerUp(PointerEventData&) {
    if (pressIgnored) {
        pressIgnored = false;
        return;
    }
    Release();
}

void VirtualJoystick::Release() {
    held_ = false;
    if (SoundManager* sound = SoundManager::Instance()) sound->StopLoopSfx();
    GameManager* gm = GameManager::Instance();
    ClawMachine* machine = gm ? gm->currentMachine.get() : nullptr;
    if (machine)
        if (Claw* claw = machine->CurrentClaw()) claw->FreezeSpin();
    if (ControlManager* cm = ControlManager::Instance()) cm->SetJoystickActive(false);
    // In the close-up view the carriage stops at once.
    if (gm && gm->viewMode == 1 && machine) machine->moveSpeed = 0.0f;
    inputVector = Vector3::Zero();
    if (handle) handle->rectTransform().SetAnchoredPosition(Vector2::Zero());
}

}  // namespace Nabtopia::Game
