#pragma once
// Pointer events for interface elements. The event system raycasts the pointer (touch 0
// of the input system, which the mouse drives on the desktop and tests simulate) against
// the elements that catch it, topmost first, and sends pointer down, pointer up, click
// (released over the element that took the press), begin drag (once the pointer has
// moved pixelDragThreshold from the press), drag and end drag. A handler is a component
// implementing one of the interfaces below, on the element hit or on its nearest
// ancestor that has one; every enabled component of that object implementing it hears
// the event.
//
// The system runs in the Input stage, right after the input system has read the frame's
// events and before any Update, so components see an event in the frame it happens and
// IsPointerOverGameObject answers for this frame's touch. Elements under a canvas group
// that is not interactable still catch the pointer, but send no events.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace Nabtopia::Platform {

class Camera;
class InputSystem;
class GameObject;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct RaycastResult {
    Ref<GameObject> gameObject;
    Vector2 screenPosition{};
    int sortingOrder = 0;
    bool isValid() const { return gameObject != nullptr; }
};

struct PointerEventData {
    int pointerId = 0;
    PointerButton button = PointerButton::Left;
    Vector2 position{};
    Vector2 delta{};
    Vector2 pressPosition{};
    // Overlay canvases have no camera: null.
    const Camera* pressEventCamera = nullptr;
    const Camera* enterEventCamera = nullptr;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerPress;     // took the press (down handler, else click handler)
    Ref<GameObject> rawPointerPress;  // element hit at the press
    Ref<GameObject> pointerDrag;      // drag handler of the press
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;
    bool used = false;
    void Use() { used = true; }
};

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
// Sent to the drag handler at the press, before any drag (scroll views stop there).
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class EventSystem final : public EngineModule {
public:
    explicit EventSystem(Engine& engine);
    ~EventSystem() override;

    // The current engine's event system (made on first use), or null without an engine.
    static EventSystem* current();

    // Pointer 0 (the touch, or the mouse when no touch is down) is over an element that
    // catches the pointer, as of this frame's input.
    bool IsPointerOverGameObject() const { return IsPointerOverGameObject(0); }
    bool IsPointerOverGameObject(int pointerId) const;
    // The element under a screen point now, topmost first (refreshes the layout).
    RaycastResult RaycastTop(Vector2 screenPoint);

    // The press in progress, if any.
    const PointerEventData* pointer() const { return pressed_ ? &data_ : nullptr; }
    int pixelDragThreshold = 10;
    // Off: no events (the pointer still reads as over an element).
    bool enabled = true;

    // One step, normally run by the engine's Input stage.
    void Process();

    // The object up from `start` whose components handle H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* start);
    // Sends to every enabled H of `target`; false when it has none.
    template <class H>
    static bool Execute(GameObject* target, PointerEventData& data, void (H::*fn)(PointerEventData&));

private:
    void Press(Vector2 position);
    void Move(Vector2 position);
    void Release(Vector2 position, bool canceled);
    RaycastResult Hit(Vector2 position, bool& interactable);

    Engine& engine_;
    InputSystem* input_;
    int system_ = 0;
    PointerEventData data_;
    bool pressed_ = false;
    // The pointer-over answer, worked out once per frame when first needed.
    mutable bool overPointer0_ = false;
    mutable int64_t overFrame_ = -1;
    bool pressInteractable_ = true;
    float lastClickTime_ = -10;
    int lastClickCount_ = 0;
    Ref<GameObject> lastPress_;
};

}  // namespace Nabtopia::Platform

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace Nabtopia::Platform {

template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* start) {
    for (GameObject* g = start; g; g = g->parent())
        for (auto& c : g->components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return g;
    return nullptr;
}

template <class H>
bool EventSystem::Execute(GameObject* target, PointerEventData& data, void (H::*fn)(PointerEventData&)) {
    if (!target) return false;
    std::vector<Ref<Component>> handlers;
    for (auto& c : target->components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
    for (auto& ref : handlers) {
        Component* c = ref.get();
        // A handler may disable or destroy another before its turn.
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            (dynamic_cast<H*>(c)->*fn)(data);
        } catch (const std::exception& e) {
            Log::Error("interface event handler of ", c->gameObject().Path(), " failed: ", e.what());
        }
    }
    return !handlers.empty();
}

}  // namespace Nabtopia::Platform
