// A whole mission set played headless on the test cabinet: prizes of the open missions
// go into the basket one result at a time until all three missions are complete (the
// result sequences with their count-ups, banners, clearing and refills, physics running
// throughout). Figures: simulated seconds of play per CPU second over the set, and CPU
// per frame while a result sequence runs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

#include "platform/Log.h"
#include "platform/anim/Routine.h"
#include "support/HeadlessScene.h"
#include "ui/SubPopupMaker.h"

namespace {

using namespace Nabtopia::Game;
using namespace Nabtopia::Platform;

constexpr double kStep = 1.0 / 50.0;
double CpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

struct SetScene {
    SetScene() {
        Log::SetQuiet(true);
        Testing::RegisterAllTypes();
        gm = Testing::CreateGameManager([](GameManager& g) {
            g.physicsRate = 50;
            g.user.coin = 500;
            g.user.noAds = true;
            g.user.rating = true;
            g.user.myMachineData.resize(1);
        });
        Testing::MachineShell shell = Testing::CreateMachineShell(*gm);
        hud = shell.hud;
        GameObject* popup = GameObject::Create("SubPopup");
        popup->AddComponent<SubPopupMaker>();
        popup->SetActive(false);
        machine = Testing::PlaceCabinet(engine, "Prefabs/TestCabinet", 0, 7);
        gm->machines.resize(1);
        gm->machines[0].clawMachine = machine;
        gm->currentMachine = machine;
        RoutineHandle setup = Routines::Start(machine->SetupRoutine(), Phase::Fixed);
        while (setup.IsRunning()) engine.RunFrame(kStep);
        Testing::EnterCabinet(*gm, *machine);
        SaveMachineData& d = gm->user.myMachineData[0];
        d.initMission = true;
        d.currentMission.assign(3, MissionInfo{});
        const size_t kinds = machine->prizes.size();
        d.collection.assign(kinds, false);
        d.newCollection.assign(kinds, false);
        d.collectionCount.assign(kinds, 0);
        for (int i = 0; i < 3; ++i) {
            d.currentMission[size_t(i)].prizeIndex = i;
            d.currentMission[size_t(i)].countMax = 3;
        }
        machine->pooledPrizeIndex = {0, 1, 2};
        machine->BuildPrizePools(false);
        RoutineHandle fill = Routines::Start(machine->SpawnPrizesRoutine(), Phase::Fixed);
        while (fill.IsRunning()) engine.RunFrame(kStep);
    }
    // The next prize of an open mission into the basket; false once the set has ended.
    bool DropNext() {
        const auto& missions = gm->user.myMachineData[0].currentMission;
        for (const MissionInfo& m : missions) {
            if (m.complete) continue;
            auto it = std::find_if(machine->livePrizes.begin(), machine->livePrizes.end(),
                                   [&](const CurrPrizeInfo& p) { return p.index == m.prizeIndex; });
            if (it == machine->livePrizes.end()) {
                machine->TakePrizeFromPool(0, m.prizeIndex, machine->spawnPoints[0] - machine->rootT->position(),
                                           Quaternion::Identity());
                continue;
            }
            hud->OnPrizeInBasket(it->prizeT->gameObject());
            return true;
        }
        return false;
    }
    Engine engine{EngineOptions{NAB_FIXTURES_DIR "/machine", "", true}};
    GameManager* gm = nullptr;
    MissionHud* hud = nullptr;
    ClawMachine* machine = nullptr;
};

void BM_MissionSet(benchmark::State& state) {
    double simulated = 0, cpu = 0, resultCpu = 0;
    long resultFrames = 0;
    int completed = 0;
    for (auto _ : state) {
        SetScene s;  // building the cabinet is not part of the figure
        const double cpu0 = CpuSeconds(), sim0 = s.engine.time().time;
        for (int guard = 0; guard < 200 && !s.gm->missionsCompleted; ++guard) {
            if (!s.DropNext()) {
                s.engine.RunFrame(kStep);
                continue;
            }
            while (s.hud->IsProcessing()) {
                const double f0 = CpuSeconds();
                s.engine.RunFrame(kStep);
                resultCpu += CpuSeconds() - f0;
                ++resultFrames;
            }
            s.engine.RunFrame(kStep);  // a moment of play between grabs
        }
        cpu += CpuSeconds() - cpu0;
        completed += s.gm->missionsCompleted ? 1 : 0;
        simulated += s.engine.time().time - sim0;
    }
    state.counters["simulated_s"] = simulated / double(state.iterations());
    state.counters["sim_s_per_cpu_s"] = cpu > 0 ? simulated / cpu : 0;
    state.counters["sets_completed"] = completed;
    state.counters["result_frame_ms"] = resultFrames ? 1000.0 * resultCpu / double(resultFrames) : 0;
}
BENCHMARK(BM_MissionSet)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
