#pragma once
// Sprites: a rectangle of a texture with a pivot, a border for sliced images and a
// pixels-per-unit scale. They come from PNG files or from SVG files, which librsvg
// rasterises once, when loaded, at the size the sprite asks for.

#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Texture.h"

namespace Nabtopia::Platform {

struct Sprite {
    TexturePtr texture;
    Rect rect;                  // pixels of the texture, from its bottom-left
    Vector2 pivot{0.5f, 0.5f};  // normalised within rect
    Vector4 border{};           // left, bottom, right, top, in pixels
    float pixelsPerUnit = 100;
    std::string name;

    // From a whole texture.
    static std::shared_ptr<Sprite> Create(TexturePtr texture, std::string name = {});
};
using SpritePtr = std::shared_ptr<Sprite>;

struct SpriteOptions {
    Vector2 size{};             // SVG pixel size; zero keeps the file's own size
    Vector2 pivot{0.5f, 0.5f};
    Vector4 border{};
    float pixelsPerUnit = 100;
};

// A sprite file under the assets folder (.png or .svg), shared per file and options.
// Throws DataError naming the file.
SpritePtr LoadSprite(const std::string& assetsDir, const std::string& relativePath, const SpriteOptions& options = {});
// Rasterises an SVG file at `size` pixels (zero: its intrinsic size). Throws TextureError.
TexturePtr RasterizeSvg(const std::string& path, Vector2 size);

// In data files: "sprites/ui/button.svg", or {"path": "sprites/ui/button.svg",
// "size": [w, h], "pivot": [x, y], "border": [l, b, r, t], "pixelsPerUnit": 100}.
template <>
struct FieldTraits<SpritePtr> {
    static void Load(const Json& j, SpritePtr& out, LoadContext& ctx);
    static void Copy(const SpritePtr& from, SpritePtr& to, CopyContext&) { to = from; }
};

}  // namespace Nabtopia::Platform
