/*
 * Finds fonts through fontconfig, loads them with FreeType, breaks and places text, and keeps
 * rendered glyphs in one atlas. A Font maps each character to a face and glyph, trying fallback
 * faces when its primary one lacks it. LayoutText measures with these glyphs in em units times the
 * font size, and GlyphAtlas later renders them at a pixel size. Faces belong to one library object
 * and are passed around as plain pointers, so they live until that object is destroyed.
 */
#include "platform/ui/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace Nabtopia::Platform {

namespace {

// Owns the FreeType handle and all opened faces. Its other maps are caches whose pointers lead
// into `faces`.
struct FontLibrary {
    FT_Library ft = nullptr;
    std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> faces;
    std::map<std::string, FontPtr> fonts;
    // Failed lookups are stored as null here and in `anyFace`, so a missing font is searched for
    // once.
    std::map<std::pair<int, int>, FontFace*> cjk;  // (language, weight)
    std::unordered_map<char32_t, FontFace*> anyFace;  // fontconfig's last resort per character

    FontLibrary() {
        if (FT_Init_FreeType(&ft) != 0) throw FontError("FreeType cannot start");
        FcInit();
    }
    ~FontLibrary() {
        // The order matters: destroying a face calls FreeType, so the faces must go before the
        // FreeType handle, and the map's fonts, which point at faces, go before those.
        fonts.clear();
        faces.clear();
        FT_Done_FreeType(ft);
    }

    // One file can hold several faces, hence the key of file and index. When a face is already
    // open, the family and weight passed in are ignored and the first ones stay.
    FontFace* Open(const std::string& file, int index, const std::string& family, int weight) {
        auto key = std::make_pair(file, index);
        if (auto it = faces.find(key); it != faces.end()) return it->second.get();
        FT_Face face = nullptr;
        if (FT_New_Face(ft, file.c_str(), index, &face) != 0 || !face) return nullptr;
        // Bitmap fonts are turned away, since the metrics here are computed from outline units per
        // em.
        if (!FT_IS_SCALABLE(face)) {
            FT_Done_Face(face);
            return nullptr;
        }
        auto f = std::make_unique<FontFace>(face, file, index, family, weight);
        FontFace* raw = f.get();
        faces.emplace(key, std::move(f));
        return raw;
    }

    // fontconfig's best match for a pattern; `requireFamily` rejects substitutes.
    FontFace* Match(const std::string& pattern, bool requireFamily) {
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
        if (!pat) return nullptr;
        // fontconfig expects both substitutions before a match; they apply the user's
        // configuration and fill in unset properties.
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pat, &result);
        FontFace* face = nullptr;
        if (match) {
            FcChar8* file = nullptr;
            FcChar8* family = nullptr;
            FcChar8* wanted = nullptr;
            int index = 0, weight = FC_WEIGHT_REGULAR;
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
            FcPatternGetString(match, FC_FAMILY, 0, &family);
            // fontconfig tends to return some font even for an unknown name, so a required family
            // must be compared with what was found.
            bool familyOk = !requireFamily;
            if (requireFamily && FcPatternGetString(pat, FC_FAMILY, 0, &wanted) == FcResultMatch) {
                // A font may carry several family names, for instance in several languages; one
                // equal name is enough.
                for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
                    if (FcStrCmpIgnoreCase(family, wanted) == 0) familyOk = true;
                // The loop leaves `family` at the last name, so the first is fetched again for the
                // face.
                FcPatternGetString(match, FC_FAMILY, 0, &family);
            }
            // The file and family strings belong to `match`, so the face must be opened before the
            // pattern is destroyed.
            if (familyOk && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
                face = Open(reinterpret_cast<const char*>(file), index, family ? reinterpret_cast<const char*>(family) : "",
                            weight);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
        return face;
    }

    // Any installed font whose character set holds `c` and that draws ink for it.
    FontFace* AnyFor(char32_t c) {
        if (auto it = anyFace.find(c); it != anyFace.end()) return it->second;
        FontFace* found = nullptr;
        FcPattern* pat = FcPatternCreate();
        FcCharSet* cs = FcCharSetCreate();
        FcCharSetAddChar(cs, c);
        FcPatternAddCharSet(pat, FC_CHARSET, cs);
        FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result;
        FcFontSet* set = FcFontSort(nullptr, pat, FcFalse, nullptr, &result);
        if (set) {
            // Candidates come in order of closeness. Each may have to be opened and rendered, so
            // the search stops after 64.
            for (int i = 0; i < set->nfont && !found && i < 64; ++i) {
                FcCharSet* has = nullptr;
                if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetHasChar(has, c))
                    continue;
                FcChar8* file = nullptr;
                FcChar8* family = nullptr;
                int index = 0, weight = FC_WEIGHT_REGULAR;
                if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
                FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
                FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight);
                FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family);
                FontFace* f = Open(reinterpret_cast<const char*>(file), index,
                                   family ? reinterpret_cast<const char*>(family) : "", weight);
                if (f && f->HasInk(c)) found = f;
            }
            FcFontSetDestroy(set);
        }
        FcCharSetDestroy(cs);
        FcPatternDestroy(pat);
        // Stored even when nothing was found, which saves sorting all fonts again for the same
        // character.
        anyFace[c] = found;
        return found;
    }
};

