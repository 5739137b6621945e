// 10,000 running routines and 10,000 running tweens per frame, each against the same
// number of plain std::function callbacks doing the same work in the same run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/Engine.h"
#include "platform/anim/Routine.h"
#include "platform/anim/Tween.h"

using namespace Nabtopia::Platform;

namespace {

constexpr int kCount = 10000;
constexpr double kFrame = 1.0 / 60.0;

Routine Ticker(long* counter) {
    for (;;) {
        ++*counter;
        co_await NextStep();
    }
}

Routine Sleeper(long* counter) {
    for (;;) {
        ++*counter;
        co_await WaitForSeconds(1e6f);
    }
}

// 10,000 routines of one kind in the frame phase, one engine frame per iteration.
void RunRoutines(benchmark::State& state, Routine (*make)(long*)) {
    Engine engine;
    long counter = 0;
    for (int i = 0; i < kCount; ++i) Routines::Start(make(&counter), Phase::Frame);
    engine.RunFrame(kFrame);
    for (auto _ : state) engine.RunFrame(kFrame);
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * kCount);
}

// Every routine resumes once per frame.
void BM_RoutinesResumedPerFrame(benchmark::State& state) { RunRoutines(state, Ticker); }
BENCHMARK(BM_RoutinesResumedPerFrame)->Unit(benchmark::kMicrosecond);

// Every routine waits a long time: the cost of testing waits that are not due.
void BM_RoutinesWaitingPerFrame(benchmark::State& state) { RunRoutines(state, Sleeper); }
BENCHMARK(BM_RoutinesWaitingPerFrame)->Unit(benchmark::kMicrosecond);

// The routines' work as plain callbacks, called from a vector once per frame.
void BM_PlainCallbacksPerFrame(benchmark::State& state) {
    Engine engine;
    long counter = 0;
    std::vector<std::function<void()>> callbacks;
    for (int i = 0; i < kCount; ++i) callbacks.emplace_back([&counter] { ++counter; });
    for (auto _ : state) {
        engine.RunFrame(kFrame);
        for (auto& f : callbacks) f();
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainCallbacksPerFrame)->Unit(benchmark::kMicrosecond);

// Value tweens with an update callback, looping without end.
void BM_ValueTweensPerFrame(benchmark::State& state) {
    Engine engine;
    GameObject* owner = GameObject::Create("Owner");
    float sink = 0;
    for (int i = 0; i < kCount; ++i)
        Tweens::Value(*owner, 0.0f, 1.0f, 0.5f + i * 1e-5f)
            .SetEase(Ease::InOutSine)
            .SetLoopPingPong()
            .OnUpdate([&sink](float v) { sink += v; });
    engine.RunFrame(kFrame);
    for (auto _ : state) engine.RunFrame(kFrame);
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ValueTweensPerFrame)->Unit(benchmark::kMicrosecond);

// The same eased values, each from its own clock, handed to plain callbacks.
void BM_PlainValueCallbacksPerFrame(benchmark::State& state) {
    Engine engine;
    float sink = 0;
    double t = 0;
    std::vector<std::function<void(float)>> callbacks;
    std::vector<float> durations;
    for (int i = 0; i < kCount; ++i) {
        callbacks.emplace_back([&sink](float v) { sink += v; });
        durations.push_back(0.5f + i * 1e-5f);
    }
    for (auto _ : state) {
        engine.RunFrame(kFrame);
        t += kFrame;
        for (int i = 0; i < kCount; ++i) {
            double legs = t / durations[i];
            float progress = static_cast<float>(legs - std::floor(legs));
            callbacks[i](EaseValue(Ease::InOutSine, progress));
        }
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainValueCallbacksPerFrame)->Unit(benchmark::kMicrosecond);

// Local moves of 10,000 objects.
void BM_MoveTweensPerFrame(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < kCount; ++i) {
        GameObject* g = GameObject::Create("o");
        Tweens::MoveLocalY(g->transform(), 5.0f, 0.5f).SetEase(Ease::OutQuint).SetLoopPingPong();
    }
    engine.RunFrame(kFrame);
    for (auto _ : state) engine.RunFrame(kFrame);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_MoveTweensPerFrame)->Unit(benchmark::kMicrosecond);

// The same moves written by plain callbacks.
void BM_PlainMoveCallbacksPerFrame(benchmark::State& state) {
    Engine engine;
    std::vector<std::function<void(float)>> callbacks;
    for (int i = 0; i < kCount; ++i) {
        Transform* t = &GameObject::Create("o")->transform();
        callbacks.emplace_back([t](float y) {
            Vector3 p = t->localPosition();
            p.y = y;
            t->SetLocalPosition(p);
        });
    }
    double t = 0;
    for (auto _ : state) {
        engine.RunFrame(kFrame);
        t += kFrame;
        double legs = t / 0.5;
        float progress = static_cast<float>(legs - std::floor(legs));
        for (auto& f : callbacks) f(5.0f * EaseValue(Ease::OutQuint, progress));
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainMoveCallbacksPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
