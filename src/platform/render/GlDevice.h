#pragma once
// The forward renderer on an OpenGL 3.3 core context that is current on this thread:
// a shadow map for the directional light, the sky, opaques sorted by material,
// transparents back to front, lightmaps and blob projectors in the lit shaders.

#include <memory>
#include <vector>

#include "platform/render/GpuResource.h"
#include "platform/render/RenderScene.h"

namespace Nabtopia::Platform {

class Camera;
class Material;
class Mesh;
class Renderer;

struct RenderStats {
    int drawCalls = 0;   // glDraw* calls, sky and shadow passes included
    int cameras = 0;
    int objects = 0;     // renderers drawn after culling
};

class GlDevice final : public RenderBackend, public GpuReleaseSink {
public:
    // Needs a current context; throws std::runtime_error when shaders fail.
    explicit GlDevice(RenderScene& scene);
    ~GlDevice() override;
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    // The frame's colour and depth target; everything (cameras without a texture,
    // overlays) draws into it, and it is copied to the window at the end.
    void BeginFrame(int width, int height);
    unsigned frameBuffer() const { return frameFbo_; }
    int frameWidth() const { return frameW_; }
    int frameHeight() const { return frameH_; }
    // Every enabled camera in depth order.
    void RenderCameras();
    // Copies the frame to the default framebuffer (the window).
    void PresentToDefault(int windowWidth, int windowHeight);
    // The frame's pixels (after BeginFrame and drawing).
    std::shared_ptr<Texture> ReadFrame();

    bool RenderCamera(Camera& camera) override;
    bool ReadPixels(const RenderTexture& target, const RectInt& source, Texture& dest, int dx, int dy) override;
    void QueueRelease(GpuKind kind, const GpuHandle& handle) override;

    const RenderStats& stats() const { return stats_; }
    void ResetStats() { stats_ = {}; }

    // For overlay passes that draw with the device's textures: binds a texture (null:
    // white) to a unit, uploading it when needed; the colour texture of a render target.
    void BindTexture(const Texture* texture, int unit);
    unsigned RenderTargetTexture(const RenderTexture& target);

    struct Program;

private:
    struct DrawItem {
        Renderer* renderer;
        Mesh* mesh;
        int subMesh;
        Material* material;
        float distance;
        int queue;
    };

    void FlushReleases();
    void BindMesh(const Mesh& mesh);
    unsigned TargetFbo(const RenderTexture& target);
    void RenderShadowMap(const Camera& camera, const Vector3& lightDir);
    void DrawSky(const Camera& camera);
    void DrawItems(const Camera& camera, std::vector<DrawItem>& items);
    Program& ProgramFor(const Material& m);

    RenderScene& scene_;
    uint64_t id_ = 0;
    std::vector<std::pair<GpuKind, GpuHandle>> releases_;
    std::vector<std::unique_ptr<Program>> programs_;
    std::unique_ptr<Program> shadowProgram_;
    std::unique_ptr<Program> skyProgram_;
    unsigned emptyVao_ = 0;
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 1024;  // one cabinet fills it; larger costs the software rasteriser dearly
    Matrix4x4 shadowMatrix_;
    bool shadowValid_ = false;
    unsigned whiteTex_ = 0, blackTex_ = 0;
    unsigned frameFbo_ = 0, frameColor_ = 0, frameDepth_ = 0;
    int frameW_ = 0, frameH_ = 0;
    RenderStats stats_;
    std::vector<DrawItem> items_;  // reused per camera
};

}  // namespace Nabtopia::Platform