// Guards the library and must be held while calling Match or AnyFor. It isn't recursive, and
// Font::Find and CjkFace lock it themselves, so neither may be called with it held.
std::mutex g_mutex;

FontLibrary& Library() {
    static FontLibrary lib;
    return lib;
}

const char* CjkFamily(int language) {
    switch (language) {
        case TextLanguage::Korean: return "Noto Sans CJK KR";
        case TextLanguage::SimplifiedChinese: return "Noto Sans CJK SC";
        case TextLanguage::TraditionalChinese: return "Noto Sans CJK TC";
        default: return "Noto Sans CJK JP";
    }
}

// The reverse of CjkFamily; a family outside the four gives Unset.
int LanguageOfFamily(const std::string& family) {
    for (int l : {TextLanguage::Korean, TextLanguage::Japanese, TextLanguage::SimplifiedChinese, TextLanguage::TraditionalChinese})
        if (family == CjkFamily(l)) return l;
    return TextLanguage::Unset;
}

// Where the regional forms of a character differ: Han, its radicals, and CJK punctuation.
bool IsRegional(char32_t c) {
    // Kana and Hangul are left out: U+AC00 is CJK for IsCjk but not regional here, so Resolve
    // offers it to the primary face first.
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

}  // namespace

// ---- characters ----

