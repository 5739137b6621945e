// At creation the game manager asks for the phone's screen: 720 pixels across with the
// shape of the screen it runs on (the window's, on the desktop), truncated.

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/render/Screen.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;

TEST(GameManagerScreen, CreationAsksFor720AcrossKeepingTheShape) {
    struct Case {
        int width, height;
        int expectedHeight;
    };
    // 1080 x 2280 and 1080 x 1920 phones; a screen already 720 across keeps its height.
    for (Case c : {Case{1080, 2280, 1520}, Case{1080, 1920, 1280}, Case{720, 1081, 1081}}) {
        SCOPED_TRACE(c.height);
        Engine engine;
        Screen::SetResolution(c.width, c.height, false);
        GameObject::Create("GameManager")->AddComponent<GameManager>();
        EXPECT_EQ(Screen::width(), 720);
        EXPECT_EQ(Screen::height(), c.expectedHeight);
        EXPECT_TRUE(Screen::fullScreen());
        engine.DestroyAll();
    }
    Screen::SetResolution(720, 1280, false);
}

}  // namespace
}  // namespace Nabtopia::Game
