#pragma once
// The GL side of the interface: one program, a streamed vertex buffer of quads, and the
// glyph atlas as a one-channel texture. Made on the renderer's context; every call needs
// that context current.

#include <cstddef>
#include <cstdint>

namespace Nabtopia::Platform {

class GlDevice;
struct OverlayContext;
struct UiMesh;

class UiGl {
public:
    explicit UiGl(GlDevice* device);
    ~UiGl();
    UiGl(const UiGl&) = delete;
    UiGl& operator=(const UiGl&) = delete;

    GlDevice* device() const { return device_; }
    // Draws the frame's quads into the bound framebuffer of `ctx`, in order.
    void Draw(const UiMesh& mesh, const OverlayContext& ctx);
    // Deletes the GL names; `device` null when the context has already gone.
    void Release(GlDevice* device);
    // The context went with its names: drop them without GL calls.
    void Forget();

private:
    void UploadAtlas();

    GlDevice* device_;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0, atlas_ = 0;
    int uScreen_ = -1, uAtlasSize_ = -1, uMode_ = -1, uTex_ = -1;
    std::size_t indexQuads_ = 0;
    std::size_t vertexCapacity_ = 0;
    int atlasW_ = 0, atlasH_ = 0;
    uint64_t atlasVersion_ = 0;
    uint64_t uploadedMesh_ = 0;  // version of the quads in the buffer
};

}  // namespace Nabtopia::Platform