bool IsBlank(char32_t c) {
    // Includes control and zero-width characters, so these are neither drawn nor expected to have
    // ink.
    return c < 0x20 || c == 0x20 || c == 0x7F || c == 0xA0 || (c >= 0x2000 && c <= 0x200F) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

bool IsCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Decodes without failing: a byte that can't start or complete a sequence becomes U+FFFD and
// decoding resumes at the next byte. So E3 81 followed by "A" gives two U+FFFD and then "A".
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int extra;
        if (b < 0x80) {
            cp = b;
            extra = 0;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: for E3 81 82, cp goes from 3 to 0xC1 to
            // 0x3042.
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // A four-byte sequence can encode values above the Unicode limit of 0x10FFFF.
        out.push_back(cp > 0x10FFFF ? 0xFFFD : cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// ---- faces ----

FontFace::FontFace(FT_FaceRec_* face, std::string file, int index, std::string family, int weight)
    : face_(face), file_(std::move(file)), index_(index), family_(std::move(family)), weight_(weight) {
    // Metrics are kept as fractions of the em. With 1000 units per em, ascender 800, descender
    // -200 and height 900, ascent is 0.8, descent 0.2, and the line height is raised from 0.9 to
    // 1.0 so the glyph box fits.
    if (face_->units_per_EM > 0) unitsPerEm_ = static_cast<float>(face_->units_per_EM);
    ascent_ = face_->ascender / unitsPerEm_;
    descent_ = -face_->descender / unitsPerEm_;
    lineHeight_ = std::max(face_->height / unitsPerEm_, ascent_ + descent_);
}

FontFace::~FontFace() { FT_Done_Face(face_); }

// Returns 0 when the face lacks the character; that answer is cached too.
uint32_t FontFace::GlyphIndex(char32_t c) {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return it->second;
    uint32_t g = FT_Get_Char_Index(face_, c);
    glyphs_[c] = g;
    return g;
}

// Renders the glyph once and looks for a covered pixel, because a face may map a character to an
// empty glyph.
bool FontFace::HasInk(char32_t c) {
    auto it = ink_.find(c);
    if (it != ink_.end()) return it->second;
    bool ink = false;
    if (uint32_t g = GlyphIndex(c)) {
        // Changes the size set on the shared FreeType face, so code that renders must set its own
        // size first, as GlyphAtlas::Get does.
        FT_Set_Pixel_Sizes(face_, 0, 32);
        if (FT_Load_Glyph(face_, g, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
            const FT_Bitmap& bm = face_->glyph->bitmap;
            for (unsigned y = 0; y < bm.rows && !ink; ++y) {
                const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
                for (unsigned x = 0; x < bm.width; ++x)
                    if (row[x] != 0) {
                        ink = true;
                        break;
                    }
            }
        }
    }
    ink_[c] = ink;
    return ink;
}

// Read unscaled and divided by the em, so one cached value serves all font sizes and doesn't
// depend on the pixel size last set.
float FontFace::Advance(uint32_t glyph) {
    auto it = advances_.find(glyph);
    if (it != advances_.end()) return it->second;
    FT_Fixed adv = 0;
    FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &adv);
    float a = static_cast<float>(adv) / unitsPerEm_;
    advances_[glyph] = a;
    return a;
}

FontFace* CjkFace(int language, int weight) {
    std::lock_guard lock(g_mutex);
    FontLibrary& lib = Library();
    // Any other language falls back to Japanese before the key is built, so they share one cache
    // entry.
    if (language != TextLanguage::Korean && language != TextLanguage::SimplifiedChinese &&
        language != TextLanguage::TraditionalChinese)
        language = TextLanguage::Japanese;
    // Noto Sans CJK ships Regular and Bold in the archive's package; round to those.
    int w = weight >= FC_WEIGHT_DEMIBOLD ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    auto key = std::make_pair(language, w);
    if (auto it = lib.cjk.find(key); it != lib.cjk.end()) return it->second;
    std::string pattern = std::string(CjkFamily(language)) + (w == FC_WEIGHT_BOLD ? ":bold" : ":regular");
    FontFace* f = lib.Match(pattern, true);
    lib.cjk[key] = f;
    return f;
}

// ---- fonts ----

FontPtr Font::Find(const std::string& pattern) {
    std::unique_lock lock(g_mutex);
    FontLibrary& lib = Library();
    if (auto it = lib.fonts.find(pattern); it != lib.fonts.end()) return it->second;
    FontFace* face = lib.Match(pattern, false);
    if (!face) throw FontError("no font matches \"" + pattern + "\"");
    FontPtr font(new Font());
    font->pattern_ = pattern;
    font->primary_ = face;
    // A font matched to a regional CJK family lends its language to text that sets none.
    font->language_ = LanguageOfFamily(face->family());
    lib.fonts[pattern] = font;
    return font;
}

FontPtr Font::ForLanguage(int language) {
    if (language == TextLanguage::English) return Find("DejaVu Sans:bold");
    if (language < 0 || language >= TextLanguage::Count) return Default();
    return Find(CjkFamily(language));
}

FontPtr Font::Default() { return Find("DejaVu Sans"); }

// Picks the face for a character: the language's CJK face first for regional characters, then the
// primary face, the other CJK faces, DejaVu Sans and finally any installed font.
GlyphRef Font::Resolve(char32_t c, int language) const {
    if (language == TextLanguage::Unset) language = language_;
    // The language takes the upper 32 bits and the character the lower: language + 1 = 2 with
    // U+0041 gives 0x200000041.
    uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(language + 1)) << 32) | c;
    if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;

    GlyphRef out;
    auto tryFace = [&](FontFace* f) {
        // The first face that qualifies stays, so the later calls do nothing once one is found.
        if (!f || out.face) return;
        // A blank has no ink to look for, so having a glyph is enough.
        if (IsBlank(c) ? f->GlyphIndex(c) != 0 : f->HasInk(c)) out = {f, f->GlyphIndex(c)};
    };
    const int weight = primary_->weight();
    // Goes before the primary face, which may draw the character in another region's form.
    if (IsRegional(c)) tryFace(CjkFace(language, weight));
    tryFace(primary_);
    if (IsCjk(c) || !out.face) {
        tryFace(CjkFace(language, weight));
        for (int l : {TextLanguage::Japanese, TextLanguage::Korean, TextLanguage::SimplifiedChinese, TextLanguage::TraditionalChinese})
            tryFace(CjkFace(l, weight));
    }
    if (!out.face) {
        // Locked here and not earlier because CjkFace takes the same mutex.
        std::lock_guard lock(g_mutex);
        tryFace(Library().Match(weight >= FC_WEIGHT_DEMIBOLD ? "DejaVu Sans:bold" : "DejaVu Sans", true));
        if (!IsBlank(c)) tryFace(Library().AnyFor(c));
    }
    if (!out.face && IsBlank(c)) out = {primary_, 0};  // spaces still advance
    resolved_[key] = out;
    return out;
}

void FieldTraits<FontPtr>::Load(const Json& j, FontPtr& out, LoadContext& ctx) {
    // Null means no font chosen; LayoutText then uses the default.
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) ctx.Fail("expected a font pattern such as \"DejaVu Sans:bold\"");
    try {
        out = Font::Find(j.get<std::string>());
    } catch (const FontError& e) {
        ctx.Fail(e.what());
    }
}

