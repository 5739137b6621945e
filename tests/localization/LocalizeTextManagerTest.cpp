/*
 * Checks the localized text grids from two sides: how a cell is addressed and what its text may
 * hold. The shape table compares the cell listing with the grids' own accessors, and the text
 * rules walk that same listing, so a wrong index or language in it would spoil their results too.
 * Some rules run on the cells whose keys are listed as read by the screens, others on the whole
 * listing or on fixed keys. The instance tests share one static pointer and the lookup test shares
 * the log switches, so both must put that state back.
 */
#include "localization/LocalizeTextManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "GridAccess.h"
#include "platform/Log.h"

namespace Nabtopia::Game {
namespace {

using Testing::CellOf;
using Testing::Index;

// ---- layouts and shape ----

TEST(LocalizeTextGrids, SameSizedGridsAreReadWithTheirOwnLayout) {
    // statusWords and missionTexts are both 5 by 5, so swapped arguments stay in range and no
    // bounds check would notice them. The pair (4, 1), with TraditionalChinese as 4 and English as
    // 1, shows it: statusWords gives the Traditional Chinese loading text, missionTexts the
    // English "Continue".
    LocalizeTextManager m;
    // statusWords puts the language first, missionTexts the key.
    EXPECT_EQ(m.statusWords(English, 4), "Completed");
    EXPECT_EQ(m.missionTexts(4, English), "Continue");
    // The swapped reading addresses a different text, not the same one.
    EXPECT_EQ(m.statusWords(TraditionalChinese, 1), "正在載入");
    EXPECT_EQ(m.missionTexts(1, TraditionalChinese), "使命完成補償");
    EXPECT_EQ(m.listTitles(English, 4), "Collected prizes");
    EXPECT_EQ(m.hintTexts(1, Japanese), "プライズ商店で新しいプライズを追加してください!");
    // A three-index grid takes machine, item and language in that order, so this is item 13 of
    // machine 1.
    EXPECT_EQ(m.prizeCaptions(1, 13, English), "Lingling");
}

// lengths holds one size per index in the order the accessor takes them, and its element count is
// the rank. The language count of 5 therefore stands first for LanguageKey grids and last for the
// other two layouts.
struct GridShape {
    std::string_view name;
    GridLayout layout;
    std::vector<int> lengths;
};

// The rows must keep the order in which Cells() walks the grids, because the listing test compares
// by position. The products of the lengths add up to the 1830 cells expected there. A new grid
// needs a row here, one in Listed() and a line in CellOf, which throws for a name it does not
// know.
const std::vector<GridShape> kShapes = {
    {"menuWords", GridLayout::LanguageKey, {5, 8}},
    {"listTitles", GridLayout::LanguageKey, {5, 5}},
    {"customizeWords", GridLayout::LanguageKey, {5, 8}},
    {"statusWords", GridLayout::LanguageKey, {5, 5}},
    {"coinShopWords", GridLayout::LanguageKey, {5, 6}},
    {"hintTexts", GridLayout::KeyLanguage, {2, 5}},
    {"settingsWords", GridLayout::LanguageKey, {5, 16}},
    {"popupMessages", GridLayout::KeyLanguage, {50, 5}},
    {"missionTexts", GridLayout::KeyLanguage, {5, 5}},
    {"buttonLabels", GridLayout::KeyLanguage, {16, 5}},
    {"clawNames", GridLayout::MachineItemLanguage, {3, 6, 5}},
    {"clawDescriptions", GridLayout::MachineItemLanguage, {3, 6, 5}},
    {"clawBoxNames", GridLayout::MachineItemLanguage, {3, 6, 5}},
    {"clawBoxDescriptions", GridLayout::MachineItemLanguage, {3, 6, 5}},
    {"colorNames", GridLayout::MachineItemLanguage, {3, 3, 5}},
    {"colorDescriptions", GridLayout::MachineItemLanguage, {3, 3, 5}},
    {"prizeNames", GridLayout::MachineItemLanguage, {3, 18, 5}},
    {"prizeCaptions", GridLayout::MachineItemLanguage, {3, 18, 5}},
    {"missionSlotGuideTexts", GridLayout::KeyLanguage, {17, 5}},
    {"exchangeGuideTexts", GridLayout::KeyLanguage, {12, 5}},
    {"controlGuideTexts", GridLayout::KeyLanguage, {16, 5}},
    {"desktopMessages", GridLayout::KeyLanguage, {2, 5}},
};

// The cell listing walks the grids in field order, row-major, and agrees with the
// grids' own accessors; the glyph checks of the interface rely on it.
TEST(LocalizeTextGrids, CellListingCoversEveryGridInFieldOrder) {
    LocalizeTextManager m;
    const auto cells = m.Cells();
    // Runs on across the grids while the index restarts at zero for each one, so a grid with a
    // cell too many or too few makes the next name comparison fail.
    std::size_t at = 0;
    for (const auto& shape : kShapes) {
        SCOPED_TRACE(std::string(shape.name));
        Index i{0, 0, 0};
        const int rank = static_cast<int>(shape.lengths.size());
        int count = 1;
        for (int n : shape.lengths) count *= n;
        for (int c = 0; c < count; ++c) {
            // Asserted before the read, because a listing that is too short would otherwise be
            // indexed past its end.
            ASSERT_LT(at, cells.size());
            const auto& cell = cells[at++];
            ASSERT_EQ(cell.grid, shape.name);
            EXPECT_EQ(cell.layout, shape.layout);
            // Two-index grids carry -1 in the third place, and Where() relies on that to leave it
            // out.
            for (int d = 0; d < 3; ++d) EXPECT_EQ(cell.index[d], d < rank ? i[d] : -1);
            EXPECT_EQ(cell.language, shape.layout == GridLayout::LanguageKey ? i[0] : i[rank - 1]);
            EXPECT_EQ(cell.text, CellOf(m, shape.name, i));
            // Advance the row-major index.
            for (int d = rank - 1; d >= 0; --d) {
                // Counts like an odometer: in menuWords, {0, 7} becomes {0, 8}, which is past the
                // length of 8, so the key falls back to 0 and the language moves on, giving {1,
                // 0}.
                if (++i[d] < shape.lengths[d]) break;
                i[d] = 0;
            }
        }
    }
    // Cells left over after the last shape would go unnoticed in the loop, so the position must
    // have reached the end.
    EXPECT_EQ(at, cells.size());
    EXPECT_EQ(cells.size(), 1830u);
}

// ---- the instance ----

TEST(LocalizeTextManagerInstance, IsStoredAtCreationAndClearedByItsOwnDestroy) {
    // The pointer outlives a single test, so this also fails if an earlier test in the same
    // process left its manager registered.
    EXPECT_EQ(LocalizeTextManager::Instance(), nullptr);
    {
        LocalizeTextManager first;
        // Construction alone stores nothing; creation (Awake) does.
        EXPECT_EQ(LocalizeTextManager::Instance(), nullptr);
        first.Awake();
        EXPECT_EQ(LocalizeTextManager::Instance(), &first);
        {
            LocalizeTextManager other;
            other.OnDestroy();  // never awoken: must not clear someone else's instance
            EXPECT_EQ(LocalizeTextManager::Instance(), &first);
        }
        // The destructor of other has run by now, and it too must leave alone an instance that is
        // not its own.
        EXPECT_EQ(LocalizeTextManager::Instance(), &first);
        first.OnDestroy();
        EXPECT_EQ(LocalizeTextManager::Instance(), nullptr);
        // Registered again so that the closing brace destroys first while it is still the current
        // instance.
        first.Awake();
    }
    // Freed without OnDestroy: the accessor must not dangle.
    EXPECT_EQ(LocalizeTextManager::Instance(), nullptr);
}

// ---- which cells the screens read ----

struct ListedKeys {
    // The keys are compared with the first part of KeyOf, which for item grids is the machine, so
    // such a grid can be narrowed by machine but not by item.
    std::string_view grid;
    std::vector<int> keys;  // empty: every key (and every item of the item grids)
};

// Both ends are included, so Range(0, 4) gives five keys. With from greater than to the result is
// empty, which in a ListedKeys row means every key rather than none.
std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int k = from; k <= to; ++k) out.push_back(k);
    return out;
}

