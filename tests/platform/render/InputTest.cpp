/*
 * Feeds simulated touches, keys, stick values and focus changes into the engine's input module and
 * checks what the static Input queries then report. Touch, key and axis tests share one rhythm:
 * simulate, run a frame, then query, because the expectations describe the state as of the latest
 * frame. Focus and quit calls are checked without running a frame in between.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/render/Input.h"

namespace Nabtopia::Platform {
namespace {

class Pauser : public Component {
    NAB_COMPONENT(Pauser)
public:
    std::vector<bool> heard;
    // Keeps every callback in order, so a repeated pause would show up as an extra entry.
    void OnApplicationPause(bool p) override { heard.push_back(p); }
};

class InputTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so engine must stay declared above input,
    // which is bound to a module inside it.
    InputTest() : input(engine.Module<InputSystem>()) {}
    void Frame(double dt = 0.1) { engine.RunFrame(dt); }
    Engine engine;
    InputSystem& input;
};

TEST_F(InputTest, MouseButtonIsTheSingleTouch) {
    EXPECT_EQ(Input::touchCount(), 0);
    input.SimulateTouch(TouchPhase::Began, {100, 200});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{100, 200}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    input.SimulateTouch(TouchPhase::Moved, {130, 190});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Measured from the last position, (100, 200), which the stationary frame in between left
    // unchanged.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{30, -10}));
    EXPECT_EQ(Input::mousePosition(), (Vector3{130, 190, 0}));
    input.SimulateTouch(TouchPhase::Ended, {140, 190});
    Frame();
    // A lifted touch still counts during the frame that reports Ended and is gone one frame later.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, QuickTapSpansTwoFrames) {
    // Press and release between two frames: the game still sees Began, then Ended.
    input.SimulateTouch(TouchPhase::Began, {10, 10});
    input.SimulateTouch(TouchPhase::Ended, {10, 10});
    input.SimulateKey(KeyCode::Escape, true);
    input.SimulateKey(KeyCode::Escape, false);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // No new input arrives here; the release held over from the first frame is delivered now.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, KeyAxesAreSmoothed) {
    input.SimulateKey(KeyCode::RightArrow, true);
    Frame(0.1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);  // 3 units per second
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // 0.3 + 3 * 0.5 would be 1.8, so this also checks the clamp to 1.
    Frame(0.5);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    input.SimulateKey(KeyCode::RightArrow, false);
    Frame(0.1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.7f, 1e-5f);  // gravity back to 0
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    // Reversing snaps through 0 first.
    input.SimulateKey(KeyCode::A, true);
    // From 0.7 the axis drops to 0 and then moves by 3 * 0.1 to -0.3; without the snap it would
    // read 0.4.
    Frame(0.1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f);
    // Both directions held cancel out.
    input.SimulateKey(KeyCode::D, true);
    Frame(0.05);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    // Vertical has its own keys: W and the d-pad.
    input.SimulateKey(KeyCode::JoystickDpadUp, true);
    Frame(1.0);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    // An unknown axis name reads as 0.
    EXPECT_EQ(Input::GetAxis("Nope"), 0.0f);
}

TEST_F(InputTest, StickIsRawWithADeadZone) {
    struct Case {
        float stick, expected;
    } cases[] = {{0.1f, 0.0f}, {-0.19f, 0.0f}, {1.0f, 1.0f}, {-1.0f, -1.0f}, {0.595f, 0.5f}};
    for (const Case& c : cases) {
        input.SetStick({c.stick, 0});
        // At 3 units per second a smoothed axis could move only 0.03 in this frame, so reaching 1
        // shows that the stick bypasses smoothing.
        Frame(0.01);
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.expected, 1e-4f) << c.stick;
        EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), c.expected, 1e-4f) << c.stick;
    }
    input.SetStick({});
    input.SetAxis("Vertical", -0.4f);
    Frame(0.01);
    // An axis set by name is passed on as given; the stick's rescaling would have made it about
    // -0.26.
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.4f);
    input.ClearAxis("Vertical");
    Frame(0.01);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, FocusPausesAndCloseQuits) {
    auto* p = GameObject::Create("P")->AddComponent<Pauser>();
    input.OnFocusChanged(false);
    EXPECT_TRUE(engine.applicationPaused());
    input.OnFocusChanged(false);  // minimised after losing focus: one pause
    input.OnFocusChanged(true);
    EXPECT_FALSE(engine.applicationPaused());
    // Two entries for three focus calls: the repeated loss of focus adds none.
    EXPECT_EQ(p->heard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(engine.quitRequested());
    input.OnQuitRequested();
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_FALSE(Input::multiTouchEnabled());
}

}  // namespace
}  // namespace Nabtopia::Platform