// ---- layout ----

namespace {

// Closing punctuation may not start a line; opening punctuation may not end one.
bool NoBreakBefore(char32_t c) {
    static const std::u32string_view closers =
        U",.!?:;)]}%\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1A\uFF1B\uFF09\u300D\u300F\u3011\u3009\u300B\u3015"
        U"\u2026\u30FC\u309D\u309E\u30FD\u30FE\u3005\u301C\uFF5E\u00B7\u30FB\u2019\u201D\uFF3D\uFF5D";
    static const std::u32string_view smallKana = U"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E"
                                                 U"\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6";
    return closers.find(c) != std::u32string_view::npos || smallKana.find(c) != std::u32string_view::npos;
}
bool NoBreakAfter(char32_t c) {
    static const std::u32string_view openers = U"([{\u300C\u300E\u3010\u3008\u300A\u3014\uFF08\uFF3B\uFF5B\u2018\u201C";
    return openers.find(c) != std::u32string_view::npos;
}

struct Run {
    char32_t c;
    GlyphRef glyph;
    float advance;
};

// `widths` runs parallel to `lines` and leaves out blanks at a line's end; `missing` counts
// characters for which no face was found.
struct Lines {
    std::vector<std::vector<Run>> lines;
    std::vector<float> widths;
    int missing = 0;
};

float WidthOf(const std::vector<Run>& runs, size_t end) {
    // Trailing spaces take no room at a line's end.
    while (end > 0 && IsBlank(runs[end - 1].c)) --end;
    float w = 0;
    for (size_t i = 0; i < end; ++i) w += runs[i].advance;
    return w;
}

// Fills lines greedily. It remembers the last place where a break is allowed and, when the next
// character doesn't fit, ends the line there, or right before that character if there is no such
// place.
Lines BreakLines(std::u32string_view text, const TextSettings& s, const Font& font, float size) {
    Lines out;
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    // The small allowance absorbs rounding in the summed advances.
    const float maxWidth = s.size.x + 0.01f;
    std::vector<Run> line;
    size_t lastBreak = 0;  // runs before this index may end the line; 0 = none
    auto finish = [&](size_t count) {
        // Copied out before `line` is cut and moved away; what remains starts the next line.
        std::vector<Run> rest(line.begin() + static_cast<std::ptrdiff_t>(count), line.end());
        line.resize(count);
        out.widths.push_back(WidthOf(line, line.size()));
        out.lines.push_back(std::move(line));
        // Spaces at the break are swallowed.
        size_t skip = 0;
        while (skip < rest.size() && rest[skip].c == U' ') ++skip;
        line.assign(rest.begin() + static_cast<std::ptrdiff_t>(skip), rest.end());
        lastBreak = 0;
    };
    for (size_t i = 0; i <= text.size(); ++i) {
        // A newline is imagined after the text to close the last line, so empty text gives one
        // empty line and "a\n" gives two lines.
        char32_t c = i < text.size() ? text[i] : U'\n';
        // Dropped, so "\r\n" breaks once.
        if (c == U'\r') continue;
        if (c == U'\n') {
            out.widths.push_back(WidthOf(line, line.size()));
            out.lines.push_back(std::move(line));
            line.clear();
            lastBreak = 0;
            continue;
        }
        GlyphRef g = font.Resolve(c, s.language);
        if (!g.face) ++out.missing;
        float adv = g.face ? g.face->Advance(g.index) * size : 0.0f;
        // A tab is a fixed four spaces wide, with a quarter em per space when it has no face; it
        // doesn't align to columns.
        if (c == U'\t') adv = (g.face ? g.face->Advance(g.face->GlyphIndex(U' ')) : 0.25f) * size * 4;
        // A break opportunity before c.
        if (!line.empty()) {
            char32_t prev = line.back().c;
            bool afterSpace = prev == U' ' && c != U' ';
            // CJK text may break between any two characters unless punctuation forbids it: no
            // break comes before U+3002, so it stays with the character it follows.
            bool cjk = (IsCjk(c) || IsCjk(prev)) && !NoBreakBefore(c) && !NoBreakAfter(prev) && c != U' ';
            if (afterSpace || cjk) lastBreak = line.size();
        }
        // With advances of 3 and a width of 12, "ab cd" fits up to "c" at 12. "d" would make 15,
        // so the line ends at the break after the space, giving "ab" with width 6 and then "cd". A
        // space itself doesn't start a new line.
        if (wrap && !line.empty() && c != U' ' && WidthOf(line, line.size()) + adv > maxWidth) {
            if (lastBreak > 0) finish(lastBreak);
            else finish(line.size());
        }
        line.push_back({c, g, adv});
        // A word that alone overflows is split where it overflows.
        while (wrap && line.size() > 1 && WidthOf(line, line.size()) > maxWidth && lastBreak == 0 && line.back().c != U' ') {
            finish(line.size() - 1);
        }
    }
    return out;
}

float LineBox(const Font& font, float size, float spacing) { return font.face().lineHeight() * size * spacing; }

}  // namespace

