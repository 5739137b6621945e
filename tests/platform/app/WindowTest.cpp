// The window is the phone's screen: the game's screen-size request shapes the window
// (never the monitor), the logical screen stays 720 wide and follows the player's
// resizes; losing focus or minimising is the application pause and lets go of input.

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/QuitRequest.h"
#include "platform/render/Input.h"
#include "platform/render/RenderTestUtil.h"
#include "platform/render/Screen.h"

namespace Nabtopia::Platform {
namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        graphics = &engine.Module<Graphics>();
        if (!Testing::OpenTestWindow(*graphics, 180, 320)) GTEST_SKIP() << "no GL context: " << graphics->error();
    }
    void TearDown() override {
        graphics->Close();
        Screen::SetResolution(720, 1280, false);
    }
    std::pair<int, int> WindowSize() const {
        int w, h;
        graphics->WindowSize(w, h);
        return {w, h};
    }

    Engine engine;
    Graphics* graphics = nullptr;
};

TEST_F(WindowTest, TheGamesScreenRequestShapesTheWindowAndNotTheMonitor) {
    SDL_DisplayMode before{};
    ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &before), 0) << SDL_GetError();
    // A tall phone: 720 x (2280 / 1080 x 720), full screen as the game asks.
    Screen::SetResolution(720, 1520, true);
    engine.RunFrame(0.02);  // the window's own resize event comes back
    EXPECT_EQ(WindowSize(), std::make_pair(152, 320)) << "the window keeps its height and takes the shape";
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1520) << "the request stands exactly";
    EXPECT_NEAR(Screen::aspect(), 2.111f, 0.001f);
    EXPECT_TRUE(Screen::fullScreen());
    SDL_DisplayMode after{};
    ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &after), 0);
    EXPECT_EQ(after.w, before.w);
    EXPECT_EQ(after.h, before.h);

    // The player resizes: the logical screen follows, 720 wide.
    graphics->SetWindowSize(400, 600);
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_FLOAT_EQ(Screen::aspect(), 1.5f);
}

TEST_F(WindowTest, ARequestTallerThanTheDesktopIsShrunkToFitIt) {
    graphics->SetWindowSize(2000, 4000);
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    Screen::SetResolution(720, 1280, false);
    auto [w, h] = WindowSize();
    EXPECT_LE(h, usable.h);
    EXPECT_LE(w, usable.w);
    EXPECT_NEAR(static_cast<double>(h) / w, 1280.0 / 720.0, 0.02);
    EXPECT_EQ(Screen::height(), 1280);
}

TEST_F(WindowTest, ClosingTheWindowIsOneQuitRequest) {
    int answered = 0;
    QuitRequest& quit = QuitRequest::Of(engine);
    quit.SetHandler([&] { ++answered; });
    quit.SetSaveLoaded(true);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    SDL_Event sdlQuit{};
    sdlQuit.type = SDL_QUIT;
    SDL_PushEvent(&sdlQuit);  // what SDL sends after closing the last window
    engine.RunFrame(0.02);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(quit.requestCount(), 1);
}

TEST(WindowPause, FocusAndMinimisingPauseUntilTheWindowIsBackAndLetGoOfInput) {
    Engine engine;
    InputSystem& input = engine.Module<InputSystem>();
    input.SimulateTouch(TouchPhase::Began, {100, 100});
    input.SimulateKey(KeyCode::LeftArrow, true);
    engine.RunFrame(0.02);
    ASSERT_TRUE(input.GetKey(KeyCode::LeftArrow));

    input.OnMinimized(true);
    EXPECT_TRUE(engine.applicationPaused());
    input.OnFocusChanged(false);
    input.OnFocusChanged(true);  // focused while still minimised: still away
    EXPECT_TRUE(engine.applicationPaused());
    input.OnMinimized(false);
    EXPECT_FALSE(engine.applicationPaused());

    // The touch and the key were let go while away: cancelled, not stuck.
    engine.RunFrame(0.02);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(input.GetKey(KeyCode::LeftArrow));
    EXPECT_TRUE(input.GetKeyUp(KeyCode::LeftArrow));
    engine.RunFrame(0.02);
    EXPECT_EQ(input.touchCount(), 0);

    // Hours of the mouse passing over a paused window leave one move, at its last place.
    input.OnFocusChanged(false);
    for (int i = 0; i < 100000; ++i) input.PushMouseMove({static_cast<float>(i % 700), 10});
    EXPECT_EQ(input.pendingEvents(), 1u);
    input.OnFocusChanged(true);
    engine.RunFrame(0.02);
    EXPECT_EQ(input.mousePosition().x, static_cast<float>(99999 % 700));
}

}  // namespace
}  // namespace Nabtopia::Platform
