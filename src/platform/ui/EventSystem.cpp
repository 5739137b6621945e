/*
 * Turns the state of the pointer button into events for interface elements. Each Process call
 * refreshes the layout, finds the element under the pointer and passes through Press, Move or
 * Release, which share one PointerEventData for the length of a press. Handlers may destroy
 * objects at any step, so the targets are kept as Refs and read again after events have been sent.
 */
#include "platform/ui/EventSystem.h"

#include "platform/render/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

namespace Nabtopia::Platform {

namespace {
// Two presses on the same element this close together count as a double click.
constexpr float kMultiClickSeconds = 0.3f;
}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine), input_(&engine.Module<InputSystem>()) {
    // After the input system has read the frame's events (order 0).
    system_ = engine.AddSystem(LoopStage::Input, [this] { Process(); }, 10);
}

// The registered step captures `this`, so it must go before the object does.
EventSystem::~EventSystem() { engine_.RemoveSystem(system_); }

EventSystem* EventSystem::current() {
    Engine* e = Engine::Current();
    return e ? &e->Module<EventSystem>() : nullptr;
}

// Expects a layout that is already refreshed. With nothing hit, the result is invalid and
// `interactable` stays true.
RaycastResult EventSystem::Hit(Vector2 position, bool& interactable) {
    interactable = true;
    RaycastResult r;
    r.screenPosition = position;
    UiSystem* ui = engine_.FindModule<UiSystem>();
    if (!ui) return r;
    const UiItem* item = ui->Raycast(position);
    if (!item) return r;
    r.gameObject = &item->graphic->gameObject();
    r.sortingOrder = item->canvas ? item->canvas->sortingOrder : 0;
    interactable = item->interactable;
    return r;
}

RaycastResult EventSystem::RaycastTop(Vector2 screenPoint) {
    if (UiSystem* ui = engine_.FindModule<UiSystem>()) ui->Refresh();
    bool interactable;
    return Hit(screenPoint, interactable);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId != 0 && pointerId != -1) return false;
    int64_t frame = engine_.time().frameCount;
    // The first question in a frame does the raycast and later ones reuse it. Process stores its
    // own hit in the same two fields, so a frame with pointer activity needs no second raycast.
    if (overFrame_ != frame) {
        overFrame_ = frame;
        Vector3 m = input_->mousePosition();
        overPointer0_ = const_cast<EventSystem*>(this)->RaycastTop({m.x, m.y}).isValid();
    }
    return overPointer0_;
}

void EventSystem::Process() {
    const bool down = input_->GetMouseButtonDown(0);
    const bool up = input_->GetMouseButtonUp(0);
    const bool held = input_->GetMouseButton(0);
    // An idle frame skips the layout refresh and the raycast.
    if (!down && !up && !held && !pressed_) return;
    Vector3 m = input_->mousePosition();
    Vector2 pos{m.x, m.y};
    // The layout as this frame starts, so the hit matches what the player sees.
    if (UiSystem* ui = engine_.FindModule<UiSystem>()) ui->Refresh();
    bool interactable;
    RaycastResult hit = Hit(pos, interactable);
    overFrame_ = engine_.time().frameCount;
    overPointer0_ = hit.isValid();

    // A press and its release can fall into one frame: press, then release.
    if (down) {
        // A new press while one is still open means its release was missed; the old one ends at
        // its last known position, without a click.
        if (pressed_) Release(data_.position, true);
        Press(pos);
    }
    if (!pressed_) return;
    if (up) Release(pos, false);
    else if (held) Move(pos);
    else Release(pos, true);  // the button went away unseen (focus lost): no click
}

