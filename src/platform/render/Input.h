#pragma once
// Player input, polled once per frame in the Input stage. The left mouse button is the
// single touch; Escape is the back key; the arrow keys, WASD, a game pad's left stick
// and its d-pad drive the "Horizontal" and "Vertical" axes. Positions are logical
// screen pixels with the origin at the bottom-left (see Screen.h).
//
// The window feeds events in; headless runs and tests feed the same queue through the
// Simulate* calls, so game code sees one behaviour either way.

#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"

namespace Nabtopia::Platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{};
    Vector2 deltaPosition{};
    float deltaTime = 0.0f;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    None,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    A,
    D,
    S,
    W,
    // Game pad d-pad, as keys.
    JoystickDpadLeft,
    JoystickDpadRight,
    JoystickDpadUp,
    JoystickDpadDown,
    Count
};

// A key axis smoothed towards its raw value, as standard engines do: `sensitivity`
// units per second towards a pressed direction, `gravity` back to 0, jumping to 0
// first when the direction reverses (`snap`). The stick part is not smoothed.
struct InputAxis {
    std::string name;
    std::vector<KeyCode> positive;
    std::vector<KeyCode> negative;
    float gravity = 3.0f;
    float sensitivity = 3.0f;
    float dead = 0.19f;  // of the stick
    bool snap = true;
    int stickAxis = 0;   // 0 = stick x, 1 = stick y

    float keyValue = 0.0f;  // smoothed
    float stickValue = 0.0f;
    float scripted = 0.0f;  // SetAxis
    bool hasScripted = false;
};

class InputSystem final : public EngineModule {
public:
    explicit InputSystem(Engine& engine);
    ~InputSystem() override;

    // ---- what the game reads (this frame) ----
    int touchCount() const { return touchActive_ ? 1 : 0; }
    // Index 0 only; another index gives a default touch.
    Touch GetTouch(int index) const { return index == 0 && touchActive_ ? touch_ : Touch{}; }
    bool GetMouseButton(int button) const { return button == 0 && buttonHeld_; }
    bool GetMouseButtonDown(int button) const { return button == 0 && buttonDown_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && buttonUp_; }
    Vector3 mousePosition() const { return {mouse_.x, mouse_.y, 0}; }
    bool GetKey(KeyCode key) const { return Index(key) >= 0 && held_[Index(key)]; }
    bool GetKeyDown(KeyCode key) const { return Index(key) >= 0 && down_[Index(key)]; }
    bool GetKeyUp(KeyCode key) const { return Index(key) >= 0 && up_[Index(key)]; }
    // 0 for an unknown axis name.
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    bool multiTouchEnabled() const { return false; }
    void SetMultiTouchEnabled(bool) {}  // one touch is all the desktop has
    InputAxis* FindAxis(std::string_view name);

    // ---- back ends: the window and tests ----
    // Logical position; button 0 only.
    void PushMouseButton(bool down, Vector2 position);
    void PushMouseMove(Vector2 position);
    void PushKey(KeyCode key, bool down);
    // Left stick in -1..1, y up.
    void SetStick(Vector2 stick) { stick_ = stick; }
    // Losing focus or being minimised pauses the application; it resumes when the window
    // is both shown and focused again. A pause lets go of the touch (as cancelled) and of
    // every held key, whose releases the window will not see.
    void OnFocusChanged(bool focused);
    void OnMinimized(bool minimized);
    bool windowShown() const { return !minimized_; }
    // Closing the window (see QuitRequest).
    void OnQuitRequested();
    // Events waiting for the next frame.
    std::size_t pendingEvents() const { return queue_.size(); }

    // Scripted input for headless runs: the same queue the window fills. Canceled
    // releases like Ended, but the touch reports the Canceled phase (as a phone does
    // when the system takes the touch away).
    void SimulateTouch(TouchPhase phase, Vector2 position);
    void SimulateKey(KeyCode key, bool down) { PushKey(key, down); }
    // Sets the raw stick part of an axis (as a game pad would), kept until cleared.
    void SetAxis(std::string_view name, float raw);
    void ClearAxis(std::string_view name);

    // The per-frame step (run in the Input stage).
    void Update(float unscaledDeltaTime);

private:
    enum class EventKind { Button, Move, Key };
    struct Event {
        EventKind kind;
        bool down = false;
        Vector2 position{};
        KeyCode key = KeyCode::None;
        bool canceled = false;  // a release that cancels the touch
    };
    static int Index(KeyCode k) {
        int i = static_cast<int>(k);
        return i > 0 && i < static_cast<int>(KeyCode::Count) ? i : -1;
    }
    float KeyRaw(const InputAxis& a) const;
    void ApplyPause();
    float StickRaw(const InputAxis& a) const;

    Engine* engine_;
    int system_ = 0;
    std::deque<Event> queue_;
    std::vector<InputAxis> axes_;

    static constexpr int kKeys = static_cast<int>(KeyCode::Count);
    std::array<bool, kKeys> held_{}, down_{}, up_{};
    bool buttonHeld_ = false, buttonDown_ = false, buttonUp_ = false;
    Vector2 mouse_{};
    Vector2 stick_{};
    bool touchActive_ = false;
    bool releaseCanceled_ = false;
    bool focused_ = true;
    bool minimized_ = false;
    Touch touch_;
    Vector2 lastTouchPos_{};
};

// The current engine's input, as game code calls it.
namespace Input {
InputSystem& System();
int touchCount();
Touch GetTouch(int index);
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vector3 mousePosition();
bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
float GetAxis(std::string_view name);
float GetAxisRaw(std::string_view name);
bool multiTouchEnabled();
void SetMultiTouchEnabled(bool enabled);
}  // namespace Input

}  // namespace Nabtopia::Platform
