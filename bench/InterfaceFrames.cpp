// The game's whole interface as a player meets it: the real scene booted headless through
// its start-up, then one interface frame (the engine's frame with layout and tweens, the
// draw list, the quads ready for GL and a pointer raycast) in the lobby and inside the
// first machine, each unchanged, with one tween running, and rebuilt from nothing.

#include <benchmark/benchmark.h>

#include "core/GameManager.h"
#include "core/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/TypeRegistry.h"
#include "platform/anim/Tween.h"
#include "platform/app/PlatformTypes.h"
#include "platform/ui/UiSystem.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiManager.h"

using namespace Nabtopia;
using namespace Nabtopia::Platform;

namespace {

enum class Where { Lobby, Machine };
enum class FrameCase { Unchanged, OneTween, FullRebuild };

// Runs the start-up to the lobby (closing the first play's welcome), then enters machine 0
// when asked; false when the game did not get there.
bool Boot(Engine& engine, Where where) {
    Log::SetQuiet(true);
    RegisterPlatformTypes(TypeRegistry::Global());
    Game::RegisterGameTypes(TypeRegistry::Global());
    engine.LoadScene("scenes/Main");
    Game::GameManager* gm = Game::GameManager::Instance();
    if (!gm) return false;
    engine.RunFrame(1.0 / 60.0);  // the start-up begins with the first frame
    for (int i = 0; i < 60 * 30 && gm->starting; ++i) {
        if (Game::SubPopupMaker* popup = Game::SubPopupMaker::Instance(); popup && popup->IsOpen()) popup->Close();
        engine.RunFrame(1.0 / 60.0);
    }
    if (gm->starting) return false;
    engine.RunFor(1.0);
    if (where == Where::Machine) {
        // A mission set running, so entering fills the cabinet and plays.
        if (gm->user.myMachineData.empty()) return false;
        Game::SaveMachineData& data = gm->user.myMachineData[0];
        data.initMission = true;
        data.currentMission = {{0, 0, 3, false}, {1, 0, 3, false}, {2, 0, 3, false}};
        gm->EnterMachinePlay(0);
        engine.RunFor(6.0);
        if (gm->gameScreen != 2) return false;
    }
    return true;
}

void InterfaceFrame(benchmark::State& state, Where where, FrameCase kind) {
    Engine engine{EngineOptions{NAB_ASSETS_DIR, "", true}};
    if (!Boot(engine, where)) {
        state.SkipWithError("the game did not reach the screen");
        return;
    }
    UiSystem& sys = UiSystem::Of(engine);
    UiMesh mesh;
    sys.Refresh();
    sys.BuildMesh(mesh, 1.0f);
    if (kind == FrameCase::OneTween) {
        // The top bar's coin, as a coin gain moves it.
        GameObject* coin = engine.Find("UiCamera/Canvas/Canvas_Top/CoinRoot/Coin");
        if (coin && coin->rectTransform()) {
            RectTransform& rt = *coin->rectTransform();
            Tweens::MoveAnchored(rt, rt.anchoredPosition + Vector2{0, 12}, 0.5f).SetLoopPingPong(-1);
        }
    }
    for (auto _ : state) {
        engine.RunFrames(1);
        if (kind == FrameCase::FullRebuild) sys.Invalidate();
        sys.Refresh();
        sys.BuildMesh(mesh, 1.0f);
        benchmark::DoNotOptimize(sys.Raycast({360, 640}));
    }
    state.counters["items"] = static_cast<double>(sys.items().size());
    state.counters["quads"] = mesh.quadCount();
    state.counters["batches"] = static_cast<double>(mesh.batches.size());
}

void BM_LobbyUnchanged(benchmark::State& s) { InterfaceFrame(s, Where::Lobby, FrameCase::Unchanged); }
void BM_LobbyOneTween(benchmark::State& s) { InterfaceFrame(s, Where::Lobby, FrameCase::OneTween); }
void BM_LobbyFullRebuild(benchmark::State& s) { InterfaceFrame(s, Where::Lobby, FrameCase::FullRebuild); }
void BM_MachineUnchanged(benchmark::State& s) { InterfaceFrame(s, Where::Machine, FrameCase::Unchanged); }
void BM_MachineOneTween(benchmark::State& s) { InterfaceFrame(s, Where::Machine, FrameCase::OneTween); }
void BM_MachineFullRebuild(benchmark::State& s) { InterfaceFrame(s, Where::Machine, FrameCase::FullRebuild); }
BENCHMARK(BM_LobbyUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LobbyOneTween)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LobbyFullRebuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MachineUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MachineOneTween)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MachineFullRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