void EventSystem::Press(Vector2 position) {
    bool interactable;
    RaycastResult hit = Hit(position, interactable);
    data_ = PointerEventData{};
    data_.position = position;
    data_.pressPosition = position;
    data_.pointerCurrentRaycast = hit;
    data_.pointerPressRaycast = hit;
    data_.eligibleForClick = true;
    // Set even when nothing was hit, so the press is followed until its release.
    pressed_ = true;
    // Decided once for the whole press: Move and Release test this flag, not `enabled`, so
    // switching events off in mid-press doesn't cut that press short.
    pressInteractable_ = enabled && interactable;
    if (!hit.isValid() || !pressInteractable_) return;

    GameObject* go = hit.gameObject.get();
    data_.rawPointerPress = go;
    GameObject* pressHandler = GetEventHandler<IPointerDownHandler>(go);
    if (pressHandler) Execute(pressHandler, data_, &IPointerDownHandler::OnPointerDown);
    else pressHandler = GetEventHandler<IPointerClickHandler>(go);

    float now = static_cast<float>(engine_.time().unscaledTime);
    // Presses of one object at 1.0, 1.2 and 1.6 seconds count 1, 2 and 1, as the last gap of 0.4
    // is too long. Unscaled time keeps this independent of the game's time scale.
    if (pressHandler && pressHandler == lastPress_.get() && now - lastClickTime_ < kMultiClickSeconds)
        data_.clickCount = lastClickCount_ + 1;
    else
        data_.clickCount = 1;
    data_.clickTime = now;
    lastClickTime_ = now;
    lastClickCount_ = data_.clickCount;
    lastPress_ = pressHandler;
    data_.pointerPress = pressHandler;

    // The handlers above may have destroyed the element.
    if (!hit.gameObject) return;
    GameObject* drag = GetEventHandler<IDragHandler>(hit.gameObject.get());
    data_.pointerDrag = drag;
    // The handler gets the data by reference and can clear useDragThreshold, which Move reads
    // before it starts a drag.
    if (drag) Execute(drag, data_, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Move(Vector2 position) {
    bool interactable;
    data_.delta = position - data_.position;
    data_.position = position;
    data_.pointerCurrentRaycast = Hit(position, interactable);
    if (!pressInteractable_) return;
    GameObject* drag = data_.pointerDrag.get();
    if (!drag) return;
    const bool moving = data_.delta.SqrMagnitude() > 0;
    if (!data_.dragging && moving) {
        float threshold = static_cast<float>(pixelDragThreshold);
        // Compares squares to spare the root: with a threshold of 10, a pointer 6 across and 8 up
        // from the press gives 36 + 64 = 100 and starts the drag.
        if (!data_.useDragThreshold || (position - data_.pressPosition).SqrMagnitude() >= threshold * threshold) {
            Execute(drag, data_, &IBeginDragHandler::OnBeginDrag);
            data_.dragging = true;
            // A drag that another element handles ends the press: no click.
            if (data_.pointerPress.get() != drag) {
                Execute(data_.pointerPress.get(), data_, &IPointerUpHandler::OnPointerUp);
                data_.eligibleForClick = false;
                data_.pointerPress = nullptr;
                data_.rawPointerPress = nullptr;
            }
        }
    }
    // Reads pointerDrag again because OnBeginDrag may have destroyed the object. The frame that
    // begins a drag also sends its first OnDrag.
    if (data_.dragging && moving && data_.pointerDrag) Execute(data_.pointerDrag.get(), data_, &IDragHandler::OnDrag);
}

// Ends the press in a fixed order: pointer up, click, end drag. The fields are cleared last, so
// the handlers still see the whole press.
void EventSystem::Release(Vector2 position, bool canceled) {
    bool interactable;
    data_.delta = position - data_.position;
    data_.position = position;
    data_.pointerCurrentRaycast = Hit(position, interactable);
    // Cleared before any handler runs, so pointer() already returns null inside them.
    pressed_ = false;
    if (!pressInteractable_) return;
    // Released over the element that took the press: a click.
    GameObject* press = data_.pointerPress.get();
    if (press) Execute(press, data_, &IPointerUpHandler::OnPointerUp);
    GameObject* over = data_.pointerCurrentRaycast.gameObject.get();
    GameObject* clickHandler = over && interactable ? GetEventHandler<IPointerClickHandler>(over) : nullptr;
    press = data_.pointerPress.get();
    // A drag handled by the pressed object itself leaves eligibleForClick set, so releasing over
    // that object still clicks after the drag.
    if (!canceled && press && press == clickHandler && data_.eligibleForClick)
        Execute(press, data_, &IPointerClickHandler::OnPointerClick);
    if (data_.dragging && data_.pointerDrag) Execute(data_.pointerDrag.get(), data_, &IEndDragHandler::OnEndDrag);
    data_.dragging = false;
    data_.eligibleForClick = false;
    data_.pointerPress = nullptr;
    data_.rawPointerPress = nullptr;
    data_.pointerDrag = nullptr;
}

}  // namespace Nabtopia::Platform
