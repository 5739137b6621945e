#pragma once
// What the renderer draws, kept as data so that headless runs have it too: the
// enabled cameras, renderers, lights and projectors, the scene's lightmap list and
// the sky and ambient light. One per engine (engine.Module<RenderScene>()).

#include <functional>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

namespace Nabtopia::Platform {

class Camera;
class Renderer;
class Light;
class Projector;

// One entry of the scene's lightmap list; only colour lightmaps are used.
struct LightmapData {
    TexturePtr lightmapColor;
};

// The sky as the cameras see it and the ambient light it gives.
struct SkyState {
    bool visible = false;
    Color topColor{0.45f, 0.62f, 0.85f};
    Color horizonColor{0.80f, 0.85f, 0.90f};
    Color groundColor{0.35f, 0.33f, 0.30f};
    // Equirectangular panoramas; the second is blended in by `blend`.
    TexturePtr texture;
    TexturePtr blendTexture;
    float blend = 0.0f;
    float exposure = 1.0f;
    float rotation = 0.0f;  // degrees about y
    // Ambient light from above, the horizon and below (already times the intensity).
    Color ambientSky{0.32f, 0.34f, 0.38f};
    Color ambientEquator{0.26f, 0.26f, 0.27f};
    Color ambientGround{0.16f, 0.15f, 0.14f};
};

// The drawing part, present only when a GL context exists.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Draws one camera now (into its target or the window's back buffer).
    virtual bool RenderCamera(Camera& camera) = 0;
    virtual bool ReadPixels(const RenderTexture& target, const RectInt& source, Texture& dest, int dx, int dy) = 0;
};

class RenderScene final : public EngineModule {
public:
    explicit RenderScene(Engine& engine) : engine_(&engine) {}
    ~RenderScene() override;

    static RenderScene* Of(Engine* engine) { return engine ? &engine->Module<RenderScene>() : nullptr; }
    static RenderScene* Current() { return Of(Engine::Current()); }

    Engine& engine() const { return *engine_; }

    // Registries (components add themselves while enabled and active).
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<Projector*>& projectors() const { return projectors_; }
    void Add(Camera* c) { cameras_.push_back(c); }
    void Add(Renderer* r) { renderers_.push_back(r); }
    void Add(Light* l) { lights_.push_back(l); }
    void Add(Projector* p) { projectors_.push_back(p); }
    void Remove(Camera* c) { Erase(cameras_, c); }
    void Remove(Renderer* r) { Erase(renderers_, r); }
    void Remove(Light* l) { Erase(lights_, l); }
    void Remove(Projector* p) { Erase(projectors_, p); }

    // Cameras in drawing order: by depth, then in the order they were enabled.
    std::vector<Camera*> SortedCameras() const;

    // The scene's lightmap list.
    std::vector<LightmapData> lightmaps;
    // Sky and ambient light; the sky-lighting component writes it each frame.
    SkyState sky;
    // The default when no sky-lighting component drives it.
    static SkyState DefaultSky();

    RenderBackend* backend() const { return backend_; }
    void SetBackend(RenderBackend* b) { backend_ = b; }

private:
    template <class T>
    static void Erase(std::vector<T*>& v, T* p) {
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] == p) {
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    Engine* engine_;
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<Projector*> projectors_;
    RenderBackend* backend_ = nullptr;
};

// The scene's lightmap list, as game code reaches it.
namespace LightmapSettings {
std::vector<LightmapData>& lightmaps();
void SetLightmaps(std::vector<LightmapData> list);
}  // namespace LightmapSettings

}  // namespace Nabtopia::Platform

namespace Nabtopia::Platform {
class TypeRegistry;
// Camera, MeshFilter, MeshRenderer, Light, Projector, Sky, SkyLighting, PrefabLightmapData.
void RegisterRenderTypes(TypeRegistry& registry);
}  // namespace Nabtopia::Platform
