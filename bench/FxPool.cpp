// Effects from the pools against effects made and destroyed each time, in the same run:
// showing an effect and giving it back, each followed by one frame (which runs the
// delayed calls and tweens that a shown effect starts; a frame with nothing shown is
// BM_FrameAlone), and a frame with bursts playing. Headless, no GL.

#include <benchmark/benchmark.h>

#include "platform/Log.h"
#include "ui/UiFxScene.h"

using namespace Nabtopia::Platform;
using namespace Nabtopia::Game;
using Nabtopia::Game::Testing::FxPoolSizes;
using Nabtopia::Game::Testing::UiFxScene;

namespace {

const char* const kTemplates[] = {"Prefabs/Fx/PrizeBurst", "Prefabs/Fx/CoinText", "Prefabs/Fx/PrizeFlyer"};

void SetLabel(benchmark::State& state) { state.SetLabel(kTemplates[state.range(0)]); }

// Spawn, then the copy hides itself again (as DespawnFx and UiFx do when they are done).
void BM_PoolSpawnAndReturn(benchmark::State& state) {
    Log::SetQuiet(true);
    UiFxScene s;
    FxManager* fx = s.CreateFx();
    const Vector3 at{0.1f, 0.9f, 0.2f};
    const int which = static_cast<int>(state.range(0));
    for (auto _ : state) {
        GameObject* shown = nullptr;
        if (which == 0) {
            fx->SpawnGameFx(at, FxManager::PrizeBurst);
            shown = &fx->gameFx[0].pool[0]->gameObject();
        } else if (which == 1) {
            fx->SpawnUiText(0, 2, at);
            shown = &fx->uiFx[0].pool[0]->gameObject();
        } else {
            fx->SpawnUiFx(at, s.slot, 0, nullptr);
            shown = &fx->uiFx[1].pool[0]->gameObject();
        }
        shown->SetActive(false);
        s.engine.RunFrame(Testing::kFrame);
        benchmark::DoNotOptimize(shown);
    }
    SetLabel(state);
}
BENCHMARK(BM_PoolSpawnAndReturn)->DenseRange(0, 2);

// The frame of the two benchmarks above with nothing shown, to subtract.
void BM_FrameAlone(benchmark::State& state) {
    Log::SetQuiet(true);
    UiFxScene s;
    s.CreateFx();
    for (auto _ : state) s.engine.RunFrame(Testing::kFrame);
}
BENCHMARK(BM_FrameAlone);

// The same effect copied from its template where it is needed and destroyed afterwards.
void BM_CreateAndDestroy(benchmark::State& state) {
    Log::SetQuiet(true);
    UiFxScene s;
    FxManager* fx = s.CreateFx();
    const int which = static_cast<int>(state.range(0));
    const GameObject& tpl = s.engine.resources().RequireTemplate(kTemplates[which]);
    GameObject* parent = which == 0 ? &fx->gameObject() : fx->uiFxPool.get();
    const Vector3 at{0.1f, 0.9f, 0.2f};
    for (auto _ : state) {
        GameObject* copy = Instantiate(tpl, at, Quaternion::Identity(), parent);
        if (UiFx* u = copy->GetComponent<UiFx>()) {
            // Made hidden by itself when not armed; arm and show it as a spawn would.
            u->worldPosition = at;
            u->target = s.slot;
            u->armed = true;
            copy->SetActive(true);
        }
        s.engine.DestroyImmediate(copy);
        s.engine.RunFrame(Testing::kFrame);
        benchmark::DoNotOptimize(copy);
    }
    SetLabel(state);
}
BENCHMARK(BM_CreateAndDestroy)->DenseRange(0, 2);

// One frame with `n` world bursts and `n` coin texts playing, against the same frame with
// nothing shown.
void BM_FrameWithEffects(benchmark::State& state) {
    Log::SetQuiet(true);
    UiFxScene s;
    FxPoolSizes sizes;
    sizes.prizeBurst = sizes.coinText = 8;
    FxManager* fx = s.CreateFx(sizes);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) {
            fx->SpawnGameFx({0.05f * i, 0.9f, 0}, FxManager::PrizeBurst);
            fx->SpawnUiText(0, 2, {0.05f * i, 0.9f, 0});
        }
        state.ResumeTiming();
        s.engine.RunFrame(Testing::kFrame);
        state.PauseTiming();
        for (const auto& t : fx->gameFx[0].pool) t->gameObject().SetActive(false);
        for (const auto& u : fx->uiFx[0].pool) u->gameObject().SetActive(false);
        state.ResumeTiming();
    }
    state.counters["effects"] = 2 * n;
}
BENCHMARK(BM_FrameWithEffects)->Arg(0)->Arg(8);

}  // namespace

BENCHMARK_MAIN();
