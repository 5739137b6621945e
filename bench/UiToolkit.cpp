// An interface of 1,500 elements, 300 of them texts in the five languages, at 720 x 1280:
// the layout pass, whole interface frames (unchanged, one tween, rebuilt from nothing),
// the quads when every text changes, and a pointer raycast, without GL; then whole
// frames drawn by GL (llvmpipe under Xvfb), finished inside each iteration, where CPU
// time is this thread's only.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/anim/Tween.h"
#include "platform/render/Graphics.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using namespace Nabtopia::Platform;

namespace {

const char* const kTexts[TextLanguage::Count] = {
    "상품을 뽑아 보세요 %d", "Grab the prize %d", "景品をゲット %d", "抓到奖品了 %d", "抓到獎品了 %d",
};

GameObject* Element(const std::string& name, GameObject* parent, Vector2 aMin, Vector2 aMax, Vector2 pos, Vector2 size) {
    GameObject* g = GameObject::Create(name, parent, true);
    RectTransform* rt = g->rectTransform();
    rt->anchorMin = aMin;
    rt->anchorMax = aMax;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return g;
}

// 100 rows of 15 elements: the row's background, 11 icons (one group of them faded),
// and 3 texts; the rows sit in a clipped list, as the game's scroll views do.
struct Interface {
    std::vector<Text*> texts;
    int elements = 0;

    explicit Interface(Engine&) {
        Screen::SetResolution(720, 1280, false);
        GameObject* canvas = GameObject::Create("Canvas", nullptr, true);
        canvas->AddComponent<Canvas>();
        GameObject* list = Element("List", canvas, {0, 0}, {1, 1}, {0, 0}, {-40, -40});
        list->AddComponent<RectMask2D>();
        list->AddComponent<Image>()->color_ = {0.1f, 0.1f, 0.1f, 1};
        ++elements;
        auto sprite = Sprite::Create(std::make_shared<Texture>(64, 64, "icon"));
        for (int r = 0; r < 100; ++r) {
            GameObject* row = Element("Row" + std::to_string(r), list, {0, 1}, {1, 1}, {0, -40.0f - 60.0f * r}, {-20, 56});
            row->AddComponent<Image>()->color_ = {0.3f, 0.3f, 0.4f, 1};
            ++elements;
            GameObject* icons = Element("Icons", row, {0, 0}, {0.5f, 1}, {0, 0}, {0, 0});
            if (r % 4 == 0) icons->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
            for (int i = 0; i < 11; ++i) {
                GameObject* icon = Element("Icon" + std::to_string(i), icons, {0, 0.5f}, {0, 0.5f}, {20.0f + 28 * i, 0}, {24, 24});
                auto* img = icon->AddComponent<Image>();
                img->sprite = sprite;
                if (i == 10) {
                    img->imageType = ImageType::Filled;
                    img->fillAmount = 0.5f;
                }
                ++elements;
            }
            for (int t = 0; t < 3; ++t) {
                GameObject* label = Element("Label" + std::to_string(t), row, {0.5f + t / 6.0f, 0}, {0.5f + (t + 1) / 6.0f, 1}, {0, 0}, {0, 0});
                auto* text = label->AddComponent<Text>();
                int language = (r * 3 + t) % TextLanguage::Count;
                text->language = language;
                text->font = Font::ForLanguage(language);
                text->fontSize = 18;
                text->alignment = TextAnchor::MiddleCenter;
                texts.push_back(text);
                ++elements;
            }
        }
        SetTexts(0);
    }
    void SetTexts(int n) {
        char buf[128];
        for (size_t i = 0; i < texts.size(); ++i) {
            std::snprintf(buf, sizeof buf, kTexts[texts[i]->language], n + static_cast<int>(i));
            texts[i]->SetText(buf);
        }
    }
};

void Counters(benchmark::State& state, const Interface& ui, const UiSystem& sys) {
    state.counters["elements"] = ui.elements;
    state.counters["texts"] = static_cast<double>(ui.texts.size());
    state.counters["items"] = static_cast<double>(sys.items().size());
}

// The per-frame layout pass of a still interface (every element checked, none moved).
void BM_LayoutStill(benchmark::State& state) {
    Engine engine;
    Interface ui(engine);
    UiSystem& sys = UiSystem::Of(engine);
    sys.Refresh();
    for (auto _ : state) sys.LayoutRoots();
    Counters(state, ui, sys);
}
BENCHMARK(BM_LayoutStill)->Unit(benchmark::kMicrosecond);

// The window changes size every frame: every element is placed again.
void BM_LayoutResized(benchmark::State& state) {
    Engine engine;
    Interface ui(engine);
    UiSystem& sys = UiSystem::Of(engine);
    bool tall = false;
    for (auto _ : state) {
        tall = !tall;
        Screen::SetResolution(720, tall ? 1440 : 1280, false);
        sys.LayoutRoots();
    }
    Screen::SetResolution(720, 1280, false);
    Counters(state, ui, sys);
}
BENCHMARK(BM_LayoutResized)->Unit(benchmark::kMicrosecond);

// One interface frame as the game runs it (the engine's frame with its layout pass and
// tweens, then the draw list, the quads ready for GL and a pointer raycast), in three
// cases of the same run: nothing changed, one tween moving one icon, and everything
// done again from nothing.
enum class FrameCase { Unchanged, OneTween, FullRebuild };

void InterfaceFrame(benchmark::State& state, FrameCase kind) {
    Engine engine;
    Interface ui(engine);
    UiSystem& sys = UiSystem::Of(engine);
    UiMesh mesh;
    sys.Refresh();
    sys.BuildMesh(mesh, 1.0f);  // the glyphs enter the atlas once
    if (kind == FrameCase::OneTween) {
        RectTransform& icon = *engine.Find("Canvas/List/Row3/Icons/Icon2")->rectTransform();
        Tweens::MoveAnchored(icon, icon.anchoredPosition + Vector2{0, 12}, 0.5f).SetLoopPingPong(-1);
    }
    uint64_t builds = 0, lastVersion = mesh.version;
    for (auto _ : state) {
        engine.RunFrames(1);
        if (kind == FrameCase::FullRebuild) sys.Invalidate();
        sys.Refresh();
        sys.BuildMesh(mesh, 1.0f);
        benchmark::DoNotOptimize(sys.Raycast({360, 640}));
        if (mesh.version != lastVersion) ++builds;
        lastVersion = mesh.version;
    }
    Counters(state, ui, sys);
    state.counters["quads"] = mesh.quadCount();
    state.counters["batches"] = static_cast<double>(mesh.batches.size());
    // Share of frames whose quads were made again.
    state.counters["rebuilt"] = state.iterations() ? static_cast<double>(builds) / static_cast<double>(state.iterations()) : 0;
}
void BM_FrameUnchanged(benchmark::State& state) { InterfaceFrame(state, FrameCase::Unchanged); }
void BM_FrameOneTween(benchmark::State& state) { InterfaceFrame(state, FrameCase::OneTween); }
void BM_FrameFullRebuild(benchmark::State& state) { InterfaceFrame(state, FrameCase::FullRebuild); }
BENCHMARK(BM_FrameUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOneTween)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameFullRebuild)->Unit(benchmark::kMicrosecond);

