/*
 * Stores pictures as RGBA8 pixels, samples them, and converts them to and from PNG with libpng.
 * Size checks against MaxSize() come before allocation in the constructor, Resize and LoadPng.
 * Writes to the pixels do not raise the version; Apply() does, and Resize calls it. libpng reports
 * errors through PngError, which jumps back to the latest setjmp, so LoadPng and EncodePng keep
 * their cleanup and throws outside the guarded blocks.
 */
#include "platform/render/Texture.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Nabtopia::Platform {

Texture::Texture(int width, int height, std::string name) : width_(width), height_(height), name_(std::move(name)) {
    if (width <= 0 || height <= 0 || width > MaxSize() || height > MaxSize())
        throw TextureError("texture size " + std::to_string(width) + " x " + std::to_string(height) + " is out of range");
    pixels_.assign(static_cast<size_t>(width) * height, Color32{0, 0, 0, 255});
}

Texture::~Texture() { ReleaseGpuHandle(GpuKind::Texture, gpu_); }

std::shared_ptr<Texture> Texture::Solid(Color32 c, std::string name) {
    auto t = std::make_shared<Texture>(1, 1, std::move(name));
    t->pixels_[0] = c;
    return t;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<Color32> pixels, std::string name) {
    auto t = std::make_shared<Texture>(width, height, std::move(name));
    if (pixels.size() != t->pixels_.size()) throw TextureError("pixel count does not match the texture size");
    t->pixels_ = std::move(pixels);
    return t;
}

// The old picture is not kept: the pixels become opaque black.
void Texture::Resize(int width, int height) {
    if (width <= 0 || height <= 0 || width > MaxSize() || height > MaxSize()) throw TextureError("texture size out of range");
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height, Color32{0, 0, 0, 255});
    Apply();
}

