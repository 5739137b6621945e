// One frame of a cabinet with 40 prizes and a claw at 720 x 1280 under the GL renderer,
// against the same frame with rendering switched off (no window, as --headless runs).
// BM_FrameRendered's argument puts faces on the round prizes: 0 none, 1 flat squares
// in front of them, 2 cutout pictures laid on them (as the game's prizes wear them).
// Counters: draw calls and renderers drawn per frame. GL work is finished inside each
// iteration (glFinish), so the wall time includes the rasteriser's threads; CPU time
// is this thread's only.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkyLighting.h"

using namespace Nabtopia::Platform;

namespace {

// Makes a new material on each call. Parts that should share one keep the returned pointer and
// pass it to several Add calls.
MaterialPtr Mat(ShaderKind kind, Color c) {
    auto m = std::make_shared<Material>(kind);
    m->SetColor(c);
    return m;
}

// Position and angles are relative to the parent, the angles in degrees. The returned renderer
// lets the caller adjust the part afterwards, as the prizes do for their faces and shadows.
MeshRenderer* Add(const char* name, GameObject* parent, MeshPtr mesh, MaterialPtr mat, Vector3 pos, Vector3 euler = {}) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetLocalPosition(pos);
    g->transform().SetLocalEulerAngles(euler);
    g->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    auto* r = g->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(mat));
    return r;
}

// The values double as the benchmark's arguments, which are cast straight back to this type, so
// their order must match the registration.
enum Faces { kNoFaces, kFlatFaces, kCutoutFaces };

// Two frames of a face, eyes open and shut, solid only on the features.
TexturePtr FaceTexture() {
    // Each frame is 128 pixels square and the two are stacked, making a texture of 128 by 256.
    const int side = 128;
    auto t = std::make_shared<Texture>(side, 2 * side, "face");
    for (int y = 0; y < 2 * side; ++y)
        for (int x = 0; x < side; ++x) {
            float fx = static_cast<float>(x % side) / side, fy = static_cast<float>(y % side) / side;
            bool eye = false;
            // An eye is an ellipse about 0.063 wide to each side. Weighting the height by 0.5
            // makes it about 0.089 tall to each side in the first frame, an open eye; weighting by
            // 8 leaves 0.022 in the second, a shut one.
            for (float ex : {0.32f, 0.68f}) eye |= (fx - ex) * (fx - ex) + (fy - 0.56f) * (fy - 0.56f) * (y < side ? 0.5f : 8.0f) < 0.004f;
            // The mouth is a thin band along a parabola, 0.33 high in the middle and about 0.024
            // higher at its ends.
            bool mouth = std::abs(fy - 0.33f - 2 * (fx - 0.5f) * (fx - 0.5f)) < 0.02f && std::abs(fx - 0.5f) < 0.11f;
            t->SetPixel(x, y, eye || mouth ? Color32{40, 30, 20, 255} : Color32{255, 220, 190, 0});
        }
    t->Apply();
    return t;
}