// The first list is taken by value, so the append works on a copy and calls can be nested.
// Duplicates are kept, which does not matter to a lookup that stops at the first match.
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The rows leave out 19 keys: three of menuWords, one each of coinShopWords and settingsWords,
// twelve of popupMessages and two of buttonLabels. In five languages that makes 95 cells, the gap
// between the 1830 cells of the listing and the 1735 expected by EveryListedCellHoldsText.
// Changing a row means changing that total.
const std::vector<ListedKeys>& Listed() {
    static const std::vector<ListedKeys> listed = {
        {"menuWords", Range(0, 4)},
        {"listTitles", {}},
        {"customizeWords", {}},
        {"statusWords", {}},
        {"coinShopWords", Range(0, 4)},
        {"hintTexts", {}},
        {"settingsWords", Join(Range(0, 9), Range(11, 15))},
        {"popupMessages", Join(Join(Join({0, 1, 3, 4, 5, 7, 9, 10, 11}, Range(14, 36)), {43, 44, 45}), {47, 48, 49})},
        {"missionTexts", {}},
        {"buttonLabels", Join(Range(0, 8), {10, 11, 12, 14, 15})},
        {"clawNames", {}},
        {"clawDescriptions", {}},
        {"clawBoxNames", {}},
        {"clawBoxDescriptions", {}},
        {"colorNames", {}},
        {"colorDescriptions", {}},
        {"prizeNames", {}},
        {"prizeCaptions", {}},
        {"missionSlotGuideTexts", {}},
        {"exchangeGuideTexts", {}},
        {"controlGuideTexts", {}},
        {"desktopMessages", {}},
    };
    return listed;
}

