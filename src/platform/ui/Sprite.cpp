/*
 * Turns image files into shared sprites for data-driven fields. A JSON value is parsed into a path
 * and options, the path is checked and looked up in a process-wide cache, and a miss decodes a PNG
 * or rasterises an SVG into a texture that is then wrapped in a sprite. Texture errors become data
 * errors on the way out, and the field loader reports those against the field being read.
 */
#include "platform/ui/Sprite.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <nlohmann/json.hpp>

#include "platform/render/RenderAssets.h"

namespace Nabtopia::Platform {

namespace fs = std::filesystem;

// The rectangle is read before the texture is moved from; a null texture leaves it at its default.
SpritePtr Sprite::Create(TexturePtr texture, std::string name) {
    auto s = std::make_shared<Sprite>();
    if (texture) s->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->texture = std::move(texture);
    s->name = std::move(name);
    return s;
}

// The handle, surface and error are plain C objects, so each path that throws must release what it
// holds first.
TexturePtr RasterizeSvg(const std::string& path, Vector2 size) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!handle) {
        std::string why = error ? error->message : "unreadable";
        if (error) g_error_free(error);
        throw TextureError("\"" + path + "\": " + why);
    }
    double w = size.x, h = size.y;
    // The file's own size is needed only when a side is missing. A request of 64 by 0 for a 200 by
    // 100 picture gives h = 64 * 100 / 200 = 32.
    if (w <= 0 || h <= 0) {
        double iw = 0, ih = 0;
        if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &iw, &ih) || iw <= 0 || ih <= 0) {
            g_object_unref(handle);
            throw TextureError("\"" + path + "\" has no size of its own: give the sprite one");
        }
        // One side given keeps the picture's aspect.
        if (w > 0) h = w * ih / iw;
        else if (h > 0) w = h * iw / ih;
        else w = iw, h = ih;
    }
    // A very thin picture can round to 0, hence the floor of one pixel per side.
    int pw = std::max(1, static_cast<int>(std::lround(w))), ph = std::max(1, static_cast<int>(std::lround(h)));
    if (pw > 8192 || ph > 8192) {
        g_object_unref(handle);
        throw TextureError("\"" + path + "\": sprite size too large");
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, static_cast<double>(pw), static_cast<double>(ph)};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!ok) {
        std::string why = error ? error->message : "cannot be drawn";
        if (error) g_error_free(error);
        cairo_surface_destroy(surface);
        throw TextureError("\"" + path + "\": " + why);
    }
    // Cairo requires a flush before its pixels are read directly, so that pending drawing has
    // landed.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows may be padded, so they are stepped by the stride in bytes and not by pw.
    int stride = cairo_image_surface_get_stride(surface);
    std::vector<Color32> pixels(static_cast<size_t>(pw) * ph);
    for (int y = 0; y < ph; ++y) {
        // Cairo's rows run top-down, premultiplied, native-endian ARGB.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        // Flips the picture: the top row, y = 0, goes to the last row of the output, because
        // sprite rectangles count from the bottom-left.
        Color32* dst = &pixels[static_cast<size_t>(ph - 1 - y) * pw];
        for (int x = 0; x < pw; ++x) {
            uint32_t p = row[x];
            int a = static_cast<int>(p >> 24);
            // Undoes the premultiplication with rounding: c = 64 at a = 128 gives (64 * 255 + 64)
            // / 128 = 128. Zero alpha has no colour to recover and would divide by zero.
            auto un = [a](uint32_t c) { return static_cast<uint8_t>(a ? std::min(255u, (c * 255u + a / 2) / a) : 0); };
            dst[x] = {un((p >> 16) & 0xFF), un((p >> 8) & 0xFF), un(p & 0xFF), static_cast<uint8_t>(a)};
        }
    }
    cairo_surface_destroy(surface);
    return Texture::FromPixels(pw, ph, std::move(pixels), fs::path(path).filename().string());
}

