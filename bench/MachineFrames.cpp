// Whole frames of the real game on a later play (the start-up over, no welcome): in the
// lobby and inside machine 0 with its missions set and its cabinet filled, headless and
// drawn into a hidden window. A frame is the engine's whole frame at the game's frame
// rate: input, routines, the physics steps, the interface and, when drawn, the GL frame
// with its swap (so the wall time of a drawn frame includes the rasteriser's threads).
// Counters: the process's resident memory after the frames and its peak, in MB (run one
// benchmark per process, --benchmark_filter, for a peak of that case alone).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/GameManager.h"
#include "platform/Log.h"
#include "support/PlayDriver.h"

using namespace Nabtopia;
using namespace Nabtopia::Game::Testing;

namespace {

enum class Where { Lobby, Machine };

// "VmRSS" or "VmHWM" of this process, in MB.
double ProcessMemoryMb(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::strlen(field) + 1)) / 1024.0;
    return 0;
}

// A later play of machine 0 with three missions set, so entering it fills the cabinet.
constexpr const char* kLaterPlay =
    "coin=500\ncurrMachineId=0\nmyMachineData[0].initMission=1\n"
    "myMachineData[0].currentMission[0]=3,0,3,0\nmyMachineData[0].currentMission[1]=12,0,3,0\n"
    "myMachineData[0].currentMission[2]=13,0,3,0\n";

// Boots to the lobby of a later play and enters the machine when asked; "" or why not.
std::string Reach(PlayDriver& driver, Where where) {
    const auto state = std::filesystem::temp_directory_path() / "nabtopia-bench-later-play.state";
    std::ofstream(state) << kLaterPlay;
    if (PlayCheck r = driver.Start({1, "", state.string()}); !r) return r.reason;
    if (!driver.RunUntil([&] { return static_cast<bool>(driver.Idle()); }, 60)) return driver.Idle().reason;
    if (where == Where::Machine) {
        if (PlayCheck r = driver.Tap("*/PlayButtonRoot/Unlock/Button_Play"); !r) return r.reason;
        if (!driver.RunUntil([&] { return driver.GameScreen() == 2 && driver.Idle(); }, 30))
            return "not inside the machine: " + driver.Idle().reason;
    }
    // Past the entry's own motion: the prizes settle, the camera rests.
    driver.Run(2.0);
    return "";
}

void Frames(benchmark::State& state, Where where, bool render) {
    Platform::Log::SetQuiet(true);
    PlayDriverOptions options;
    options.render = render;
    PlayDriver driver(options);
    if (const std::string why = Reach(driver, where); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) driver.Frame();
    state.counters["rss_MB"] = ProcessMemoryMb("VmRSS:");
    state.counters["peak_rss_MB"] = ProcessMemoryMb("VmHWM:");
    state.counters["frame_s"] = driver.frameSeconds();
}

void BM_LobbyHeadless(benchmark::State& s) { Frames(s, Where::Lobby, false); }
void BM_MachineHeadless(benchmark::State& s) { Frames(s, Where::Machine, false); }
void BM_LobbyDrawn(benchmark::State& s) { Frames(s, Where::Lobby, true); }
void BM_MachineDrawn(benchmark::State& s) { Frames(s, Where::Machine, true); }
BENCHMARK(BM_LobbyHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MachineHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LobbyDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MachineDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
