#pragma once
// The game's entry: command line, data folder, log file, engine, scene, run loop.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace Nabtopia::Platform {

struct AppOptions {
    bool headless = false;
    int frames = -1;  // < 0: run until quit
    std::string dataDir;
    std::string assetsDir;
    std::string scene = "scenes/Main";
    bool help = false;
};

// Parses the command line; returns an error message in `error` on bad input.
std::optional<AppOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string UsageText();
// $XDG_DATA_HOME/nabtopia, or ~/.local/share/nabtopia.
std::string DefaultDataDir();

// Registers the game's component types before the scene is loaded.
using TypeRegistration = std::function<void(TypeRegistry&)>;

// Texts the player may see before the game is running, in the desktop's language; the
// game supplies them (the engine knows no languages). Unset ones are English.
struct AppTexts {
    // Another copy runs on this data folder (the folder's path is given).
    std::function<std::string(const std::string& dataDir)> alreadyRunning;
};
std::string DefaultAlreadyRunningText(const std::string& dataDir);

// Exit codes: 0 a normal end, 1 a failure to start or run, 2 a bad command line, 3 another
// copy already runs on the data folder.
inline constexpr int kExitAlreadyRunning = 3;

int RunApplication(int argc, char** argv, const TypeRegistration& registerGameTypes, const AppTexts& texts = {});
// Runs a parsed configuration (tests use this).
int RunApplication(const AppOptions& options, const TypeRegistration& registerGameTypes, const AppTexts& texts = {});

}  // namespace Nabtopia::Platform