// Callers asking for the same file and options get the same object, so a change made through one
// pointer shows for every holder. The cache keeps its own reference until the program ends.
SpritePtr LoadSprite(const std::string& assetsDir, const std::string& relativePath, const SpriteOptions& o) {
    fs::path rel(relativePath);
    if (relativePath.empty() || rel.is_absolute())
        throw DataError("\"" + relativePath + "\" is not a path inside the assets folder");
    // The check is made on the path's parts as written, before normalising, so "a/../b.png" is
    // refused even though it would stay inside the folder.
    for (const auto& part : rel)
        if (part == "..") throw DataError("\"" + relativePath + "\" leaves the assets folder");
    fs::path full = (fs::path(assetsDir) / rel).lexically_normal();
    // Every option is in the key, since each one ends up in the sprite or its pixels; the same
    // file with another pivot is a separate entry and is decoded again.
    std::ostringstream key;
    key << full.string() << '|' << o.size.x << 'x' << o.size.y << '|' << o.pivot.x << ',' << o.pivot.y << '|' << o.border.x
        << ',' << o.border.y << ',' << o.border.z << ',' << o.border.w << '|' << o.pixelsPerUnit;
    static std::mutex mutex;
    static std::map<std::string, SpritePtr> cache;
    // Held through the whole load, so two threads wanting the same file decode it once; the second
    // waits, then finds it cached.
    std::lock_guard lock(mutex);
    if (auto it = cache.find(key.str()); it != cache.end()) return it->second;
    std::string ext = rel.extension().string();
    // Makes ".PNG" match ".png". The unsigned cast is needed because tolower is undefined for
    // negative char values.
    for (auto& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    TexturePtr texture;
    try {
        // The requested size affects SVG files only; a PNG keeps its own pixels.
        if (ext == ".svg") texture = RasterizeSvg(full.string(), o.size);
        else if (ext == ".png") texture = Texture::LoadPng(full, relativePath);
        else throw DataError("\"" + relativePath + "\" is neither a .png nor an .svg file");
    } catch (const TextureError& e) {
        throw DataError(e.what());
    }
    // Sprites are drawn whole: no wrapping into the opposite edge, no mipmaps to blur them.
    texture->wrap = TextureWrap::Clamp;
    texture->mipmaps = false;
    SpritePtr s = Sprite::Create(texture, rel.stem().string());
    s->pivot = o.pivot;
    s->border = o.border;
    s->pixelsPerUnit = o.pixelsPerUnit > 0 ? o.pixelsPerUnit : 100;
    // Reached only after a successful load, so a failure isn't remembered and a later call tries
    // the file again.
    cache[key.str()] = s;
    return s;
}

void FieldTraits<SpritePtr>::Load(const Json& j, SpritePtr& out, LoadContext& ctx) {
    // Cleared first, so a JSON null means no sprite.
    out = nullptr;
    if (j.is_null()) return;
    std::string path;
    SpriteOptions o;
    if (j.is_string()) {
        path = j.get<std::string>();
    } else if (j.is_object()) {
        std::string field = ctx.field;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            // Extends the field name while a key is read, so an error names the exact entry, such
            // as "icon.size"; it is put back after the loop for errors about the whole object.
            ctx.field = field + "." + k;
            if (k == "path") {
                if (!it->is_string()) ctx.Fail("expected a path");
                path = it->get<std::string>();
            } else if (k == "size") {
                FieldTraits<Vector2>::Load(*it, o.size, ctx);
            } else if (k == "pivot") {
                FieldTraits<Vector2>::Load(*it, o.pivot, ctx);
            } else if (k == "border") {
                FieldTraits<Vector4>::Load(*it, o.border, ctx);
            } else if (k == "pixelsPerUnit") {
                FieldTraits<float>::Load(*it, o.pixelsPerUnit, ctx);
            } else {
                ctx.Fail("unknown key of a sprite");
            }
        }
        ctx.field = field;
        if (path.empty()) ctx.Fail("a sprite needs a \"path\"");
    } else {
        ctx.Fail("expected a sprite path or {\"path\": ..., \"size\": [w, h]}");
    }
    try {
        // An empty path given as a plain string gets this far and is refused by LoadSprite.
        out = LoadSprite(AssetsDirOf(ctx), path, o);
    } catch (const DataError& e) {
        ctx.Fail(e.what());
    }
}

}  // namespace Nabtopia::Platform