// Key of a cell: the index without the language.
std::vector<int> KeyOf(const LocalizedCell& c) {
    // Cell {1, 4} of menuWords gives {4}, {47, 0} of popupMessages gives {47}, and {0, 3, 2} of
    // clawNames gives {0, 3}. The key is the same in all languages of a text, which lets a
    // translation be matched with its English cell.
    std::vector<int> key;
    const int rank = c.layout == GridLayout::MachineItemLanguage ? 3 : 2;
    const int languageAt = c.layout == GridLayout::LanguageKey ? 0 : rank - 1;
    for (int d = 0; d < rank; ++d)
        if (d != languageAt) key.push_back(c.index[d]);
    return key;
}

// Goes by grid and key without looking at the language, so a key is listed in all its languages or
// in none. The translation test needs this, since it looks up the English cell of each
// translation. A grid without a row is reported as a failure and counted as unlisted.
bool IsListed(const LocalizedCell& c) {
    for (const auto& l : Listed()) {
        if (l.grid != c.grid) continue;
        if (l.keys.empty()) return true;
        const int key = KeyOf(c).front();
        for (int k : l.keys)
            if (k == key) return true;
        return false;
    }
    ADD_FAILURE() << "grid " << c.grid << " missing from the listed keys";
    return false;
}

std::vector<LocalizedCell> ListedCells(const LocalizeTextManager& m) {
    std::vector<LocalizedCell> out;
    for (const auto& c : m.Cells())
        if (IsListed(c)) out.push_back(c);
    return out;
}

// Names a cell for failure output, for example "popupMessages [47, 0]" or "clawNames [0, 3, 2]".
std::string Where(const LocalizedCell& c) {
    return std::string(c.grid) + " [" + std::to_string(c.index[0]) + ", " + std::to_string(c.index[1]) +
           (c.index[2] >= 0 ? ", " + std::to_string(c.index[2]) : "") + "]";
}

TEST(LocalizedTexts, EveryListedCellHoldsText) {
    LocalizeTextManager m;
    const auto listed = ListedCells(m);
    // The exact count keeps the loop below from passing on a list that has lost cells.
    EXPECT_EQ(listed.size(), 1735u);
    for (const auto& c : listed) EXPECT_FALSE(c.text.empty()) << Where(c);
}

// ---- what a text may contain ----

