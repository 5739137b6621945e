#pragma once
// A 2D picture: RGBA8 pixels kept on the CPU (so pictures exist in headless runs and
// tests can read them), uploaded to GL on first use and after Apply(). Row 0 is the
// bottom row, as GL and screen coordinates have it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/render/GpuResource.h"

namespace Nabtopia::Platform {

class TextureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Color32&) const = default;
};

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Point, Bilinear };

class Texture {
public:
    Texture(int width, int height, std::string name = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> Solid(Color32 c, std::string name = {});
    // Reads a PNG file. Throws TextureError naming the file.
    static std::shared_ptr<Texture> LoadPng(const std::filesystem::path& path, std::string name = {});

    // The largest side a texture may have: kMaxSize (far past any of the game's pictures
    // and any screen a camera picture is taken of), or less when the GPU says so. Larger
    // pictures are refused before their pixels are allocated.
    static constexpr int kMaxSize = 8192;
    static int MaxSize();
    static void LimitMaxSize(int gpuMaxSize);  // the context's GL_MAX_TEXTURE_SIZE
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<Color32> pixels,
                                               std::string name = {});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    // Bilinear sample with repeat or clamp, uv in 0..1 from the bottom-left.
    Color GetPixelBilinear(float u, float v) const;
    const std::vector<Color32>& pixels() const { return pixels_; }
    std::vector<Color32>& pixels() { return pixels_; }
    void Resize(int width, int height);

    // Marks the pixels changed so the GPU copy is refreshed before the next draw.
    void Apply() { ++version_; }
    uint64_t version() const { return version_; }

    TextureWrap wrap = TextureWrap::Repeat;
    TextureFilter filter = TextureFilter::Bilinear;
    bool mipmaps = true;

    // Writes a PNG file (top row first, as PNG has it). Throws TextureError.
    void SavePng(const std::filesystem::path& path) const;
    // PNG bytes in memory.
    std::vector<uint8_t> EncodePng() const;

    GpuHandle& gpu() const { return gpu_; }

private:
    int width_;
    int height_;
    std::string name_;
    std::vector<Color32> pixels_;
    uint64_t version_ = 1;
    mutable GpuHandle gpu_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace Nabtopia::Platform
