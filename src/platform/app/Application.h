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

int RunApplication(int argc, char** argv, const TypeRegistration& registerGameTypes);
// Runs a parsed configuration (tests use this).
int RunApplication(const AppOptions& options, const TypeRegistration& registerGameTypes);

}  // namespace Nabtopia::Platform
