/*
 * Puts cameras in drawing order, gives game code access to the current scene's lightmaps, and
 * manages render textures. Reading pixels goes through the current scene's backend, so it needs a
 * drawn texture and a backend that is set.
 */
#include "platform/render/RenderScene.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrefabLightmapData.h"
#include "platform/render/SkyLighting.h"

namespace Nabtopia::Platform {

RenderScene::~RenderScene() = default;

std::vector<Camera*> RenderScene::SortedCameras() const {
    std::vector<Camera*> out = cameras_;
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        // Depths 1, 0, 0 with enable orders 5, 7, 3 come out as 3, 7, 5. Sorting a copy leaves the
        // registry untouched.
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->enableOrder() < b->enableOrder();
    });
    return out;
}

SkyState RenderScene::DefaultSky() { return SkyState{}; }

namespace LightmapSettings {
std::vector<LightmapData>& lightmaps() { return Engine::Require().Module<RenderScene>().lightmaps; }
// Renderers refer to lightmaps by position, so a list in another order needs their lightmapIndex
// values set anew.
void SetLightmaps(std::vector<LightmapData> list) { lightmaps() = std::move(list); }
}  // namespace LightmapSettings

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(std::clamp(width, 1, 8192)), height_(std::clamp(height, 1, 8192)), depthBits_(depthBits) {}

RenderTexture::~RenderTexture() { Release(); }

void RenderTexture::Release() {
    ReleaseGpuHandle(GpuKind::RenderTarget, gpu_);
    // Without this, ReadPixels would go on to the backend for a target that has been released.
    hasContents = false;
}

bool RenderTexture::ReadPixels(const RectInt& source, Texture& dest, int destX, int destY) const {
    if (!hasContents) return false;
    // The device that drew it reads it back.
    RenderScene* scene = RenderScene::Current();
    if (!scene || !scene->backend()) return false;
    return scene->backend()->ReadPixels(*this, source, dest, destX, destY);
}

// Renderer itself is not registered because it is abstract; MeshRenderer describes the inherited
// fields.
void RegisterRenderTypes(TypeRegistry& registry) {
    registry.Register<Camera>();
    registry.Register<MeshFilter>();
    registry.Register<MeshRenderer>();
    registry.Register<Light>();
    registry.Register<Projector>();
    registry.Register<Sky>();
    registry.Register<SkyLighting>();
    registry.Register<PrefabLightmapData>();
}

}  // namespace Nabtopia::Platform
