// Every character of every localized text has a glyph with ink in the font its
// language draws with: the language's own font or the Noto Sans CJK face of that
// language, never a box or an arbitrary system font.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "localization/LocalizeTextManager.h"
#include "platform/ui/Font.h"

namespace Nabtopia::Platform {
namespace {

// Covers Extension A, the unified ideographs and the compatibility ideographs. Kana, Hangul and
// punctuation fall outside, so the region test below does not apply to them.
bool IsHan(char32_t c) { return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF); }

// Gives the index of the face expected for a language's ideographs. English falls to 0 along with
// Japanese, but the caller skips the region test for it.
int RegionalIndex(int language) {
    switch (language) {
        case TextLanguage::Korean: return 1;
        case TextLanguage::SimplifiedChinese: return 2;
        case TextLanguage::TraditionalChinese: return 3;
        default: return 0;
    }
}

TEST(LocalizedGlyphs, EveryTextIsCoveredByTheFontOfItsLanguage) {
    Game::LocalizeTextManager texts;
    const auto cells = texts.Cells();
    ASSERT_GT(cells.size(), 100u);
    // Grouped by character and reason, so a glyph missing from many texts gives one failure with a
    // count and the first place in sort order.
    std::map<std::string, std::set<std::string>> problems;  // character -> where
    size_t checked = 0;
    for (const auto& cell : cells) {
        ASSERT_GE(cell.language, 0);
        ASSERT_LT(cell.language, TextLanguage::Count);
        FontPtr font = Font::ForLanguage(cell.language);
        for (char32_t c : DecodeUtf8(cell.text)) {
            if (IsBlank(c)) continue;
            ++checked;
            GlyphRef g = font->Resolve(c, cell.language);
            std::string why;
            // Tested first, since a font may have a glyph for the replacement character U+FFFD and
            // the text would then pass.
            if (c == 0xFFFD) why = "not UTF-8";
            else if (!g.face || !g.face->HasInk(c)) why = "no glyph";
            else {
                std::string file = std::filesystem::path(g.face->file()).filename().string();
                bool own = g.face == &font->face();
                bool cjk = file.rfind("NotoSansCJK", 0) == 0;
                if (!own && !cjk) why = "only in " + file;
                else if (IsHan(c) && cell.language != TextLanguage::English && cjk && g.face->index() != RegionalIndex(cell.language))
                    why = "drawn by another region's face";
            }
            if (!why.empty()) {
                std::ostringstream key;
                key << "U+" << std::hex << std::uppercase << static_cast<uint32_t>(c) << " (" << why << ")";
                std::ostringstream at;
                // The third index is not printed: for item grids it equals the language, and for
                // the others it is unused.
                at << cell.grid << "[" << cell.index[0] << "," << cell.index[1] << "] language " << cell.language;
                problems[key.str()].insert(at.str());
            }
        }
    }
    // Guards against a pass in which empty or blank texts left nothing to check.
    EXPECT_GT(checked, 1000u);
    for (const auto& [character, where] : problems)
        ADD_FAILURE() << character << " in " << where.size() << " texts, first " << *where.begin();
}

}  // namespace
}  // namespace Nabtopia::Platform