// Decodes UTF-8; false on malformed input.
bool Decode(std::string_view s, std::vector<char32_t>& out) {
    // Cleared first so that one vector can serve many calls. On failure it keeps the characters
    // decoded before the bad byte, so callers must look at the result before using it.
    out.clear();
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The leading bits give the number of bytes that follow: 0xC3 shifted right by 5 is 6, so
        // one more byte is expected. A stray continuation byte such as 0x80 matches no pattern and
        // gives -1.
        const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // The last byte, at i + extra, must lie inside the text. A three-byte lead with just two
        // bytes left has i + 2 equal to the size and fails. For a single byte the limit is raised
        // by one, so it passes.
        if (extra < 0 || i + extra >= s.size() + (extra == 0)) return false;
        // The mask strips the length bits, leaving 0x1F, 0x0F or 0x07 for one, two or three extra
        // bytes. For 0xC3 0xA9 the lead gives 3, and (3 << 6) | 0x29 is 0xE9.
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cb & 0x3F);
        }
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms: 0xC0 0x80 would decode to 0, below the two-byte minimum of 0x80.
        // Surrogates and values past the end of Unicode count as malformed too.
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        out.push_back(cp);
        i += extra + 1;
    }
    return true;
}

// Characters the game's fonts draw: no controls but the line break, no emoji or
// pictographs, no joiners or variation selectors that ask for colour glyphs.
bool Drawable(char32_t cp) {
    // Must come before the control test, which would reject the line break along with tab and
    // carriage return.
    if (cp == U'\n') return true;
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return false;
    // Cuts off everything from here up, including the rarer ideographs from U+20000 on.
    if (cp >= 0x1F000) return false;
    if (cp >= 0x2600 && cp <= 0x27BF) return false;
    if (cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F)) return false;
    if (cp >= 0xE000 && cp <= 0xF8FF) return false;
    return true;
}

TEST(LocalizedTexts, NoCellHoldsAPlaceholderOrUndrawableText) {
    LocalizeTextManager m;
    // The last entry is a backslash followed by the letter n, an escape left as plain text. Real
    // line breaks are allowed inside a text.
    const std::string_view placeholders[] = {"TODO", "TBD", "FIXME", "XXX", "???", "{0}", "%d", "%s", "Lorem", "\\n"};
    std::vector<char32_t> cps;
    for (const auto& c : m.Cells()) {
        // Unlisted cells are walked as well and may be empty, while front() and back() below need
        // at least one character.
        if (c.text.empty()) continue;
        SCOPED_TRACE(Where(c));
        for (auto p : placeholders) EXPECT_EQ(c.text.find(p), std::string_view::npos) << p;
        ASSERT_TRUE(Decode(c.text, cps)) << "malformed UTF-8";
        for (char32_t cp : cps) EXPECT_TRUE(Drawable(cp)) << "U+" << std::hex << static_cast<uint32_t>(cp);
        // Stray spacing and empty lines show up as misaligned labels.
        EXPECT_NE(cps.front(), U' ');
        EXPECT_NE(cps.back(), U' ');
        EXPECT_NE(cps.front(), U'\n');
        EXPECT_NE(cps.back(), U'\n');
        EXPECT_EQ(c.text.find("\n\n"), std::string_view::npos);
        EXPECT_EQ(c.text.find("  "), std::string_view::npos);
    }
}

bool HasNonAscii(std::string_view s) {
    for (char ch : s)
        if (static_cast<unsigned char>(ch) >= 0x80) return true;
    return false;
}

// Cells whose text stays in Latin letters on purpose.
bool LatinByDesign(const LocalizedCell& c) {
    const auto key = KeyOf(c);
    // An exempted cell skips the comparison with the English text as well as the script check. The
    // Chinese columns of this claw stay checked, because their names must contain the Chinese word
    // for claw.
    if (c.grid == "clawNames" && key == std::vector<int>{0, 3}) return c.language != SimplifiedChinese && c.language != TraditionalChinese;
    if (c.grid == "prizeCaptions" && (key == std::vector<int>{0, 3} || key == std::vector<int>{0, 8})) return true;
    // Japanese confirms with "OK".
    if (c.language == Japanese &&
        ((c.grid == "buttonLabels" && key[0] == 8) || (c.grid == "missionSlotGuideTexts" && key[0] == 15) ||
         (c.grid == "exchangeGuideTexts" && key[0] == 10) || (c.grid == "controlGuideTexts" && key[0] == 14)))
        return true;
    // Only the Chinese columns of these two messages may be Latin; Korean and Japanese still go
    // through the script check.
    if (c.grid == "popupMessages" && (key[0] == 44 || key[0] == 45))
        return c.language == SimplifiedChinese || c.language == TraditionalChinese;
    return false;
}

