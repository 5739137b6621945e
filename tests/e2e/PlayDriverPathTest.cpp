// Paths as play scripts write them, resolved in a small scene: names from a root, child
// numbers, suffix matches over the active objects, and the messages when they miss.

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "support/PlayDriverPath.h"

namespace Nabtopia::Game::Testing {
namespace {

using Platform::Engine;
using Platform::EngineOptions;
using Platform::GameObject;

// GoogleTest builds a new fixture for each test, so the objects one test hides are active again in
// the next. The engine member is initialised before the constructor body builds the scene in it.
class PlayPathTest : public ::testing::Test {
protected:
    // UiCamera/Canvas/{Canvas_Play/{ControllerRoot/{Joystick/Handle, Button_Grab}},
    //                  Canvas_MainMenu/MainMenuRoot/MainMenuButton/{Tab, Tab, Tab (inactive)},
    //                  Slots/{MissionSlot/Button_Spin, MissionSlot/Button_Spin, Off (inactive)/MissionSlot/Button_Spin}}
    // GameManager, and a second root named GameManager with a child Sound.
    PlayPathTest() {
        // Order of creation matters here, since it fixes the child numbers that the tables rely
        // on. Under Canvas, Canvas_Play is #0, Canvas_MainMenu #1 and Slots #2, so
        // "UiCamera/Canvas/#0/#0/#1" goes through Canvas_Play and ControllerRoot to Button_Grab,
        // the second child made there.
        GameObject* ui = GameObject::Create("UiCamera");
        GameObject* canvas = GameObject::Create("Canvas", ui);
        GameObject* play = GameObject::Create("Canvas_Play", canvas);
        GameObject* controller = GameObject::Create("ControllerRoot", play);
        GameObject::Create("Handle", GameObject::Create("Joystick", controller));
        GameObject::Create("Button_Grab", controller);
        GameObject* buttons =
            GameObject::Create("MainMenuButton", GameObject::Create("MainMenuRoot", GameObject::Create("Canvas_MainMenu", canvas)));
        for (int i = 0; i < 3; ++i) tabs[i] = GameObject::Create("Tab", buttons);
        tabs[2]->SetActive(false);
        GameObject* slots = GameObject::Create("Slots", canvas);
        for (int i = 0; i < 2; ++i) spins[i] = GameObject::Create("Button_Spin", GameObject::Create("MissionSlot", slots));
        GameObject* off = GameObject::Create("Off", slots);
        spins[2] = GameObject::Create("Button_Spin", GameObject::Create("MissionSlot", off));
        // Only Off itself is switched off. The slot and button below it keep their own flags, so a
        // lookup that leaves them out has to take their ancestors into account.
        off->SetActive(false);
        GameObject::Create("GameManager");
        GameObject::Create("Sound", GameObject::Create("GameManager"));
    }

    // The object's path, or the error.
    std::string Resolve(const std::string& text) {
        // The two prefixes tell at which stage a path failed: "parse: " for text that is no path,
        // "error: " for a good path that finds no single object.
        std::string error;
        auto path = PlayPath::Parse(text, error);
        if (!path) return "parse: " + error;
        PathLookup found = ResolvePlayPath(engine, *path);
        // Path() gives names alone, so twins look alike: the "#2" row expects ".../Tab", which
        // would also fit #0 and #1. Tests that must tell twins apart compare pointers.
        return found.object ? found.object->Path() : "error: " + found.error;
    }