Color32 Texture::GetPixel(int x, int y) const {
    // Outside coordinates read the nearest edge pixel, whatever wrap says; SetPixel ignores them
    // instead.
    x = Mathf::Clamp(x, 0, width_ - 1);
    y = Mathf::Clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

Color Texture::GetPixelBilinear(float u, float v) const {
    auto wrapCoord = [this](int i, int n) {
        if (wrap == TextureWrap::Clamp) return Mathf::Clamp(i, 0, n - 1);
        // C++ remainders take the sign of the dividend: for n = 4, -1 % 4 is -1, and adding 4
        // gives column 3.
        int m = i % n;
        return m < 0 ? m + n : m;
    };
    // Pixel centres lie at half steps. With width 4 and u = 0.5, fx is 1.5, an equal mix of
    // columns 1 and 2.
    float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
    // floor, not a plain cast: at u = 0, fx is -0.5 and must give x0 = -1 with tx = 0.5; a cast
    // would give 0 and a negative weight.
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    auto at = [&](int x, int y) {
        Color32 c = pixels_[static_cast<size_t>(wrapCoord(y, height_)) * width_ + wrapCoord(x, width_)];
        return Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    };
    Color a = Color::Lerp(at(x0, y0), at(x0 + 1, y0), tx);
    Color b = Color::Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
    return Color::Lerp(a, b, ty);
}

namespace {

struct PngReadState {
    const std::string* file;
    char message[256] = {};
};

void PngError(png_structp png, png_const_charp msg) {
    auto* st = static_cast<PngReadState*>(png_get_error_ptr(png));
    // The text is copied before the jump abandons libpng's frames; st lives in the caller and
    // survives. An error handler must not return to libpng.
    std::snprintf(st->message, sizeof st->message, "%s", msg);
    png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

void WriteToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void FlushNothing(png_structp) {}

}  // namespace

namespace {
int g_maxSize = Texture::kMaxSize;
}  // namespace

int Texture::MaxSize() { return g_maxSize; }

void Texture::LimitMaxSize(int gpuMaxSize) {
    // The limit can shrink but not grow, and a GPU size of zero or less changes nothing. Textures
    // already made are not checked again.
    if (gpuMaxSize > 0) g_maxSize = std::min(g_maxSize, gpuMaxSize);
}

std::shared_ptr<Texture> Texture::LoadPng(const std::filesystem::path& path, std::string name) {
    std::string file = path.string();
    FILE* fp = std::fopen(file.c_str(), "rb");
    if (!fp) throw TextureError("cannot open the picture \"" + file + "\"");
    PngReadState st{&file};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &st, PngError, PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Frees libpng's state and the file on every way out, a throw included.
    struct Release {
        png_structp& png;
        png_infop& info;
        FILE* fp;
        ~Release() {
            png_destroy_read_struct(&png, &info, nullptr);
            std::fclose(fp);
        }
    } release{png, info, fp};
    // Release is already in place, so this throw also closes the file.
    if (!png || !info) throw TextureError("out of memory reading \"" + file + "\"");
    // libpng long-jumps out of its calls on an error, past any destructor: every object
    // that owns memory is made between the two guarded blocks, none inside them.
    std::shared_ptr<Texture> texture;
    std::vector<png_bytep> rowPtrs;
    // volatile because they change after setjmp and are read after a jump back; ordinary locals
    // would have indeterminate values then.
    volatile png_uint_32 w = 0, h = 0;
    volatile bool ok = false;
    const auto limit = static_cast<png_uint_32>(MaxSize());
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, fp);
        png_read_info(png, info);
        w = png_get_image_width(png, info);
        h = png_get_image_height(png, info);
        // Refused before anything of its size is allocated.
        if (w == 0 || h == 0 || w > limit || h > limit) png_error(png, "picture size out of range");
        int colorType = png_get_color_type(png, info);
        int depth = png_get_bit_depth(png, info);
        // These conversions lead to four 8-bit channels: 16-bit samples lose their low byte,
        // palettes and greys become RGB, transparency becomes alpha, and the filler gives pictures
        // without alpha an opaque one.
        if (depth == 16) png_set_strip_16(png);
        if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
        if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
        if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        png_set_interlace_handling(png);
        // Applies the conversions to info, so that the row size checked next is that of the
        // output: 100 pixels must take 400 bytes, as rows are written straight into Color32
        // storage.
        png_read_update_info(png, info);
        if (png_get_rowbytes(png, info) != png_uint_32{w} * 4) png_error(png, "unexpected row layout");
        ok = true;
    }
    if (!ok) {
        // Both are still 0 when the header could not be read. The size joins the message when a
        // side is over the limit.
        const png_uint_32 fw = w, fh = h;
        std::string size = fw && fh ? " (" + std::to_string(fw) + " x " + std::to_string(fh) + ", the largest texture is " +
                                          std::to_string(limit) + ")"
                                    : "";
        throw TextureError("cannot read the picture \"" + file + "\": " + st.message + (fw > limit || fh > limit ? size : ""));
    }
    const png_uint_32 fw = w, fh = h;
    texture = std::make_shared<Texture>(static_cast<int>(fw), static_cast<int>(fh), name.empty() ? file : std::move(name));
    // PNG rows run top to bottom, ours bottom to top: libpng writes each row into place.
    static_assert(sizeof(Color32) == 4);
    rowPtrs.resize(fh);
    // With fh = 3, PNG rows 0, 1, 2 go to rows 2, 1, 0 of pixels_.
    for (png_uint_32 y = 0; y < fh; ++y)
        rowPtrs[y] = reinterpret_cast<png_bytep>(&texture->pixels_[static_cast<size_t>(fh - 1 - y) * fw]);
    ok = false;
    // A new setjmp makes decoding errors land here, after the texture and rowPtrs were built; the
    // throw below then drops both.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_read_image(png, rowPtrs.data());
        png_read_end(png, nullptr);
        ok = true;
    }
    if (!ok) throw TextureError("cannot read the picture \"" + file + "\": " + st.message);
    return texture;
}

std::vector<uint8_t> Texture::EncodePng() const {
    std::vector<uint8_t> out;
    std::string file = name_;
    PngReadState st{&file};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &st, PngError, PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw TextureError("out of memory writing a picture");
    }
    std::vector<png_bytep> rowPtrs(height_);
    for (int y = 0; y < height_; ++y)
        rowPtrs[y] = reinterpret_cast<png_bytep>(const_cast<Color32*>(&pixels_[static_cast<size_t>(height_ - 1 - y) * width_]));
    volatile bool ok = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &out, WriteToVector, FlushNothing);
        png_set_IHDR(png, info, width_, height_, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_write_image(png, rowPtrs.data());
        png_write_end(png, nullptr);
        ok = true;
    }
    // Freed before the check, so success and failure both release libpng's state.
    png_destroy_write_struct(&png, &info);
    if (!ok) throw TextureError(std::string("cannot encode the picture: ") + st.message);
    return out;
}

void Texture::SavePng(const std::filesystem::path& path) const {
    // Encoding comes first: if it throws, a file already at path has not been truncated.
    std::vector<uint8_t> bytes = EncodePng();
    FILE* fp = std::fopen(path.string().c_str(), "wb");
    if (!fp) throw TextureError("cannot write the picture \"" + path.string() + "\"");
    size_t n = std::fwrite(bytes.data(), 1, bytes.size(), fp);
    // fclose writes out buffered bytes and can fail even when fwrite took them all, so both
    // results count.
    bool closed = std::fclose(fp) == 0;
    if (n != bytes.size() || !closed) throw TextureError("cannot write the picture \"" + path.string() + "\"");
}

}  // namespace Nabtopia::Platform