// Places the lines in a box whose y axis points up from its bottom edge. Glyphs get a pen position
// on the baseline, not the corner of their bitmap.
TextLayout LayoutText(std::u32string_view text, const TextSettings& s) {
    TextLayout out;
    FontPtr font = s.font ? s.font : Font::Default();
    const float size = std::max(0.0f, s.fontSize);
    out.fontSize = size;
    Lines lines = BreakLines(text, s, *font, size);
    out.missing = lines.missing;
    const FontFace& face = font->face();
    const float lineBox = LineBox(*font, size, s.lineSpacing);
    const float firstBox = face.lineHeight() * size;
    size_t count = lines.lines.size();
    // With a first line of 20, a line step of 24 and a height of 50, two lines take 44 and fit; a
    // third would need 68 and is dropped.
    if (s.verticalOverflow == VerticalWrapMode::Truncate && count > 1) {
        // Whole lines that fit; the first is always kept.
        size_t fit = 1;
        while (fit < count && firstBox + lineBox * static_cast<float>(fit) <= s.size.y + 0.5f) ++fit;
        count = fit;
    }
    // Line spacing scales the steps between lines but not the first line, so a single line has the
    // same height at any spacing.
    float block = count ? firstBox + lineBox * static_cast<float>(count - 1) : 0.0f;
    out.height = block;
    // Alignments are numbered row by row, three to a row: 5 gives column 2 and row 1, the right
    // edge at middle height.
    int col = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
    // The top edge of the block: for a height of 100 and a block of 40, the middle row starts at
    // 70 and ends at 30.
    float top = row == 0 ? s.size.y : row == 1 ? (s.size.y + block) * 0.5f : block;
    // The glyph box (ascent + descent) sits centred in the line box.
    float firstBaseline = top - size * (face.ascent() + (face.lineHeight() - face.ascent() - face.descent()) * 0.5f);
    for (size_t i = 0; i < count; ++i) {
        LaidLine ll;
        ll.width = lines.widths[i];
        ll.baseline = firstBaseline - lineBox * static_cast<float>(i);
        ll.x = col == 0 ? 0.0f : col == 1 ? (s.size.x - ll.width) * 0.5f : s.size.x - ll.width;
        // `first` and `count` mark the line's range in the shared glyph list; a line of blanks has
        // a count of 0.
        ll.first = static_cast<int>(out.glyphs.size());
        float pen = ll.x;
        for (const Run& r : lines.lines[i]) {
            // Blanks and missing characters aren't emitted, but the pen below still moves by their
            // advance.
            if (!IsBlank(r.c) && r.glyph.face)
                out.glyphs.push_back({r.glyph, r.c, pen, ll.baseline, r.advance, static_cast<int>(i)});
            pen += r.advance;
        }
        ll.count = static_cast<int>(out.glyphs.size()) - ll.first;
        out.width = std::max(out.width, ll.width);
        out.lines.push_back(ll);
    }
    return out;
}

