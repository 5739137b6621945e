// A dialog from Show to fully shown (the 0.28 s vertical opening, 17 frames at 60 per
// second) and to closed again, and a main-menu tap to its page fully shown (the frame's
// rise, or a page's slide from another), on the game's own scene headless: the CPU cost
// of those frames. Compared with the same frames of the lobby with nothing opening.

#include <benchmark/benchmark.h>

#include "core/GameManager.h"
#include "core/GameTypes.h"
#include "controls/NabTopiaButton.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/TypeRegistry.h"
#include "platform/app/PlatformTypes.h"
#include "platform/render/Screen.h"
#include "ui/Intro.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiManager.h"

namespace {

using namespace Nabtopia;
using namespace Nabtopia::Game;

constexpr double kFrame = 1.0 / 60.0;

struct Scene {
    Scene() {
        Platform::Log::SetQuiet(true);
        Platform::Screen::SetResolution(720, 1280, false);
        Platform::RegisterPlatformTypes(Platform::TypeRegistry::Global());
        RegisterGameTypes(Platform::TypeRegistry::Global());
        engine.LoadScene("scenes/Main");
        GameManager* gm = GameManager::Instance();
        // The shell is built here, in place of the start-up.
        gm->runStartup = false;
        gm->user.myMachineData.assign(gm->machines.size(), SaveMachineData{});
        gm->user.tutorial = gm->user.control02Tutorial = gm->user.prizeShopTutorial = gm->user.exchangeCoinTutorial = true;
        ui = UiManager::Instance();
        ui->InitializeUi();
        if (ui->intro) ui->intro->gameObject().SetActive(false);
        popup = ui->subPopupMaker.get();
    }
    Platform::Engine engine{Platform::EngineOptions{NAB_ASSETS_DIR, "", true}};
    UiManager* ui = nullptr;
    SubPopupMaker* popup = nullptr;
};

// Opening frames (until input is back) and closing frames of one dialog kind.
void BM_DialogOpenAndClose(benchmark::State& state) {
    Scene s;
    const int kind = static_cast<int>(state.range(0));
    int frames = 0;
    for (auto _ : state) {
        // The exchange shows four copies of a rank-3 prize.
        s.popup->amount = 4;
        s.popup->itemIndex = 3;
        // As the tap that asks for it: input is off until the dialog is in.
        s.ui->inputEnabled = false;
        s.popup->Show(kind);
        do {
            s.engine.RunFrame(kFrame);
            ++frames;
        } while (!s.ui->inputEnabled);
        s.popup->Close();
        do {
            s.engine.RunFrame(kFrame);
            ++frames;
        } while (s.popup->IsOpen());
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DialogOpenAndClose)->Arg(0)->Arg(6)->Arg(36)->Unit(benchmark::kMillisecond);

// A tap on menu button p until its page is in and input is back; with `from` >= 0 the
// popup is open on that page first, so the tap switches. The close that follows each
// round is not timed. (The customize page needs built cabinets: bench_ShopPages.)
void BM_MenuTapToPageShown(benchmark::State& state) {
    Scene s;
    const int page = static_cast<int>(state.range(0));
    const int from = static_cast<int>(state.range(1));
    auto tap = [&](int p) {
        s.ui->inputEnabled = true;
        s.ui->menuButtons[static_cast<size_t>(p)].button->Click();
    };
    auto settle = [&] {
        int n = 0;
        do {
            s.engine.RunFrame(kFrame);
            ++n;
        } while (s.ui->popupRoutine.IsRunning() || !s.ui->inputEnabled);
        return n;
    };
    int frames = 0;
    for (auto _ : state) {
        if (from >= 0) {
            state.PauseTiming();
            tap(from);
            settle();
            state.ResumeTiming();
        }
        tap(page);
        frames += settle();
        state.PauseTiming();
        tap(page);
        settle();
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.SetLabel(from >= 0 ? "switch" : "open");
}
BENCHMARK(BM_MenuTapToPageShown)
    ->Args({0, -1})
    ->Args({1, -1})
    ->Args({3, -1})
    ->Args({1, 3})
    ->Args({3, 1})
    ->Unit(benchmark::kMillisecond);

// The same number of frames with nothing opening.
void BM_LobbyFrames(benchmark::State& state) {
    Scene s;
    for (auto _ : state)
        for (int i = 0; i < static_cast<int>(state.range(0)); ++i) s.engine.RunFrame(kFrame);
}
BENCHMARK(BM_LobbyFrames)->Arg(34)->Arg(38)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
