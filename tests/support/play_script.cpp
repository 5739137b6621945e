// play_script [--assets DIR] [--data-dir DIR] [--render] [--language N] [--shots DIR] SCRIPT
// Plays the game from a script of player steps; exits 0 only when every step passes.

#include <iostream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "support/PlayDriverRunner.h"

namespace {

constexpr const char* kUsage =
    "usage: play_script [--assets DIR] [--data-dir DIR] [--render] [--language N] [--shots DIR] SCRIPT\n"
    "  --assets DIR     the game's assets folder (default: the source tree's)\n"
    "  --data-dir DIR   the game's data folder (default: a fresh temporary folder)\n"
    "  --render         draw offscreen the frames that `shot FILE.png` and `texts fit` look at\n"
    "  --language N     every start boots in system language N (0 ko, 1 en, 2 ja, 3 zh-Hans, 4 zh-Hant)\n"
    "  --shots DIR      where shots named by a relative file go (default: the current folder)\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace Nabtopia::Game::Testing;
    std::vector<std::string> args(argv + 1, argv + argc);
    PlayDriverOptions options;
    std::string script;
    std::string shots;
    int language = -1;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if ((a == "--assets" || a == "--data-dir") && i + 1 < args.size()) {
            (a == "--assets" ? options.assetsDir : options.dataDir) = args[++i];
        } else if (a == "--language" && i + 1 < args.size()) {
            const std::string& n = args[++i];
            if (n.size() != 1 || n[0] < '0' || n[0] > '4') {
                std::cerr << "play_script: the language must be 0 to 4, not \"" << n << "\"\n" << kUsage;
                return 2;
            }
            language = n[0] - '0';
        } else if (a == "--shots" && i + 1 < args.size()) {
            shots = args[++i];
        } else if (a == "--render") {
            options.render = true;
            // Only what a shot or a text check looks at is drawn.
            options.drawEveryFrame = false;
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
    return RunPlayScriptFile(script, std::move(options), std::cout, language, shots);
}
