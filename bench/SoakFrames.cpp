// One whole frame of the real game as the player plays it, in the lobby and inside the
// first machine (its mission set applied through the mission maker, prizes settled),
// headless and drawn into a hidden window: every component, physics at the machine's
// rate, the interface and, when drawn, the GL frame. Reached through the play driver.

#include <benchmark/benchmark.h>

#include "core/GameManager.h"
#include "platform/Log.h"
#include "platform/render/Graphics.h"
#include "support/PlayDriver.h"

namespace {

using namespace Nabtopia::Game;
using namespace Nabtopia::Game::Testing;

enum class Where { Lobby, Machine };

// Dialogs put away, the mission guide paged through, the maker spun and applied.
bool PlayUntil(PlayDriver& d, int screen) {
    for (int step = 0; step < 600; ++step) {
        auto active = [&](const char* path) {
            PathLookup f = d.Find(path);
            return f.object && f.object->activeInHierarchy();
        };
        if (active("*/MissionSlotTutorial")) {
            if (!d.Tap("*/MissionSlotTutorial/Image_Background/Button_Done"))
                d.Tap("*/MissionSlotTutorial/Image_Background/Button_Next");
        } else if (d.UiStateValue() >= 2) {
            d.Key("Escape");
        } else if (active("UiCamera/Canvas/Canvas_Hud/MissionMaker") && d.Idle()) {
            if (!d.Tap("UiCamera/Canvas/Canvas_Hud/MissionMaker/CurrentMission/Button_Apply"))
                d.Tap("UiCamera/Canvas/Canvas_Hud/MissionMaker/MissionSlot/Button_Spin");
        } else if (d.GameScreen() == screen && d.Idle()) {
            return true;
        }
        d.Run(0.1);
    }
    return false;
}

void WholeFrame(benchmark::State& state, Where where, bool render) {
    Nabtopia::Platform::Log::SetQuiet(true);
    PlayDriverOptions options;
    options.render = render;
    PlayDriver d(options);
    if (!d.Start() || !PlayUntil(d, 0)) {
        state.SkipWithError("the game did not reach the lobby");
        return;
    }
    if (where == Where::Machine) {
        if (!d.Tap("*/PlayButtonRoot/Unlock/Button_Play") || !PlayUntil(d, 2)) {
            state.SkipWithError("the game did not get into the machine");
            return;
        }
        // The fill settles before the frames are timed.
        d.Run(3.0);
    }
    d.Run(1.0);
    for (auto _ : state) d.Frame();
    state.counters["fps_target"] = 1.0 / d.frameSeconds();
}

void BM_LobbyHeadless(benchmark::State& s) { WholeFrame(s, Where::Lobby, false); }
void BM_MachineHeadless(benchmark::State& s) { WholeFrame(s, Where::Machine, false); }
void BM_LobbyRendered(benchmark::State& s) { WholeFrame(s, Where::Lobby, true); }
void BM_MachineRendered(benchmark::State& s) { WholeFrame(s, Where::Machine, true); }
BENCHMARK(BM_LobbyHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MachineHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LobbyRendered)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_MachineRendered)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
