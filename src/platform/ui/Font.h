#pragma once
// Fonts for interface texts: FreeType faces found through fontconfig, the choice of a
// face for each character (the text's language picks the regional CJK face), line
// layout, and the glyph atlas that grows as texts need new glyphs.
//
// A character is shown by the first face that draws ink for it: for CJK characters the
// Noto Sans CJK face of the text's language first, then the font's own face, the other
// CJK faces, DejaVu Sans and finally any installed font fontconfig offers for it.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/TypeRegistry.h"

struct FT_FaceRec_;

namespace Nabtopia::Platform {

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Languages of texts, numbered as the game numbers them.
namespace TextLanguage {
inline constexpr int Unset = -1;
inline constexpr int Korean = 0;
inline constexpr int English = 1;
inline constexpr int Japanese = 2;
inline constexpr int SimplifiedChinese = 3;
inline constexpr int TraditionalChinese = 4;
inline constexpr int Count = 5;
}  // namespace TextLanguage

// One face of one font file.
class FontFace {
public:
    FontFace(FT_FaceRec_* face, std::string file, int index, std::string family, int weight);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& file() const { return file_; }
    int index() const { return index_; }
    const std::string& family() const { return family_; }
    int weight() const { return weight_; }  // fontconfig weight
    FT_FaceRec_* ft() const { return face_; }

    uint32_t GlyphIndex(char32_t codepoint);
    // The glyph of `codepoint` leaves marks (some fonts map characters they lack to
    // an empty glyph). Spaces have no ink by nature: see IsBlank.
    bool HasInk(char32_t codepoint);
    // Advance of a glyph in ems.
    float Advance(uint32_t glyph);
    // Metrics in ems: ascent above and descent below the baseline (both positive),
    // and the distance between baselines.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineHeight() const { return lineHeight_; }

private:
    FT_FaceRec_* face_;
    std::string file_;
    int index_;
    std::string family_;
    int weight_;
    float unitsPerEm_ = 1000;
    float ascent_ = 0.8f, descent_ = 0.2f, lineHeight_ = 1.2f;
    std::unordered_map<char32_t, uint32_t> glyphs_;
    std::unordered_map<char32_t, bool> ink_;
    std::unordered_map<uint32_t, float> advances_;
};

struct GlyphRef {
    FontFace* face = nullptr;
    uint32_t index = 0;
    bool operator==(const GlyphRef&) const = default;
};

class Font;
using FontPtr = std::shared_ptr<Font>;

class Font {
public:
    // The font fontconfig matches for a pattern ("DejaVu Sans:bold", "Noto Sans CJK KR"),
    // shared per pattern. Throws FontError when nothing can be opened.
    static FontPtr Find(const std::string& pattern);
    // The game's font per language: Noto Sans CJK of that language, DejaVu Sans Bold for
    // English. Both Chinese languages have their own face.
    static FontPtr ForLanguage(int language);
    // The body font when a text names none.
    static FontPtr Default();

    const std::string& pattern() const { return pattern_; }
    FontFace& face() const { return *primary_; }
    // The language the font was made for (a regional CJK face), else Unset.
    int language() const { return language_; }

    // The face and glyph that show `codepoint` in a text of `language` (Unset: the
    // font's own). The glyph's face is null only when no installed font has it.
    GlyphRef Resolve(char32_t codepoint, int language) const;

private:
    Font() = default;
    std::string pattern_;
    FontFace* primary_ = nullptr;
    int language_ = TextLanguage::Unset;
    mutable std::unordered_map<uint64_t, GlyphRef> resolved_;
};

// True for characters that legitimately draw nothing (spaces, controls).
bool IsBlank(char32_t c);
// Characters between which a line may break anywhere (Hangul, kana, Han, full-width).
bool IsCjk(char32_t c);
// UTF-8 to code points; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

// The regional Noto Sans CJK face of a language (Japanese for non-CJK languages), of
// the given fontconfig weight. Null when the family is not installed.
FontFace* CjkFace(int language, int weight);

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
    FontPtr font;
    float fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    int language = TextLanguage::Unset;
    Vector2 size{100, 30};  // of the text's rectangle
};

struct LaidGlyph {
    GlyphRef glyph;
    char32_t codepoint = 0;
    float x = 0, y = 0;   // pen position on the baseline, from the rectangle's bottom-left
    float advance = 0;
    int line = 0;
};

struct LaidLine {
    float x = 0, width = 0;  // from the rectangle's left edge
    float baseline = 0;      // from the rectangle's bottom edge
    int first = 0, count = 0;
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;  // blanks are left out
    std::vector<LaidLine> lines;
    float fontSize = 0;             // after best fit
    float width = 0;                // widest line
    float height = 0;               // of the block of lines
    int missing = 0;                // characters no installed font shows
};

// Lays out a text in its rectangle: "\n" breaks lines; with wrapping, Latin breaks at
// spaces and CJK between any two characters (not before closing punctuation); a word
// wider than the line is split. Truncation keeps whole lines that fit, and always the
// first one.
TextLayout LayoutText(std::u32string_view text, const TextSettings& settings);
// The largest whole font size in [minSize, maxSize] whose layout fits the rectangle.
float BestFitSize(std::u32string_view text, const TextSettings& settings, int minSize, int maxSize);

// Glyph bitmaps, one 8-bit coverage atlas shared by every text.
struct AtlasGlyph {
    int x = 0, y = 0, width = 0, height = 0;  // in the atlas; row 0 at the top
    float left = 0, top = 0;                  // bitmap offset from the pen, pixels (y up)
};

class GlyphAtlas {
public:
    static GlyphAtlas& Shared();

    // The bitmap of a glyph at a pixel size, rasterised on first use. Null when it does
    // not fit even an emptied atlas.
    const AtlasGlyph* Get(const GlyphRef& glyph, int pixelSize);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Bumped on every change of the pixels; `generation` when the atlas was emptied
    // (every glyph must be looked up again).
    uint64_t version() const { return version_; }
    uint64_t generation() const { return generation_; }
    size_t glyphCount() const { return glyphs_.size(); }

    static constexpr int kWidth = 1024;
    static constexpr int kMaxHeight = 4096;

private:
    GlyphAtlas();
    bool Place(int w, int h, int& x, int& y);
    void Clear();

    struct Key {
        FontFace* face;
        uint32_t glyph;
        int size;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.face) ^ (static_cast<size_t>(k.glyph) * 2654435761u) ^
                   (static_cast<size_t>(k.size) << 40);
        }
    };
    int width_ = kWidth, height_ = 256;
    std::vector<uint8_t> pixels_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
    uint64_t version_ = 1;
    uint64_t generation_ = 1;
};

// A font in data files: a fontconfig pattern ("Noto Sans CJK KR", "DejaVu Sans:bold"),
// or null for the default.
template <>
struct FieldTraits<FontPtr> {
    static void Load(const Json& j, FontPtr& out, LoadContext& ctx);
    static void Copy(const FontPtr& from, FontPtr& to, CopyContext&) { to = from; }
};

}  // namespace Nabtopia::Platform