// Characters written one way in Simplified and another in Traditional Chinese (only
// pairs where neither form is also a word of the other script).
constexpr std::pair<char32_t, char32_t> kSimplifiedTraditional[] = {
    {U'这', U'這'}, {U'们', U'們'}, {U'币', U'幣'}, {U'获', U'獲'}, {U'吗', U'嗎'}, {U'个', U'個'}, {U'为', U'為'},
    {U'时', U'時'}, {U'说', U'說'}, {U'开', U'開'}, {U'关', U'關'}, {U'门', U'門'}, {U'问', U'問'}, {U'间', U'間'},
    {U'车', U'車'}, {U'长', U'長'}, {U'让', U'讓'}, {U'购', U'購'}, {U'买', U'買'}, {U'卖', U'賣'}, {U'钱', U'錢'},
    {U'奖', U'獎'}, {U'机', U'機'}, {U'戏', U'戲'}, {U'数', U'數'}, {U'据', U'據'}, {U'载', U'載'}, {U'败', U'敗'},
    {U'务', U'務'}, {U'转', U'轉'}, {U'还', U'還'}, {U'进', U'進'}, {U'选', U'選'}, {U'择', U'擇'}, {U'设', U'設'},
    {U'语', U'語'}, {U'页', U'頁'}, {U'视', U'視'}, {U'频', U'頻'}, {U'广', U'廣'}, {U'点', U'點'}, {U'击', U'擊'},
    {U'帮', U'幫'}, {U'云', U'雲'}, {U'连', U'連'}, {U'现', U'現'}, {U'动', U'動'}, {U'图', U'圖'}, {U'无', U'無'},
    {U'样', U'樣'}, {U'种', U'種'}, {U'题', U'題'}, {U'话', U'話'}, {U'应', U'應'}, {U'该', U'該'}, {U'爱', U'愛'},
    {U'乐', U'樂'}, {U'声', U'聲'}, {U'线', U'線'}, {U'级', U'級'}, {U'经', U'經'}, {U'过', U'過'}, {U'达', U'達'},
    {U'单', U'單'}, {U'会', U'會'}, {U'员', U'員'}, {U'体', U'體'}, {U'验', U'驗'}, {U'换', U'換'}, {U'补', U'補'},
    {U'满', U'滿'}, {U'错', U'錯'}, {U'误', U'誤'}, {U'确', U'確'}, {U'认', U'認'}, {U'请', U'請'}, {U'试', U'試'},
    {U'边', U'邊'}, {U'颜', U'顏'}, {U'装', U'裝'}, {U'备', U'備'}, {U'读', U'讀'}, {U'启', U'啟'},
    {U'将', U'將'}, {U'态', U'態'}, {U'义', U'義'}, {U'礼', U'禮'}, {U'红', U'紅'}, {U'绿', U'綠'},
    {U'蓝', U'藍'}, {U'黄', U'黃'}, {U'鱼', U'魚'}, {U'鸟', U'鳥'}, {U'龙', U'龍'}, {U'猫', U'貓'},
    {U'总', U'總'}, {U'计', U'計'}, {U'标', U'標'}, {U'厅', U'廳'},
};

// Covers the precomposed syllables; separate jamo do not count as Hangul here.
bool Hangul(char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; }
// Hiragana and katakana together. The range also holds the middle dot U+30FB, so a Chinese text
// with that dot is reported as containing kana.
bool Kana(char32_t c) { return c >= 0x3040 && c <= 0x30FF; }
// The basic block is shared by Chinese and Japanese, so it cannot tell those two apart.
bool Ideograph(char32_t c) { return c >= 0x4E00 && c <= 0x9FFF; }