    Engine engine{EngineOptions{"", "", true}};
    // Borrowed pointers to the objects whose names repeat, in child order. The third of each is
    // the inactive one.
    GameObject* tabs[3] = {};
    GameObject* spins[3] = {};
};

TEST_F(PlayPathTest, PathsResolveAsWritten) {
    struct Case {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"UiCamera", "UiCamera"},
        {"UiCamera/Canvas/Canvas_Play/ControllerRoot/Joystick", "UiCamera/Canvas/Canvas_Play/ControllerRoot/Joystick"},
        {"UiCamera/Canvas/#0/#0/#1", "UiCamera/Canvas/Canvas_Play/ControllerRoot/Button_Grab"},
        {"UiCamera/Canvas/Canvas_MainMenu/MainMenuRoot/MainMenuButton/#2", "UiCamera/Canvas/Canvas_MainMenu/MainMenuRoot/MainMenuButton/Tab"},
        {"#0/Canvas", "UiCamera/Canvas"},
        // The second root of that name holds the child: the lookup tries each.
        {"GameManager/Sound", "GameManager/Sound"},
        {"*/Joystick/Handle", "UiCamera/Canvas/Canvas_Play/ControllerRoot/Joystick/Handle"},
        {"*/Canvas_Play/ControllerRoot/Button_Grab", "UiCamera/Canvas/Canvas_Play/ControllerRoot/Button_Grab"},
        {"*/Slots/#1/Button_Spin", "UiCamera/Canvas/Slots/MissionSlot/Button_Spin"},
        {"*/UiCamera", "UiCamera"},
        {"*/#0/Canvas", "UiCamera/Canvas"},
        // Errors.
        {"Nowhere", "error: no scene root \"Nowhere\""},
        {"UiCamera/Canvas/Canvas_Top", "error: no \"Canvas_Top\" under \"UiCamera/Canvas\""},
        {"UiCamera/Canvas/Canvas_Play/ControllerRoot/#5", "error: \"UiCamera/Canvas/Canvas_Play/ControllerRoot\" has 2 children, so no child #5"},
        {"#9", "error: the scene has 3 roots, so no root #9"},
        {"GameManager/Music", "error: no \"Music\" under \"GameManager\""},
        {"*/Canvas_Top", "error: no active object's path ends with \"Canvas_Top\""},
        {"*/Joystick/Button_Grab", "error: no active object's path ends with \"Joystick/Button_Grab\""},
        {"*/MissionSlot/Button_Spin",
         "error: 2 active objects fit \"*/MissionSlot/Button_Spin\": \"UiCamera/Canvas/Slots/#0/Button_Spin\" "
         "\"UiCamera/Canvas/Slots/#1/Button_Spin\""},
        {"*/Tab", "error: 2 active objects fit \"*/Tab\": \"UiCamera/Canvas/Canvas_MainMenu/MainMenuRoot/MainMenuButton/#0\" "
                  "\"UiCamera/Canvas/Canvas_MainMenu/MainMenuRoot/MainMenuButton/#1\""},
        {"", "parse: empty path"},
    };
    for (const Case& c : cases) EXPECT_EQ(Resolve(c.path), c.expected) << c.path;
}

TEST_F(PlayPathTest, RootedPathsNameInactiveObjectsAndSuffixesOnlyActiveOnes) {
    std::string error;
    auto rooted = PlayPath::Parse("UiCamera/Canvas/Slots/Off/MissionSlot/Button_Spin", error);
    ASSERT_TRUE(rooted);
    // The rooted path reaches the button below the hidden Off. The pointer is compared because all
    // three buttons share a name.
    EXPECT_EQ(ResolvePlayPath(engine, *rooted).object, spins[2]);
    // Hiding one of the two active spin buttons leaves one match.
    spins[0]->parent()->SetActive(false);
    auto suffix = PlayPath::Parse("*/MissionSlot/Button_Spin", error);
    ASSERT_TRUE(suffix);
    PathLookup found = ResolvePlayPath(engine, *suffix);
    EXPECT_EQ(found.object, spins[1]);
    EXPECT_EQ(found.matches, 1);
    spins[1]->SetActive(false);
    // The same parsed path is looked up again: it gave one match before the button was hidden and
    // gives none now, so a lookup follows the scene as it stands.
    found = ResolvePlayPath(engine, *suffix);
    EXPECT_EQ(found.object, nullptr);
    EXPECT_EQ(found.matches, 0);
}

TEST_F(PlayPathTest, ScriptPathsNameExactlyTheirObject) {
    // Written back and resolved again, a script path finds the same object, repeated
    // names included.
    std::vector<GameObject*> all = {tabs[0], tabs[1], tabs[2], spins[0], spins[1], spins[2]};
    // The roots are added because two of them share the name GameManager, which puts root numbers
    // to the test as well.
    for (auto& root : engine.roots()) all.push_back(root.get());
    for (GameObject* g : all) {
        const std::string written = ScriptPathOf(*g);
        std::string error;
        auto path = PlayPath::Parse(written, error);
        ASSERT_TRUE(path) << written << ": " << error;
        EXPECT_EQ(ResolvePlayPath(engine, *path).object, g) << written;
    }
    // Only the step whose name repeats among its siblings becomes a number; the steps above it
    // keep their names. The same holds for the second GameManager, which is root #2.
    EXPECT_EQ(ScriptPathOf(*tabs[1]), "UiCamera/Canvas/Canvas_MainMenu/MainMenuRoot/MainMenuButton/#1");
    EXPECT_EQ(ScriptPathOf(*engine.roots()[2]), "#2");
}

}  // namespace
}  // namespace Nabtopia::Game::Testing
