// Simulated seconds of play per CPU second: a headless cabinet played for 100 grabs by
// the scripted player of the grab statistics test (steering, the grab routine, the carry
// and the refills), in each of the three cabinets with its starting claw.

#include <benchmark/benchmark.h>

#include <ctime>

#include "machine/GrabStatisticsPlayer.h"

namespace {

using Nabtopia::Game::GrabStatistics::Cabinet;

double CpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

void BM_HundredGrabs(benchmark::State& state) {
    const int machine = int(state.range(0));
    double simulated = 0, cpu = 0;
    int won = 0;
    for (auto _ : state) {
        // Building the cabinet (template load, set-up) is not part of the figure.
        Cabinet cab(machine, 0, 4242u);
        const double cpu0 = CpuSeconds(), sim0 = cab.simulatedSeconds();
        const int won0 = cab.prizesReceived();
        cab.Refill();
        for (int g = 0; g < 100; ++g) {
            if (cab.machine().livePrizes.size() < 4) cab.Refill();
            float x = 0, z = 0;
            if (!cab.PickTarget(x, z)) cab.PickRandom(x, z);
            cab.SteerTo(x, z);
            cab.Grab();
        }
        cpu += CpuSeconds() - cpu0;
        simulated += cab.simulatedSeconds() - sim0;
        won += cab.prizesReceived() - won0;
    }
    state.counters["simulated_s"] = simulated / double(state.iterations());
    state.counters["sim_s_per_cpu_s"] = cpu > 0 ? simulated / cpu : 0;
    state.counters["prizes_won"] = double(won) / double(state.iterations());
}
BENCHMARK(BM_HundredGrabs)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