// What is wrong with a text's script for its column, or "" when nothing.
std::string ScriptFault(int language, std::string_view text) {
    // The first fault found is returned, so the order of the tests decides the message: pure
    // Hangul in the Japanese column gives "neither kana nor kanji", and "Hangul in Japanese"
    // appears for mixed text.
    std::vector<char32_t> cps;
    if (!Decode(text, cps)) return "malformed UTF-8";
    auto any = [&](bool (*is)(char32_t)) { return std::any_of(cps.begin(), cps.end(), is); };
    auto has = [&](char32_t c) { return std::find(cps.begin(), cps.end(), c) != cps.end(); };
    switch (language) {
    case Korean:
        if (!any(Hangul)) return "no Hangul";
        if (any(Kana)) return "kana in Korean";
        break;
    case Japanese:
        if (!any(Kana) && !any(Ideograph)) return "neither kana nor kanji";
        if (any(Hangul)) return "Hangul in Japanese";
        break;
    case SimplifiedChinese:
    case TraditionalChinese:
        if (any(Hangul) || any(Kana)) return "Hangul or kana in Chinese";
        if (!any(Ideograph)) return "no Chinese characters";
        // Works only for characters in the pair table: 获 in a Traditional text is the first half
        // of a pair and is reported, while a variant missing from the table passes.
        for (auto [simplified, traditional] : kSimplifiedTraditional) {
            if (language == SimplifiedChinese && has(traditional)) return "Traditional character in Simplified Chinese";
            if (language == TraditionalChinese && has(simplified)) return "Simplified character in Traditional Chinese";
        }
        break;
    }
    // English and unknown language numbers have no case and arrive here without a fault.
    return "";
}

// The check itself tells the scripts apart.
TEST(LocalizedTexts, ScriptCheckTellsTheColumnsApart) {
    EXPECT_EQ(ScriptFault(TraditionalChinese, "获得100金币。"), "Simplified character in Traditional Chinese");
    EXPECT_EQ(ScriptFault(SimplifiedChinese, "獲得100金幣。"), "Traditional character in Simplified Chinese");
    EXPECT_EQ(ScriptFault(Korean, "コインが足りません。"), "no Hangul");
    EXPECT_EQ(ScriptFault(Japanese, "코인이 부족합니다."), "neither kana nor kanji");
    EXPECT_EQ(ScriptFault(SimplifiedChinese, "コインが足りません。"), "Hangul or kana in Chinese");
    EXPECT_EQ(ScriptFault(TraditionalChinese, "獲得100金幣。"), "");
}

TEST(LocalizedTexts, EveryTranslationIsWrittenInItsLanguage) {
    LocalizeTextManager m;
    // The map stores views, so the manager and the listed cells must live as long as it does. It
    // is filled in a pass of its own because Korean, language 0, comes before English in the
    // listing.
    std::map<std::pair<std::string_view, std::vector<int>>, std::string_view> english;
    const auto listed = ListedCells(m);
    for (const auto& c : listed)
        if (c.language == English) english[{c.grid, KeyOf(c)}] = c.text;
    for (const auto& c : listed) {
        if (c.language == English || LatinByDesign(c)) continue;
        SCOPED_TRACE(Where(c));
        // at() throws for a missing key, which does not happen as long as IsListed ignores the
        // language.
        EXPECT_NE(c.text, english.at({c.grid, KeyOf(c)})) << "copy of the English text";
        EXPECT_TRUE(HasNonAscii(c.text)) << c.text;
        EXPECT_EQ(ScriptFault(c.language, c.text), "") << c.text;
    }
}

// ---- rules of particular rows ----

constexpr int kOtherLanguages[] = {Korean, Japanese, SimplifiedChinese, TraditionalChinese};

TEST(LocalizedTexts, GameNameFollowsEachScript) {
    LocalizeTextManager m;
    for (int key : {0, 3}) {
        SCOPED_TRACE(key);
        EXPECT_NE(m.popupMessages(key, Korean).find("냅토피아"), std::string::npos);
        EXPECT_NE(m.popupMessages(key, Japanese).find("ナブトピア"), std::string::npos);
        EXPECT_NE(m.popupMessages(key, SimplifiedChinese).find("<NabTopia>"), std::string::npos);
        EXPECT_NE(m.popupMessages(key, TraditionalChinese).find("<NabTopia>"), std::string::npos);
    }
    // The quit question breaks its line in English only; the Japanese share
    // invitation breaks once, after its first clause.
    EXPECT_NE(m.popupMessages(0, English).find('\n'), std::string::npos);
    EXPECT_EQ(m.popupMessages(0, Korean).find('\n'), std::string::npos);
    EXPECT_EQ(m.popupMessages(0, Japanese).find('\n'), std::string::npos);
    const std::string& invite = m.popupMessages(3, Japanese);
    // find and rfind also agree when there is no break at all, so its presence is asserted before
    // they are compared.
    ASSERT_NE(invite.find('\n'), std::string::npos);
    EXPECT_EQ(invite.find('\n'), invite.rfind('\n'));
}

