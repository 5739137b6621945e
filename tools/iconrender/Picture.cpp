/*
 * Works out icon pictures pixel by pixel: alpha recovered from two captures, crop and scale, rim
 * with shadow, and a dimmed variant. Each operation reads its inputs unchanged and returns a new
 * texture that keeps the name of its source. Pixels are stored with straight alpha, but Frame and
 * Outlined mix them premultiplied, so the colour of a clear pixel has no weight in the result.
 * Frame leaves a margin when fill is below 1, which is the room Outlined needs, since it does not
 * enlarge the picture.
 */
#include "Picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Iconrender {

using Nabtopia::Platform::Color32;

namespace {

// Colour already multiplied by alpha. The scale of alpha depends on the user: 0 to 255 in Frame
// and FromPremul, 0 to 1 in Outlined, so Outlined converts its own result.
struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
};

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

Color32 FromPremul(const Premul& p) {
    // Nearly clear pixels become fully clear, which also keeps the division below away from zero.
    if (p.a <= 0.5f) return {0, 0, 0, 0};
    float k = 255.0f / p.a;
    return {Byte(p.r * k), Byte(p.g * k), Byte(p.b * k), Byte(p.a)};
}

// Coverage of source cells [i, i + 1) by the destination cell [x0, x1), per source cell.
void AddCoverage(float x0, float x1, int n, std::vector<std::pair<int, float>>& out) {
    // Clipping to [0, n) drops the parts outside the picture, so the weights may add up to less
    // than x1 - x0. For x0 = 1.5, x1 = 3.25 and n = 10 the result is cells 1, 2 and 3 with weights
    // 0.5, 1 and 0.25.
    out.clear();
    int first = std::max(0, static_cast<int>(std::floor(x0)));
    int last = std::min(n - 1, static_cast<int>(std::ceil(x1)) - 1);
    for (int i = first; i <= last; ++i) {
        float w = std::min(x1, static_cast<float>(i + 1)) - std::max(x0, static_cast<float>(i));
        if (w > 0) out.emplace_back(i, w);
    }
}

}  // namespace

// Both captures must have the same size and view, because pixels are paired by index. A pixel of
// (100, 0, 0) over black and (227, 127, 127) over white lets 127 / 255 through, so alpha is about
// 0.5 and the red is restored to about 199.
TexturePtr Matte(const Texture& overBlack, const Texture& overWhite) {
    int w = overBlack.width(), h = overBlack.height();
    std::vector<Color32> px(static_cast<size_t>(w) * h, Color32{0, 0, 0, 0});
    for (size_t i = 0; i < px.size(); ++i) {
        Color32 b = overBlack.pixels()[i], wh = overWhite.pixels()[i];
        // The background shows through by (white - black) / 255 in each channel.
        float through = ((wh.r - b.r) + (wh.g - b.g) + (wh.b - b.b)) / (3.0f * 255.0f);
        float a = std::clamp(1.0f - through, 0.0f, 1.0f);
        // Below one step of alpha the pixel stays clear; dividing by such a small value would only
        // blow up rounding noise.
        if (a < 1.0f / 255.0f) continue;
        // Over black the picture shows colour x alpha.
        px[i] = {Byte(b.r / a), Byte(b.g / a), Byte(b.b / a), Byte(a * 255.0f)};
    }
    return Texture::FromPixels(w, h, std::move(px), overBlack.name());
}

TexturePtr Frame(const Texture& picture, int size, float fill) {
    int w = picture.width(), h = picture.height();
    // The bounds start inverted, so x1 is still -1 if no pixel has an alpha above 8. Fainter
    // pixels do not widen the crop.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (picture.GetPixel(x, y).a > 8) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return nullptr;
    // The bounds are inclusive, hence the + 1. An extent of 100 x 60 with fill 0.8 gives a side of
    // 125 source pixels, and the square may reach past the picture's edges.
    float side = std::max(x1 - x0 + 1, y1 - y0 + 1) / fill;
    float cx = (x0 + x1 + 1) * 0.5f, cy = (y0 + y1 + 1) * 0.5f;
    float sx = cx - side / 2, sy = cy - side / 2, step = side / size;
    std::vector<Color32> out(static_cast<size_t>(size) * size);
    std::vector<std::pair<int, float>> cols, rows;
    for (int y = 0; y < size; ++y) {
        AddCoverage(sy + y * step, sy + (y + 1) * step, h, rows);
        for (int x = 0; x < size; ++x) {
            AddCoverage(sx + x * step, sx + (x + 1) * step, w, cols);
            Premul sum;
            // Cells outside the picture count as transparent.
            for (auto [ry, wy] : rows)
                for (auto [rx, wx] : cols) {
                    Color32 c = picture.GetPixel(rx, ry);
                    float k = wx * wy * c.a / 255.0f;
                    sum.r += c.r * k, sum.g += c.g * k, sum.b += c.b * k, sum.a += c.a * wx * wy;
                }
            // Dividing by the full cell area, not by the sum of the weights, is what makes the
            // clipped parts count as transparent.
            float area = step * step;
            out[static_cast<size_t>(y) * size + x] = FromPremul({sum.r / area, sum.g / area, sum.b / area, sum.a / area});
        }
    }
    return Texture::FromPixels(size, size, std::move(out), picture.name());
}

