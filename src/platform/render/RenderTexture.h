#pragma once
// An off-screen colour target with an optional depth buffer, for cameras that draw
// into a picture (the preview photo). Its pixels live on the GPU; ReadPixels copies a
// region into a Texture.

#include <memory>

#include "platform/render/GpuResource.h"
#include "platform/render/Texture.h"

namespace Nabtopia::Platform {

struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
};

class RenderTexture {
public:
    RenderTexture(int width, int height, int depthBits = 24);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int depthBits() const { return depthBits_; }
    // Frees the GPU memory now (it is made again on the next draw).
    void Release();

    // Copies `source` (pixels from the bottom-left) into `dest` at (destX, destY).
    // False when no renderer exists or nothing was drawn into it yet; `dest` is then
    // left as it was.
    bool ReadPixels(const RectInt& source, Texture& dest, int destX, int destY) const;

    GpuHandle& gpu() const { return gpu_; }
    // Set by the renderer once it has drawn into the target.
    bool hasContents = false;

private:
    int width_, height_, depthBits_;
    mutable GpuHandle gpu_;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace Nabtopia::Platform