TEST(LocalizedTexts, SharedStoreTextHasKoreanAndEnglishColumns) {
    LocalizeTextManager m;
    EXPECT_EQ(m.popupMessages(47, Korean), "모바일로 구현된 가장 리얼한 인형 뽑기 게임을 만나보세요!");
    EXPECT_EQ(m.popupMessages(47, English), "Experience the mobile incarnation of the realest claw crane game!");
}

TEST(LocalizedTexts, TwoInsufficientCoinMessagesMatchInEveryLanguage) {
    LocalizeTextManager m;
    // The message is stored under both key 1 and key 22, so an edit to one has to be made to the
    // other.
    for (int l = 0; l < kLanguageCount; ++l) EXPECT_EQ(m.popupMessages(1, l), m.popupMessages(22, l)) << l;
}

TEST(LocalizedTexts, ClawNamesCarryTheChineseWordForClaw) {
    LocalizeTextManager m;
    for (int machine = 0; machine < 3; ++machine)
        for (int item = 0; item < 6; ++item)
            for (int l : {SimplifiedChinese, TraditionalChinese})
                EXPECT_NE(m.clawNames(machine, item, l).find("爪"), std::string::npos) << machine << ", " << item;
    // Zaro is the black cat in Chinese wherever it is named.
    EXPECT_NE(m.clawNames(0, 2, SimplifiedChinese).find("黑猫"), std::string::npos);
    EXPECT_NE(m.clawNames(0, 2, TraditionalChinese).find("黑貓"), std::string::npos);
    EXPECT_NE(m.colorNames(0, 1, SimplifiedChinese).find("黑猫"), std::string::npos);
    EXPECT_NE(m.colorNames(0, 1, TraditionalChinese).find("黑貓"), std::string::npos);
}

TEST(LocalizedTexts, CaptionsNameEachCharacterTheSameWayEverywhere) {
    LocalizeTextManager m;
    // English caption -> the caption in each language, from its first use.
    std::map<std::string, std::array<std::string, kLanguageCount>> byName;
    for (int machine = 0; machine < 3; ++machine)
        for (int item = 0; item < 18; ++item) {
            std::array<std::string, kLanguageCount> row;
            for (int l = 0; l < kLanguageCount; ++l) row[l] = m.prizeCaptions(machine, item, l);
            // emplace leaves an existing entry alone, so for a repeated caption the iterator
            // points to its first row and fresh is false. The later row must then match that one
            // in all five languages.
            auto [it, fresh] = byName.emplace(row[English], row);
            if (!fresh) {
                EXPECT_EQ(it->second, row) << machine << ", " << item;
            }
        }
    for (int item = 0; item < 18; ++item) {
        EXPECT_EQ(m.prizeCaptions(1, item, English), item == 13 ? "Lingling" : "Bruce") << item;
        EXPECT_EQ(m.prizeCaptions(2, item, English), "Capsule toy") << item;
    }
    EXPECT_EQ(m.prizeCaptions(0, 0, English), m.prizeCaptions(0, 7, English));
    EXPECT_EQ(m.prizeCaptions(0, 1, English), m.prizeCaptions(0, 9, English));
}

TEST(LocalizedTexts, TutorialStepsCarryTheirNumbers) {
    LocalizeTextManager m;
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with the number. The English step must not begin with it but may contain it later.
    EXPECT_NE(m.missionSlotGuideTexts(2, English).rfind("2. ", 0), 0u);
    for (int l : kOtherLanguages) {
        EXPECT_EQ(m.missionSlotGuideTexts(2, l).rfind("2. ", 0), 0u) << l;
        EXPECT_EQ(m.exchangeGuideTexts(6, l).rfind("3. ", 0), 0u) << l;
    }
    EXPECT_EQ(m.missionSlotGuideTexts(15, Japanese), "OK");
    EXPECT_EQ(m.exchangeGuideTexts(10, Japanese), "OK");
    EXPECT_EQ(m.controlGuideTexts(14, Japanese), "OK");
}