// Roughly the machine view: cabinet body, floor, glass, basket, 40 prizes, the claw
// with its light and the blob projector, sun with soft shadows, sky.
void BuildScene(Faces faces = kNoFaces) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    // The camera stands on the negative z side, so the front glass, the claw's light and the flat
    // faces are all placed towards negative z. The position is set before LookAt, which works out
    // the rotation from it.
    camGo->transform().SetPosition({0, 1.6f, -2.6f});
    camGo->transform().LookAt({0, 0.7f, 0});
    camGo->AddComponent<Camera>()->fieldOfView = 50;

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>()->shadows = LightShadows::Soft;

    GameObject* skyGo = GameObject::Create("Sky");
    auto* sky = skyGo->AddComponent<Sky>();
    skyGo->AddComponent<SkyLighting>()->SetSky(sky);

    GameObject* cabinet = GameObject::Create("Cabinet");
    auto body = Mat(ShaderKind::Lit, Color(0.9f, 0.35f, 0.5f));
    Add("Base", cabinet, Mesh::RoundedBox({1.4f, 0.8f, 1.4f}, 0.05f), body, {0, 0.4f, 0});
    Add("Top", cabinet, Mesh::RoundedBox({1.4f, 0.3f, 1.4f}, 0.05f), body, {0, 2.05f, 0});
    Add("Floor", cabinet, Mesh::Box({1.3f, 0.02f, 1.3f}), Mat(ShaderKind::Lit, Color(0.95f, 0.9f, 0.8f)), {0, 0.81f, 0});
    // The two low bits of i choose the signs of x and z, so 0 to 3 visit the four corners once
    // each.
    for (int i = 0; i < 4; ++i) {
        float x = (i & 1) ? 0.68f : -0.68f, z = (i & 2) ? 0.68f : -0.68f;
        Add("Pillar", cabinet, Mesh::Cylinder(0.03f, 1.1f, 12), body, {x, 1.35f, z});
    }
    // One material serves all three panes. There is none at the back, where the camera looks
    // through the cabinet.
    auto glass = Mat(ShaderKind::Transparent, Color(0.85f, 0.92f, 1.0f, 0.15f));
    Add("GlassFront", cabinet, Mesh::Box({1.3f, 1.1f, 0.01f}), glass, {0, 1.35f, -0.66f});
    Add("GlassLeft", cabinet, Mesh::Box({0.01f, 1.1f, 1.3f}), glass, {-0.66f, 1.35f, 0});
    Add("GlassRight", cabinet, Mesh::Box({0.01f, 1.1f, 1.3f}), glass, {0.66f, 1.35f, 0});
    Add("Basket", cabinet, Mesh::Box({0.35f, 0.3f, 0.35f}), Mat(ShaderKind::Lit, Color(0.3f, 0.3f, 0.35f)), {0.45f, 0.95f, -0.45f});

    // Three meshes are shared by all 40 prizes, while each prize gets a material of its own. Shape
    // and colour repeat together only after 12 prizes.
    MeshPtr shapes[] = {Mesh::Sphere(0.09f), Mesh::Capsule(0.07f, 0.25f), Mesh::RoundedBox({0.16f, 0.16f, 0.16f}, 0.04f)};
    Color colors[] = {{1, 0.8f, 0.2f}, {0.4f, 0.8f, 1}, {0.6f, 1, 0.5f}, {1, 0.5f, 0.7f}};
    for (int i = 0; i < 40; ++i) {
        // Rows of 6 and layers of 30, as in a filled cabinet: prize 37 lands at x = -0.3, z =
        // -0.12 in the second layer. The angles come from remainders of i, so the heap looks mixed
        // yet is the same in every run. Nothing has a Rigidbody, so it also stays put.
        float x = -0.5f + 0.2f * (i % 6), z = -0.3f + 0.18f * ((i / 6) % 5);
        auto* r = Add("Prize", cabinet, shapes[i % 3], Mat(ShaderKind::Lit, colors[i % 4]),
                      {x, 0.92f + 0.12f * (i / 30), z}, {float(i * 37 % 90), float(i * 53 % 360), 0});
        if (i % 5 == 0) r->material()->SetTextureOffset("_MainTex", {0, -0.5f});  // blinking faces
        // Every third prize is a sphere, so 14 of the 40 can wear a face.
        if (faces == kNoFaces || i % 3 != 0) continue;
        auto face = std::make_shared<Material>(faces == kCutoutFaces ? ShaderKind::Cutout : ShaderKind::Lit);
        static TexturePtr picture = FaceTexture();
        face->SetMainTexture(picture);
        // Shows half of the texture's height, which is one of its two frames.
        face->SetTextureScale("_MainTex", {1, 0.5f});
        // The patch has a radius 1 per cent larger than the sphere's 0.09, which keeps it clear of
        // the surface beneath so the two do not fight for the same depth. The flat square instead
        // stands at 0.092, just in front of the sphere.
        MeshPtr mesh = faces == kCutoutFaces ? Mesh::SpherePatch(0.09f * 1.01f, 74, 74, 8, 8) : Mesh::Quad(0.11f);
        Add("Face", &r->gameObject(), mesh, face, {0, 0, faces == kCutoutFaces ? 0.0f : -0.092f})->castShadows = faces == kFlatFaces;
    }

    GameObject* clawBox = GameObject::Create("ClawBox", cabinet);
    clawBox->transform().SetLocalPosition({0.1f, 1.8f, 0.05f});
    auto metal = Mat(ShaderKind::Lit, Color(0.8f, 0.8f, 0.85f));
    Add("Box", clawBox, Mesh::RoundedBox({0.18f, 0.12f, 0.18f}, 0.02f), metal, {0, 0, 0});
    Add("Rope", clawBox, Mesh::Cylinder(0.006f, 0.4f, 8), metal, {0, -0.25f, 0});
    Add("Hub", clawBox, Mesh::Torus(0.05f, 0.015f), metal, {0, -0.47f, 0});
    // The position uses radians, where 2.1 is about 120 degrees, and the rotation uses degrees, so
    // each finger turns with its place on the ring.
    for (int i = 0; i < 3; ++i)
        Add("Finger", clawBox, Mesh::Capsule(0.012f, 0.16f, 10, 4), metal, {0.05f * std::cos(i * 2.1f), -0.55f, 0.05f * std::sin(i * 2.1f)},
            {0, i * 120.0f, 20});
    auto light = std::make_shared<Material>(ShaderKind::Emission);
    light->SetFloat("_EmissionLM", 0.6f);
    Add("Claw_Light", clawBox, Mesh::Sphere(0.02f, 12, 8), light, {0, -0.05f, -0.09f});
    GameObject* projector = GameObject::Create("Projector", clawBox);
    // Looking straight down needs an up vector that is not vertical as well, hence Forward.
    projector->transform().SetLocalRotation(Quaternion::LookRotation(Vector3::Down(), Vector3::Forward()));
    // From its height of 1.8 the projector reaches down to 0.3, past the cabinet floor at 0.82.
    projector->AddComponent<Projector>()->farClipPlane = 1.5f;
}

