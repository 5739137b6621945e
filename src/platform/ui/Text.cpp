/*
 * Lays out a string inside its rectangle and turns the result into textured quads, one per visible
 * glyph. Settings are gathered afresh for each request and compared with those of the last layout,
 * so public fields can be changed directly without any notice to the cache. Drawing takes its
 * quads from that cached layout, while the preferred sizes are measured separately with truncation
 * lifted.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/ui/UiSystem.h"

namespace Nabtopia::Platform {

namespace {
// Shared by all texts. A change needs no broadcast, as each text reads it again through
// effectiveLanguage for its settings and its hash.
int g_interfaceLanguage = TextLanguage::Unset;

// Decides whether a cached layout still holds, so a setting that affects layout must be compared
// here too or texts would keep a stale one.
bool SameSettings(const TextSettings& a, const TextSettings& b) {
    return a.font == b.font && a.fontSize == b.fontSize && a.alignment == b.alignment && a.lineSpacing == b.lineSpacing &&
           a.horizontalOverflow == b.horizontalOverflow && a.verticalOverflow == b.verticalOverflow &&
           a.language == b.language && a.size == b.size;
}
}  // namespace

void Text::Describe(Fields<Text>& f) {
    DescribeGraphic(f);
    f.Field("text", &Text::text);
    f.Field("font", &Text::font);
    f.Field("fontSize", &Text::fontSize);
    f.Field("alignment", &Text::alignment);
    f.Field("lineSpacing", &Text::lineSpacing);
    f.Field("horizontalOverflow", &Text::horizontalOverflow);
    f.Field("verticalOverflow", &Text::verticalOverflow);
    f.Field("resizeTextForBestFit", &Text::resizeTextForBestFit);
    f.Field("resizeTextMinSize", &Text::resizeTextMinSize);
    f.Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
    f.Field("language", &Text::language);
}

void Text::SetInterfaceLanguage(int l) { g_interfaceLanguage = l; }
int Text::interfaceLanguage() { return g_interfaceLanguage; }

// The first language that is set wins: the text's own, then the interface's, then the font's.
int Text::effectiveLanguage() const {
    if (language != TextLanguage::Unset) return language;
    if (g_interfaceLanguage != TextLanguage::Unset) return g_interfaceLanguage;
    return font ? font->language() : TextLanguage::Unset;
}

// Takes only the rectangle's size, so moving a text without resizing it keeps its layout.
TextSettings Text::Settings(const Rect& r) const {
    TextSettings s;
    s.font = font ? font : Font::Default();
    s.fontSize = static_cast<float>(fontSize);
    s.alignment = alignment;
    s.lineSpacing = lineSpacing;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.language = effectiveLanguage();
    s.size = {r.width, r.height};
    return s;
}

const TextLayout& Text::layout() const { return LayoutIn(rectTransform().rect()); }

// Holds one layout at a time: a call with other settings overwrites it, and with it whatever an
// earlier returned reference showed.
const TextLayout& Text::LayoutIn(const Rect& rect) const {
    TextSettings s = Settings(rect);
    Cache& c = cache_;
    // The size limits count only under best fit; otherwise changing them doesn't force a new
    // layout.
    if (c.valid && c.text == text && SameSettings(c.settings, s) && c.bestFit == resizeTextForBestFit &&
        (!resizeTextForBestFit || (c.minSize == resizeTextMinSize && c.maxSize == resizeTextMaxSize)))
        return c.layout;
    c.text = text;
    c.settings = s;
    c.bestFit = resizeTextForBestFit;
    c.minSize = resizeTextMinSize;
    c.maxSize = resizeTextMaxSize;
    std::u32string chars = DecodeUtf8(text);
    // The fitted size goes into a copy. The cache keeps the requested settings, which are what the
    // next call compares with.
    TextSettings t = s;
    if (resizeTextForBestFit) t.fontSize = BestFitSize(chars, s, resizeTextMinSize, resizeTextMaxSize);
    c.layout = LayoutText(chars, t);
    c.valid = true;
    return c.layout;
}

// With both overflows on, lines break only where the string breaks them. Uses fontSize as set,
// even under best fit, and lays the text out on each call.
float Text::preferredWidth() const {
    TextSettings s = Settings(rectTransform().rect());
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return LayoutText(DecodeUtf8(text), s).width;
}

float Text::preferredHeight() const {
    TextSettings s = Settings(rectTransform().rect());
    // Horizontal wrapping stays as set, so a narrower rectangle can give a taller result.
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return LayoutText(DecodeUtf8(text), s).height;
}

// Hashes the inputs, not the layout, and takes the font by address. The effective language is used
// so that a new interface language changes the hash of texts that follow it.
uint64_t Text::ContentHash() const {
    UiHash h;
    h.Add(color_).Add(text).Add(font.get()).Add(fontSize).Add(alignment).Add(lineSpacing).Add(horizontalOverflow);
    h.Add(verticalOverflow).Add(resizeTextForBestFit).Add(resizeTextMinSize).Add(resizeTextMaxSize).Add(effectiveLanguage());
    return h.value;
}

void Text::PopulateMesh(UiMeshContext& mesh) const {
    const Rect r = mesh.item().rect;
    const TextLayout& l = LayoutIn(r);
    if (l.glyphs.empty()) return;
    Color32 c = mesh.Tint(color_);
    // Rasterise at the size the glyphs cover on the framebuffer, so they stay sharp.
    const Matrix4x4& m = mesh.item().toScreen;
    // The length of the matrix's y row gives the vertical scale even when the element is rotated.
    float elementScale = std::sqrt(m.m[1][0] * m.m[1][0] + m.m[1][1] * m.m[1][1]);
    // Uses the layout's size, which best fit may have changed. A size of 14 at pixel scale 2 and
    // element scale 1.5 rasterises at 42, and k is then 14 / 42, a third of a unit per pixel.
    int px = std::max(1, static_cast<int>(std::lround(l.fontSize * mesh.pixelScale() * elementScale)));
    // Larger text is drawn from the 512-pixel bitmap and stretched, since k is computed after the
    // cap.
    if (px > 512) px = 512;
    float k = l.fontSize / static_cast<float>(px);  // local units per raster pixel
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    for (const LaidGlyph& g : l.glyphs) {
        const AtlasGlyph* a = atlas.Get(g.glyph, px);
        // Glyphs without a bitmap, such as spaces, need no quad; the others already have their own
        // positions.
        if (!a || a->width == 0) continue;
        float x0 = r.x + g.x + a->left * k;
        // The quad's top edge. With top = 20, height = 24 and k = 0.5 the quad runs from 10 above
        // the glyph's origin to 2 below it.
        float y1 = r.y + g.y + a->top * k;
        Rect quad{x0, y1 - a->height * k, a->width * k, a->height * k};
        // Atlas rows run top-down: the quad's bottom samples the bitmap's last row.
        Rect uv{static_cast<float>(a->x), static_cast<float>(a->y + a->height), static_cast<float>(a->width),
                -static_cast<float>(a->height)};
        // The uv values are in atlas pixels; the Glyphs kind makes the vertex shader divide them
        // by the atlas size.
        mesh.AddRect(quad, uv, c, UiTextureKind::Glyphs);
    }
}

}  // namespace Nabtopia::Platform
