/*
 * Turns queued button, move and key events into the input state that game code reads for one
 * frame. Events are only appended to queue_ as they arrive; Update, run by the system the
 * constructor registers, drains the queue and rewrites the held, down and up flags, then the
 * touch, then the axis values. A pushed event is therefore visible after the next Update, not at
 * once. Stick and scripted axis values bypass the queue and are read directly. Focus and minimise
 * changes end in ApplyPause, which queues releases before it pauses the engine.
 */
#include "platform/render/Input.h"

#include <cmath>

#include "platform/QuitRequest.h"

namespace Nabtopia::Platform {

InputSystem::InputSystem(Engine& engine) : engine_(&engine) {
    InputAxis h;
    h.name = "Horizontal";
    h.positive = {KeyCode::RightArrow, KeyCode::D, KeyCode::JoystickDpadRight};
    h.negative = {KeyCode::LeftArrow, KeyCode::A, KeyCode::JoystickDpadLeft};
    h.stickAxis = 0;
    InputAxis v;
    v.name = "Vertical";
    v.positive = {KeyCode::UpArrow, KeyCode::W, KeyCode::JoystickDpadUp};
    v.negative = {KeyCode::DownArrow, KeyCode::S, KeyCode::JoystickDpadDown};
    v.stickAxis = 1;
    axes_ = {h, v};
    // Before everything else in the Input stage except the window's event pump.
    system_ = engine.AddSystem(LoopStage::Input, [this] { Update(engine_->time().unscaledDeltaTime); }, 0);
}

// The registered lambda captures `this`, so the system has to leave the engine before this object
// is gone.
InputSystem::~InputSystem() { engine_->RemoveSystem(system_); }

InputAxis* InputSystem::FindAxis(std::string_view name) {
    for (auto& a : axes_)
        if (a.name == name) return &a;
    return nullptr;
}

// Gives -1, 0 or 1. Each side counts once however many of its keys are held (D with RightArrow is
// still 1), and opposite sides cancel to 0.
float InputSystem::KeyRaw(const InputAxis& a) const {
    float v = 0;
    for (KeyCode k : a.positive)
        if (GetKey(k)) {
            v += 1;
            break;
        }
    for (KeyCode k : a.negative)
        if (GetKey(k)) {
            v -= 1;
            break;
        }
    return v;
}

float InputSystem::StickRaw(const InputAxis& a) const {
    // A scripted value replaces the stick and skips the dead zone: a scripted 0.1 stays 0.1, while
    // a stick at 0.1 reads 0 with the default `dead`.
    if (a.hasScripted) return Mathf::Clamp(a.scripted, -1.0f, 1.0f);
    float s = a.stickAxis == 0 ? stick_.x : stick_.y;
    float m = std::fabs(s);
    // With `dead` 0.19, a stick at -0.595 gives (0.595 - 0.19) / 0.81 = 0.5, returned as -0.5.
    // `dead` must stay below 1, since 1 - dead is the divisor.
    if (m < a.dead) return 0.0f;
    // Rescaled so that the stick leaves the dead zone at 0, not at `dead`.
    return Mathf::Sign(s) * Mathf::Clamp01((m - a.dead) / (1.0f - a.dead));
}

// Reads the values stored by the last Update. The part with the larger magnitude wins, and a tie
// goes to the keys.
float InputSystem::GetAxis(std::string_view name) const {
    for (const auto& a : axes_)
        if (a.name == name) return std::fabs(a.stickValue) > std::fabs(a.keyValue) ? a.stickValue : a.keyValue;
    return 0.0f;
}

float InputSystem::GetAxisRaw(std::string_view name) const {
    for (const auto& a : axes_)
        if (a.name == name) {
            // Computed at the call from the held keys and the current stick, so there is no
            // smoothing and a SetAxis or SetStick shows here before the next Update.
            float k = KeyRaw(a), s = StickRaw(a);
            if (s != 0) return std::fabs(s) > std::fabs(k) ? s : k;
            return k;
        }
    return 0.0f;
}

void InputSystem::PushMouseButton(bool down, Vector2 position) { queue_.push_back({EventKind::Button, down, position, KeyCode::None}); }
void InputSystem::PushMouseMove(Vector2 position) {
    // Moves in a row end where the last one does; one is enough (and a paused game, which
    // reads no events, does not pile up every move made over its window).
    if (!queue_.empty() && queue_.back().kind == EventKind::Move) {
        // Only the newest entry is overwritten, so a move queued before a press or release keeps
        // its place in the order.
        queue_.back().position = position;
        return;
    }
    queue_.push_back({EventKind::Move, false, position, KeyCode::None});
}
void InputSystem::PushKey(KeyCode key, bool down) {
    // Keys without a valid index are dropped here; Update relies on that when it indexes its
    // arrays unchecked.
    if (Index(key) >= 0) queue_.push_back({EventKind::Key, down, {}, key});
}

void InputSystem::OnFocusChanged(bool focused) {
    focused_ = focused;
    ApplyPause();
}

void InputSystem::OnMinimized(bool minimized) {
    minimized_ = minimized;
    ApplyPause();
}

void InputSystem::ApplyPause() {
    const bool pause = !focused_ || minimized_;
    // Releases are queued only on the step into the pause. A window that is minimised after it has
    // already lost focus adds no second set.
    if (pause && !engine_->applicationPaused()) {
        // The window will not report the releases of what is held while it is away.
        bool pressed = buttonHeld_;
        // Queued button events are not yet in buttonHeld_, so the last of them decides whether the
        // button will be down: a press still waiting in the queue needs a release too.
        for (const Event& e : queue_)
            if (e.kind == EventKind::Button) pressed = e.down;
        if (pressed) queue_.push_back({EventKind::Button, false, mouse_, KeyCode::None, true});
        for (int i = 1; i < kKeys; ++i)
            if (held_[i]) queue_.push_back({EventKind::Key, false, {}, static_cast<KeyCode>(i)});
    }
    engine_->SetApplicationPaused(pause);
}

void InputSystem::OnQuitRequested() { QuitRequest::Of(*engine_).Request("the window was closed"); }

void InputSystem::SimulateTouch(TouchPhase phase, Vector2 position) {
    switch (phase) {
        case TouchPhase::Began: PushMouseButton(true, position); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: PushMouseMove(position); break;
        case TouchPhase::Ended: PushMouseButton(false, position); break;
        // Queued directly because PushMouseButton has no way to set the canceled flag.
        case TouchPhase::Canceled: queue_.push_back({EventKind::Button, false, position, KeyCode::None, true}); break;
    }
}

void InputSystem::SetAxis(std::string_view name, float raw) {
    // An unknown name is ignored. The value is stored as given and clamped to -1..1 when StickRaw
    // reads it.
    if (InputAxis* a = FindAxis(name)) {
        a->scripted = raw;
        a->hasScripted = true;
    }
}

void InputSystem::ClearAxis(std::string_view name) {
    if (InputAxis* a = FindAxis(name)) a->hasScripted = false;
}

void InputSystem::Update(float dt) {
    down_.fill(false);
    up_.fill(false);
    buttonDown_ = buttonUp_ = false;
    bool buttonChanged = false;
    std::array<bool, kKeys> keyChanged{};
    // A second change of the same button or key within one frame waits for the next
    // frame (with every later event of that device), so a press and release that fall
    // between two frames are still seen as down, then up.
    std::deque<Event> later;
    bool mouseDeferred = false;
    std::array<bool, kKeys> keyDeferred{};
    while (!queue_.empty()) {
        const Event e = queue_.front();
        queue_.pop_front();
        if (e.kind == EventKind::Key) {
            int i = Index(e.key);
            // Deferral is per key: one key tapped twice holds back neither the other keys nor the
            // mouse.
            if (keyDeferred[i] || (held_[i] != e.down && keyChanged[i])) {
                keyDeferred[i] = true;
                later.push_back(e);
                continue;
            }
            // A repeated press of a held key changes nothing, so it raises no second down flag.
            if (held_[i] != e.down) {
                keyChanged[i] = true;
                held_[i] = e.down;
                (e.down ? down_ : up_)[i] = true;
            }
            continue;
        }
        // Moves wait behind a deferred button change as well, so this frame keeps its own
        // position. Press at A, release at B, move to C: this frame reports Began at A, the next
        // one Ended at C.
        if (mouseDeferred || (e.kind == EventKind::Button && e.down != buttonHeld_ && buttonChanged)) {
            mouseDeferred = true;
            later.push_back(e);
            continue;
        }
        mouse_ = e.position;
        if (e.kind == EventKind::Button && e.down != buttonHeld_) {
            buttonChanged = true;
            buttonHeld_ = e.down;
            (e.down ? buttonDown_ : buttonUp_) = true;
            if (!e.down) releaseCanceled_ = e.canceled;
        }
    }
    queue_ = std::move(later);

    // The touch follows the button.
    if (buttonDown_) {
        // At most one button change is applied per frame, so buttonDown_ and buttonUp_ are never
        // both true here.
        touchActive_ = true;
        touch_ = Touch{0, mouse_, {}, dt, 1, TouchPhase::Began};
    } else if (buttonUp_) {
        // The touch still counts in its release frame, so that the game can read the final phase;
        // touchCount drops to 0 in the next frame unless a new press arrives.
        touchActive_ = true;
        touch_ = Touch{0, mouse_, mouse_ - lastTouchPos_, dt, 1,
                       releaseCanceled_ ? TouchPhase::Canceled : TouchPhase::Ended};
    } else if (buttonHeld_) {
        Vector2 delta = mouse_ - lastTouchPos_;
        touch_ = Touch{0, mouse_, delta, dt, 1, delta == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved};
        touchActive_ = true;
    } else {
        touchActive_ = false;
    }
    // Must follow the touch code above, which measures its delta from the previous frame's
    // position.
    lastTouchPos_ = mouse_;

    for (auto& a : axes_) {
        float target = KeyRaw(a);
        if (target != 0) {
            // With keyValue 0.6, target -1, sensitivity 3 and dt 0.1, the value snaps to 0 and
            // then moves to -0.3; without `snap` it would only fall to 0.3.
            if (a.snap && a.keyValue != 0 && Mathf::Sign(a.keyValue) != Mathf::Sign(target)) a.keyValue = 0;
            a.keyValue = Mathf::MoveTowards(a.keyValue, target, a.sensitivity * dt);
        } else {
            a.keyValue = Mathf::MoveTowards(a.keyValue, 0, a.gravity * dt);
        }
        a.stickValue = StickRaw(a);
    }
}

namespace Input {
// Looked up on each call, so these wrappers keep no reference to an engine's input system.
InputSystem& System() { return Engine::Require().Module<InputSystem>(); }
int touchCount() { return System().touchCount(); }
Touch GetTouch(int index) { return System().GetTouch(index); }
bool GetMouseButton(int button) { return System().GetMouseButton(button); }
bool GetMouseButtonDown(int button) { return System().GetMouseButtonDown(button); }
bool GetMouseButtonUp(int button) { return System().GetMouseButtonUp(button); }
Vector3 mousePosition() { return System().mousePosition(); }
bool GetKey(KeyCode key) { return System().GetKey(key); }
bool GetKeyDown(KeyCode key) { return System().GetKeyDown(key); }
bool GetKeyUp(KeyCode key) { return System().GetKeyUp(key); }
float GetAxis(std::string_view name) { return System().GetAxis(name); }
float GetAxisRaw(std::string_view name) { return System().GetAxisRaw(name); }
bool multiTouchEnabled() { return System().multiTouchEnabled(); }
void SetMultiTouchEnabled(bool enabled) { System().SetMultiTouchEnabled(enabled); }
}  // namespace Input

}  // namespace Nabtopia::Platform