// A null graphics pointer means that there is no GL context, so neither glFinish nor the frame
// statistics may be touched.
void RunFrames(benchmark::State& state, Engine& engine, Graphics* graphics) {
    for (auto _ : state) {
        engine.RunFrame(1.0 / 60.0);
        if (graphics) glFinish();
    }
    if (graphics) {
        // These are the last frame's figures, which can stand for the run because the benchmark
        // moves nothing between frames.
        state.counters["drawCalls"] = graphics->lastFrameStats().drawCalls;
        state.counters["objects"] = graphics->lastFrameStats().objects;
    }
}

void BM_FrameRendered(benchmark::State& state) {
    const auto faces = static_cast<Faces>(state.range(0));
    Engine engine(EngineOptions{"assets", "", false});
    Graphics& graphics = engine.Module<Graphics>();
    WindowOptions o;
    o.width = 720;
    o.height = 1280;
    o.hidden = true;
    o.offscreenFallback = true;
    // Leaves before the scene is built, so a machine without a GL context reports the benchmark as
    // skipped with the reason.
    if (!graphics.Open(o)) {
        state.SkipWithError(("no GL context: " + graphics.error()).c_str());
        return;
    }
    BuildScene(faces);
    int dw, dh;
    // The drawable can differ from the window size asked for, so the label records the size really
    // drawn.
    graphics.DrawableSize(dw, dh);
    state.SetLabel(graphics.glRenderer() + ", " + std::to_string(dw) + "x" + std::to_string(dh));
    // Shader compilation and first uploads happen once; keep them out of the figures.
    for (int i = 0; i < 3; ++i) engine.RunFrame(1.0 / 60.0);
    // Waits for the warm-up frames' GL work, which would otherwise be finished, and charged,
    // inside the first timed iteration.
    glFinish();
    RunFrames(state, engine, &graphics);
}
// UseRealTime also makes the library choose the iteration count by wall time; this thread's CPU
// time would miss the rasteriser's share.
BENCHMARK(BM_FrameRendered)->Arg(kNoFaces)->Arg(kFlatFaces)->Arg(kCutoutFaces)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FrameNoRendering(benchmark::State& state) {
    Engine engine;
    // Built without faces, so the figure is to be set against BM_FrameRendered with argument 0.
    BuildScene();
    RunFrames(state, engine, nullptr);
}
BENCHMARK(BM_FrameNoRendering)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
