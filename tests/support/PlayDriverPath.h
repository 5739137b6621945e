#pragma once
// Object paths as play scripts write them: names from a scene root joined by "/"
// ("UiCamera/Canvas/Canvas_MainMenu/Image_DialogueButton"), a step "#k" for the k-th
// child (from 0), and a leading "*/" for the one active object whose path ends with the
// rest ("*/MissionSlot/Button_Spin").

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Nabtopia::Platform {
class Engine;
class GameObject;
}  // namespace Nabtopia::Platform

namespace Nabtopia::Game::Testing {

struct PlayPath {
    struct Step {
        std::string name;  // empty for a child index
        int index = -1;    // >= 0: "#k"
    };
    bool suffix = false;  // written with a leading "*/"
    std::vector<Step> steps;
    std::string text;  // as written

    // Nothing, with the reason in `error`, for an empty path or step, a "*" that is not
    // the leading "*/", or a "#" not followed by a child number.
    static std::optional<PlayPath> Parse(std::string_view text, std::string& error);
};

struct PathLookup {
    Platform::GameObject* object = nullptr;  // null: `error` says why
    std::string error;
    // Suffix paths: how many active objects matched (0, 1 or more).
    int matches = 0;
};

// A rooted path names its object whether active or not; a suffix path names the one
// active object it fits and fails on none or several.
PathLookup ResolvePlayPath(const Platform::Engine& engine, const PlayPath& path);

// The path of an object as a script would write it (names; "#k" where a name repeats
// among its siblings, so that the path names exactly this object).
std::string ScriptPathOf(const Platform::GameObject& object);

}  // namespace Nabtopia::Game::Testing