// The same with all 300 texts changed every frame (counters ticking): each is laid out again.
void BM_LayoutAndDrawNewTexts(benchmark::State& state) {
    Engine engine;
    Interface ui(engine);
    UiSystem& sys = UiSystem::Of(engine);
    UiMesh mesh;
    sys.Refresh();
    sys.BuildMesh(mesh, 1.0f);
    int n = 0;
    for (auto _ : state) {
        ui.SetTexts(++n % 1000);
        sys.Refresh();
        sys.BuildMesh(mesh, 1.0f);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    Counters(state, ui, sys);
    state.counters["quads"] = mesh.quadCount();
}
BENCHMARK(BM_LayoutAndDrawNewTexts)->Unit(benchmark::kMicrosecond);

// One raycast over the draw list: a point on the bottom-most element (every element
// above it is tested first) and a point that hits nothing.
void BM_Raycast(benchmark::State& state) {
    Engine engine;
    Interface ui(engine);
    UiSystem& sys = UiSystem::Of(engine);
    sys.Refresh();
    const Vector2 p = state.range(0) == 0 ? Vector2{25, 1255} : Vector2{5, 5};
    const UiItem* hit = nullptr;
    for (auto _ : state) {
        hit = sys.Raycast(p);
        benchmark::DoNotOptimize(hit);
    }
    state.SetLabel(hit ? "hit " + hit->graphic->gameObject().Path() : "miss");
    Counters(state, ui, sys);
}
BENCHMARK(BM_Raycast)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What the event system does for a press: bring the draw list up to date, then raycast.
void BM_RefreshAndRaycast(benchmark::State& state) {
    Engine engine;
    Interface ui(engine);
    EventSystem& events = engine.Module<EventSystem>();
    UiSystem& sys = UiSystem::Of(engine);
    for (auto _ : state) benchmark::DoNotOptimize(events.RaycastTop({360, 640}));
    Counters(state, ui, sys);
}
BENCHMARK(BM_RefreshAndRaycast)->Unit(benchmark::kMicrosecond);

// A whole frame with a window: layout, draw list, quads, upload and GL draw calls.
void BM_FrameWithGl(benchmark::State& state) {
    Engine engine;
    Graphics& graphics = engine.Module<Graphics>();
    WindowOptions o;
    o.hidden = true;
    o.offscreenFallback = true;
    if (!graphics.Open(o)) {
        state.SkipWithError(("no GL context: " + graphics.error()).c_str());
        return;
    }
    Interface ui(engine);
    graphics.RenderFrame(false);  // the glyphs enter the atlas once
    glFinish();
    for (auto _ : state) {
        graphics.RenderFrame(false);
        glFinish();
    }
    Counters(state, ui, UiSystem::Of(engine));
}
BENCHMARK(BM_FrameWithGl)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
