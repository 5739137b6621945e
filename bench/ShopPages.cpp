// Main popup pages 2 and 3 on the game's scene with its three cabinets: the full build
// and the update of the prize shop and book and of the customize lists, and one frame
// with the customize page open and its preview drawn (GL, 720 x 1280) against the same
// frame with the page closed.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "controls/ControlManager.h"
#include "core/GameManager.h"
#include "core/GameTypes.h"
#include "machine/ClawMachine.h"
#include "missions/Customize.h"
#include "missions/Prizes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/anim/Routine.h"
#include "platform/app/PlatformTypes.h"
#include "platform/render/Graphics.h"
#include "platform/render/Screen.h"
#include "ui/Intro.h"
#include "ui/UiManager.h"

using namespace Nabtopia;
using namespace Nabtopia::Platform;
using Game::GameManager;
using Game::UiManager;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The scene as start-up leaves it, with 12 prizes collected on machine 0.
void BuildScene(Engine& engine) {
    static bool registered = false;
    if (!registered) {
        RegisterPlatformTypes(TypeRegistry::Global());
        Game::RegisterGameTypes(TypeRegistry::Global());
        registered = true;
    }
    Log::SetQuiet(true);
    Screen::SetResolution(720, 1280, false);
    engine.LoadScene("scenes/Main");
    GameManager* gm = GameManager::Instance();
    gm->runStartup = false;  // built here, as the start-up would
    for (size_t i = 0; i < gm->machines.size(); ++i) {
        Game::ClawMachineInfo& info = gm->machines[i];
        GameObject* cabinet = Instantiate(*info.prefab, Vector3{static_cast<float>(i) * 5, 0, 0}, Quaternion::Identity());
        auto* m = cabinet->GetComponent<Game::ClawMachine>();
        m->machineInfo.machineId = static_cast<int>(i);
        info.clawMachine = m;
        RoutineHandle h = Routines::Start(m->SetupRoutine(), Phase::Fixed);
        for (int k = 0; k < 200 && h.IsRunning(); ++k) engine.RunFrame(kFrame);
    }
    gm->user.myMachineData.clear();
    for (size_t i = 0; i < gm->machines.size(); ++i) gm->CreateMachineData(static_cast<int>(i));
    for (size_t i = 0; i < 12; ++i) {
        gm->user.myMachineData[0].collection[i] = true;
        gm->user.myMachineData[0].collectionCount[i] = static_cast<int>(i) + 1;
    }
    gm->user.currMachineId = 0;
    gm->currentMachine = gm->machines[0].clawMachine;
    gm->user.coin = 5000;
    gm->user.tutorial = gm->user.control02Tutorial = gm->user.prizeShopTutorial = gm->user.exchangeCoinTutorial = true;
    // The interface is built while the game is starting, so no page shows its preview.
    gm->starting = true;
    UiManager::Instance()->InitializeUi();
    gm->starting = false;
    if (UiManager::Instance()->intro) engine.DestroyImmediate(&UiManager::Instance()->intro->gameObject());
    engine.RunFor(0.2, kFrame);
}

void BM_PrizesFullBuild(benchmark::State& state) {
    Engine engine(EngineOptions{NAB_ASSETS_DIR, "", true});
    BuildScene(engine);
    Game::Prizes& p = *UiManager::Instance()->prizes;
    for (auto _ : state) {
        p.ResetFlags();
        p.Refresh();
    }
}
BENCHMARK(BM_PrizesFullBuild)->Unit(benchmark::kMicrosecond);

void BM_PrizesUpdate(benchmark::State& state) {
    Engine engine(EngineOptions{NAB_ASSETS_DIR, "", true});
    BuildScene(engine);
    Game::Prizes& p = *UiManager::Instance()->prizes;
    GameManager* gm = GameManager::Instance();
    p.Refresh();
    for (auto _ : state) {
        // A prize won again and one won for the first time since the last opening.
        gm->collectionCountChanged = true;
        gm->collectionGrew = true;
        p.Refresh();
    }
}
BENCHMARK(BM_PrizesUpdate)->Unit(benchmark::kMicrosecond);

void BM_CustomizeFullBuild(benchmark::State& state) {
    Engine engine(EngineOptions{NAB_ASSETS_DIR, "", true});
    BuildScene(engine);
    Game::Customize& c = *UiManager::Instance()->customize;
    for (auto _ : state) {
        c.ResetTempValues();
        c.Refresh();
        c.ClosePreview();
    }
}
BENCHMARK(BM_CustomizeFullBuild)->Unit(benchmark::kMicrosecond);

void BM_CustomizeUpdate(benchmark::State& state) {
    Engine engine(EngineOptions{NAB_ASSETS_DIR, "", true});
    BuildScene(engine);
    Game::Customize& c = *UiManager::Instance()->customize;
    c.Refresh();
    c.ClosePreview();
    for (auto _ : state) {
        c.Refresh();
        c.ClosePreview();
    }
}
BENCHMARK(BM_CustomizeUpdate)->Unit(benchmark::kMicrosecond);

// One frame, GL finished inside the iteration; arg 1 with page 2 open and its preview.
void BM_FrameCustomizePreview(benchmark::State& state) {
    Engine engine(EngineOptions{NAB_ASSETS_DIR, "", false});
    Graphics& graphics = engine.Module<Graphics>();
    WindowOptions o;
    o.width = 720;
    o.height = 1280;
    o.hidden = true;
    o.offscreenFallback = true;
    if (!graphics.Open(o)) {
        state.SkipWithError(("no GL context: " + graphics.error()).c_str());
        return;
    }
    BuildScene(engine);
    UiManager* ui = UiManager::Instance();
    if (state.range(0) == 1) {
        ui->currentPage = 2;
        ui->ToggleMainPopup(true);
    }
    engine.RunFor(1.0, kFrame);
    glFinish();
    Game::ControlManager* cm = Game::ControlManager::Instance();
    const bool previewDrawn = cm && cm->previewCamera && cm->previewCamera->isActiveAndEnabled() && cm->previewCamera->targetTexture;
    if (state.range(0) == 1 && !previewDrawn) {
        state.SkipWithError("the customize preview is not drawn");
        return;
    }
    for (auto _ : state) {
        engine.RunFrame(kFrame);
        glFinish();
    }
    state.counters["drawCalls"] = graphics.lastFrameStats().drawCalls;
    state.counters["cameras"] = graphics.lastFrameStats().cameras;
    state.SetLabel(state.range(0) == 1 ? "page 2 with preview" : "lobby");
}
BENCHMARK(BM_FrameCustomizePreview)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