TexturePtr Outlined(const Texture& picture, int width, Color32 rim) {
    int w = picture.width(), h = picture.height();
    auto alphaAt = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0 : picture.GetPixel(x, y).a; };
    // The shape grown by `width` (a disc), with a soft edge.
    std::vector<float> grown(static_cast<size_t>(w) * h, 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float best = 0;
            for (int dy = -width - 1; dy <= width + 1 && best < 255; ++dy)
                for (int dx = -width - 1; dx <= width + 1; ++dx) {
                    float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // Full strength up to `width`, then a fade over one pixel: with width 3, a
                    // distance of 3 gives 1, 3.5 gives 0.5 and 4 gives 0.
                    float reach = std::clamp(width + 1.0f - d, 0.0f, 1.0f);
                    if (reach > 0) best = std::max(best, alphaAt(x + dx, y + dy) * reach);
                }
            grown[static_cast<size_t>(y) * w + x] = best;
        }
    // A soft shadow of the grown shape, 4 pixels down.
    std::vector<float> shadow(grown.size(), 0.0f);
    const int blur = 4, drop = 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            int n = 0;
            // n also counts samples outside the picture, so the sum is always divided by 81 and
            // the shadow thins out towards the borders.
            for (int dy = -blur; dy <= blur; ++dy)
                for (int dx = -blur; dx <= blur; ++dx, ++n) {
                    int sx = x + dx, sy = y + dy + drop;  // row 0 is the bottom: the shadow lies below
                    if (sx >= 0 && sy >= 0 && sx < w && sy < h) sum += grown[static_cast<size_t>(sy) * w + sx];
                }
            shadow[static_cast<size_t>(y) * w + x] = sum / n;
        }
    std::vector<Color32> out(grown.size());
    for (size_t i = 0; i < out.size(); ++i) {
        // Layers from the bottom: shadow (ink, 40 %), rim, picture; composited premultiplied.
        Premul p{0, 0, 0, 0};
        auto over = [&p](float r, float g, float b, float a) {
            p.r = r * a + p.r * (1 - a), p.g = g * a + p.g * (1 - a), p.b = b * a + p.b * (1 - a), p.a = a + p.a * (1 - a);
        };
        over(27, 42, 74, shadow[i] / 255.0f * 0.4f);
        // The grown shape covers the inside too, so half-transparent edge pixels of the picture
        // blend into the rim and leave no gap.
        over(rim.r, rim.g, rim.b, grown[i] / 255.0f);
        Color32 c = picture.pixels()[i];
        over(c.r, c.g, c.b, c.a / 255.0f);
        out[i] = p.a > 0 ? Color32{Byte(p.r / p.a), Byte(p.g / p.a), Byte(p.b / p.a), Byte(p.a * 255.0f)} : Color32{0, 0, 0, 0};
    }
    return Texture::FromPixels(w, h, std::move(out), picture.name());
}

TexturePtr Locked(const Texture& picture) {
    std::vector<Color32> out = picture.pixels();
    for (Color32& c : out) {
        if (c.a == 0) continue;
        // Luma weights give the brightness, 0 to 1. With t running from 0.25 to 0.85, black gets a
        // red of 98 and white one of 155, and alpha is left as it was.
        float luma = (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) / 255.0f;
        // A cool grey between #4A5470 and #A9B2C6, so the shape reads but not the colours.
        float t = 0.25f + 0.6f * luma;
        c = {Byte(74 + t * (169 - 74)), Byte(84 + t * (178 - 84)), Byte(112 + t * (198 - 112)), c.a};
    }
    return Texture::FromPixels(picture.width(), picture.height(), std::move(out), picture.name());
}

}  // namespace Iconrender