// Searches for the largest whole size that fits by halving the range, which relies on smaller
// sizes fitting whenever a larger one does.
float BestFitSize(std::u32string_view text, const TextSettings& s, int minSize, int maxSize) {
    if (maxSize < minSize) std::swap(minSize, maxSize);
    FontPtr font = s.font ? s.font : Font::Default();
    auto fits = [&](int size) {
        TextSettings t = s;
        t.fontSize = static_cast<float>(size);
        Lines lines = BreakLines(text, t, *font, static_cast<float>(size));
        float w = 0;
        for (float lw : lines.widths) w = std::max(w, lw);
        size_t n = lines.lines.size();
        // The same height formula and tolerance as in LayoutText; the two must change together, or
        // a size chosen here could lose lines there.
        float h = n ? font->face().lineHeight() * size + LineBox(*font, static_cast<float>(size), s.lineSpacing) * (n - 1) : 0;
        return w <= s.size.x + 0.01f && h <= s.size.y + 0.5f;
    };
    int lo = minSize, hi = maxSize;
    // If even the smallest size is too big, it is returned anyway.
    if (!fits(lo)) return static_cast<float>(lo);
    while (lo < hi) {
        // Rounding up is what ends the loop: with lo 10 and hi 11, mid is 11, while rounding down
        // would give 10 and leave lo unchanged.
        int mid = (lo + hi + 1) / 2;
        if (fits(mid)) lo = mid;
        else hi = mid - 1;
    }
    return static_cast<float>(lo);
}

// ---- atlas ----

GlyphAtlas& GlyphAtlas::Shared() {
    static GlyphAtlas atlas;
    return atlas;
}

GlyphAtlas::GlyphAtlas() { pixels_.assign(static_cast<size_t>(width_) * height_, 0); }

// Empties the atlas but keeps its grown height. The new generation marks earlier glyph positions
// as void; the version marks changed pixels.
void GlyphAtlas::Clear() {
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), 0);
    shelfX_ = shelfY_ = 1;
    shelfHeight_ = 0;
    ++generation_;
    ++version_;
}

// Packs glyphs left to right on shelves as high as their tallest glyph, with one empty pixel
// between neighbours. Returns false when the glyph is too wide or the atlas can't grow further.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w + 2 > width_) return false;
    if (shelfX_ + w + 1 > width_) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 1;
        shelfHeight_ = 0;
    }
    while (shelfY_ + h + 1 > height_) {
        if (height_ >= kMaxHeight) return false;
        // Growing in height alone leaves the row length as it is, so glyphs already stored keep
        // their positions after the resize.
        height_ *= 2;
        pixels_.resize(static_cast<size_t>(width_) * height_, 0);
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

// Returns the glyph's place in the atlas, rendering it on first use, or null when it can't be
// rendered or placed. A later call may clear the atlas, so the pointer mustn't be held across
// calls.
const AtlasGlyph* GlyphAtlas::Get(const GlyphRef& glyph, int pixelSize) {
    if (!glyph.face || pixelSize <= 0) return nullptr;
    Key key{glyph.face, glyph.index, pixelSize};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    FT_Face face = glyph.face->ft();
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    if (FT_Load_Glyph(face, glyph.index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return nullptr;
    const FT_Bitmap& bm = face->glyph->bitmap;
    AtlasGlyph g;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.left = static_cast<float>(face->glyph->bitmap_left);
    g.top = static_cast<float>(face->glyph->bitmap_top);
    // A glyph without pixels takes no room but is still cached for its metrics.
    if (g.width > 0 && g.height > 0) {
        if (!Place(g.width, g.height, g.x, g.y)) {
            // Full: start over; texts look their glyphs up again next time they draw.
            Clear();
            // Failing in an empty atlas means the glyph itself is too large.
            if (!Place(g.width, g.height, g.x, g.y)) return nullptr;
        }
        for (int row = 0; row < g.height; ++row) {
            const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
            // Rows are copied one by one because the bitmap's pitch and the atlas width differ.
            std::copy(src, src + g.width, pixels_.begin() + static_cast<std::ptrdiff_t>(g.y + row) * width_ + g.x);
        }
        ++version_;
    }
    return &glyphs_.emplace(key, g).first->second;
}

}  // namespace Nabtopia::Platform
