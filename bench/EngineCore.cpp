// Hook dispatch against a plain loop of virtual calls, and instantiation of a template
// against building the same tree by hand.

#include <benchmark/benchmark.h>

#include "platform/Engine.h"

using namespace Nabtopia::Platform;

namespace {

// Measures the engine's hook calls and its template copying, each beside a plain counterpart that
// uses the same small component. The frame and loop benchmarks hold 5000 objects with two Spinners
// each; the other two make a tree of the same shape, by Instantiate or object by object, and
// destroy it while timing is paused. Each benchmark creates its Engine before any object.
class Spinner : public Component {
    NAB_COMPONENT(Spinner)
public:
    void Update() override { value += 1.0f; }
    void FixedUpdate() override { value *= 0.999f; }
    float value = 0;
    static void Describe(Fields<Spinner>& f) { f.Field("value", &Spinner::value); }
};

constexpr int kObjects = 5000;

// One frame with exactly one fixed step: 10,000 Update and 10,000 FixedUpdate calls.
void BM_EngineFrame(benchmark::State& state) {
    Engine engine;
    engine.time().fixedDeltaTime = 1.0f / 60.0f;
    for (int i = 0; i < kObjects; ++i) {
        GameObject* g = GameObject::Create("o");
        g->AddComponent<Spinner>();
        g->AddComponent<Spinner>();
    }
    // One frame ahead of the timing, so that work done only in the components' first frame stays
    // out of the figure.
    engine.RunFrame(1.0 / 60);
    for (auto _ : state) engine.RunFrame(1.0 / 60);
    // Items are components, 10,000 per frame, although each one receives two calls.
    state.SetItemsProcessed(state.iterations() * kObjects * 2);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// The same components, called through their virtual hooks from a plain vector.
void BM_PlainVirtualLoop(benchmark::State& state) {
    Engine engine;
    std::vector<Component*> all;
    for (int i = 0; i < kObjects; ++i) {
        GameObject* g = GameObject::Create("o");
        all.push_back(g->AddComponent<Spinner>());
        all.push_back(g->AddComponent<Spinner>());
    }
    for (auto _ : state) {
        // All FixedUpdate calls come before the first Update, in two passes over the vector.
        for (Component* c : all) c->FixedUpdate();
        for (Component* c : all) c->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects * 2);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

// A 200-object tree: 10 branches of 19 leaves each, a Spinner on every object.
std::unique_ptr<GameObject> BuildTemplate() {
    // Detached objects are held by unique_ptr, and AdoptChild takes them over, so the caller ends
    // up owning the whole tree through the root.
    auto root = GameObject::CreateDetached("Root");
    root->AddComponent<Spinner>();
    for (int b = 0; b < 10; ++b) {
        auto branch = GameObject::CreateDetached("Branch");
        branch->AddComponent<Spinner>();
        for (int l = 0; l < 18 + (b == 0 ? 1 : 0); ++l) {
            auto leaf = GameObject::CreateDetached("Leaf");
            leaf->transform().SetLocalPosition({static_cast<float>(l), 0, 0});
            leaf->AddComponent<Spinner>();
            branch->AdoptChild(std::move(leaf));
        }
        root->AdoptChild(std::move(branch));
    }
    return root;
}

void BM_Instantiate200(benchmark::State& state) {
    Engine engine;
    auto tpl = BuildTemplate();
    for (auto _ : state) {
        GameObject* copy = Instantiate(*tpl);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        // Without this the scene would grow with each iteration; the pause keeps its cost out of
        // the result.
        engine.DestroyImmediate(copy);
        state.ResumeTiming();
    }
}
// Sorts a copy because the results arrive const. Of the five repetitions, index 5 / 2 = 2 is the
// middle one.
BENCHMARK(BM_Instantiate200)->Unit(benchmark::kMicrosecond)->ComputeStatistics("median", [](const std::vector<double>& v) {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s[s.size() / 2];
})->Repetitions(5);

void BM_BuildByHand200(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) {
        GameObject* root = GameObject::Create("Root");
        root->AddComponent<Spinner>();
        for (int b = 0; b < 10; ++b) {
            GameObject* branch = GameObject::Create("Branch", root);
            branch->AddComponent<Spinner>();
            // Has to stay the same as the leaf count in BuildTemplate, or the two benchmarks would
            // build different trees.
            for (int l = 0; l < 18 + (b == 0 ? 1 : 0); ++l) {
                GameObject* leaf = GameObject::Create("Leaf", branch);
                leaf->transform().SetLocalPosition({static_cast<float>(l), 0, 0});
                leaf->AddComponent<Spinner>();
            }
        }
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        engine.DestroyImmediate(root);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildByHand200)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