// A tutorial that points at a button or tab names it with that control's own label.
TEST(LocalizedTexts, TutorialsUseTheLabelsOfTheControlsTheyShow) {
    // The argument order differs between the grids: guide, button and popup texts take the key
    // first, menuWords and customizeWords the language. A swapped pair can stay in range and
    // compare the wrong texts.
    LocalizeTextManager m;
    auto bracketed = [](const std::string& label) { return "<" + label + ">"; };
    for (int l = 0; l < kLanguageCount; ++l) {
        SCOPED_TRACE(l);
        if (l != English) {  // the English menu says "Prizes", its tutorial "Prize"
            EXPECT_NE(m.missionSlotGuideTexts(2, l).find(bracketed(m.menuWords(l, 3))), std::string::npos);
            EXPECT_EQ(m.missionSlotGuideTexts(3, l), m.menuWords(l, 3));
            EXPECT_EQ(m.missionSlotGuideTexts(12, l), m.menuWords(l, 3));
        }
        // Sentences are searched for the label in angle brackets, while cells that show the label
        // itself must equal it.
        EXPECT_NE(m.missionSlotGuideTexts(8, l).find(bracketed(m.customizeWords(l, 7))), std::string::npos);
        EXPECT_EQ(m.missionSlotGuideTexts(6, l), m.buttonLabels(0, l));
        EXPECT_EQ(m.missionSlotGuideTexts(7, l), m.popupMessages(7, l));
        EXPECT_EQ(m.missionSlotGuideTexts(9, l), m.customizeWords(l, 7));
        EXPECT_EQ(m.exchangeGuideTexts(1, l), m.customizeWords(l, 4));
        EXPECT_EQ(m.exchangeGuideTexts(3, l), m.buttonLabels(14, l));
        EXPECT_EQ(m.exchangeGuideTexts(5, l), m.buttonLabels(11, l));
        EXPECT_NE(m.exchangeGuideTexts(4, l).find(bracketed(m.buttonLabels(14, l))), std::string::npos);
        EXPECT_NE(m.exchangeGuideTexts(6, l).find(bracketed(m.buttonLabels(11, l))), std::string::npos);
        // Page buttons read the same in all three tutorials.
        for (int page = 0; page < 4; ++page) {
            // Page 2, for instance, is key 15 here, 10 in the exchange guide and 14 in the control
            // guide, the three cells that read "OK" in Japanese.
            EXPECT_EQ(m.missionSlotGuideTexts(13 + page, l), m.exchangeGuideTexts(8 + page, l)) << page;
            EXPECT_EQ(m.missionSlotGuideTexts(13 + page, l), m.controlGuideTexts(12 + page, l)) << page;
        }
    }
}

}  // namespace
}  // namespace Nabtopia::Game

namespace {

// A language from a damaged save or a stray key reads as empty in every build, with one
// logged error per grid, never another grid's text or a crash.
TEST(LocalizeTextGrids, LookupsOutsideAGridReadEmptyAndAreLoggedOnce) {
    using namespace Nabtopia::Game;
    namespace Log = Nabtopia::Platform::Log;
    Log::SetQuiet(true);
    // Capture has to be on before the first bad lookup, because a grid's later errors are not
    // logged again.
    Log::SetCapture(true);
    LocalizeTextManager m;
    EXPECT_EQ(m.popupMessages(1, 7), "");
    EXPECT_EQ(m.popupMessages(1, 5000), "");
    EXPECT_EQ(m.popupMessages(-1, 1), "");
    EXPECT_EQ(m.menuWords(5, 0), "");
    EXPECT_EQ(m.prizeNames(0, 18, 1), "");
    // A valid lookup still works after failed ones on the same grid.
    EXPECT_EQ(m.popupMessages(1, English), "Insufficient coins.");
    const std::string log = Log::Captured();
    size_t errors = 0;
    for (size_t at = log.find("outside its grid"); at != std::string::npos; at = log.find("outside its grid", at + 1))
        ++errors;
    // Five lookups fail, but the three on popupMessages share one error.
    EXPECT_EQ(errors, 3u) << log;  // popupMessages, menuWords, prizeNames
    // The first failed lookup asks for language 7 where there are 5, and its numbers are the ones
    // expected in the log.
    EXPECT_NE(log.find("7 of 5"), std::string::npos) << log;
    Log::SetCapture(false);
    Log::SetQuiet(false);
}

}  // namespace
