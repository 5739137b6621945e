// play_script [--assets DIR] [--data-dir DIR] [--render] SCRIPT
// Plays the game from a script of player steps; exits 0 only when every step passes.

#include <iostream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "support/PlayDriverRunner.h"

namespace {

constexpr const char* kUsage =
    "usage: play_script [--assets DIR] [--data-dir DIR] [--render] SCRIPT\n"
    "  --assets DIR     the game's assets folder (default: the source tree's)\n"
    "  --data-dir DIR   the game's data folder (default: a fresh temporary folder)\n"
    "  --render         draw offscreen, so that `shot FILE.png` writes pictures\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace Nabtopia::Game::Testing;
    std::vector<std::string> args(argv + 1, argv + argc);
    PlayDriverOptions options;
    std::string script;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if ((a == "--assets" || a == "--data-dir") && i + 1 < args.size()) {
            (a == "--assets" ? options.assetsDir : options.dataDir) = args[++i];
        } else if (a == "--render") {
            options.render = true;
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (!a.starts_with("--") && script.empty()) {
            script = a;
        } else {
            std::cerr << "play_script: unexpected \"" << a << "\"\n" << kUsage;
            return 2;
        }
    }
    if (script.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    // The game's log goes to the data folder; a failure prints what it said.
    Nabtopia::Platform::Log::SetQuiet(true);
    return RunPlayScriptFile(script, std::move(options), std::cout);
}
