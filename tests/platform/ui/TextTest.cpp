// Texts without GL: the face each language draws with, line breaks, wrapping inside
// the rectangle, alignment, line spacing, truncation, and glyphs with ink for every
// character of the five languages.

#include <filesystem>

#include "UiTestUtil.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

namespace Nabtopia::Platform {
namespace {

std::string FileName(const FontFace* f) { return f ? std::filesystem::path(f->file()).filename().string() : "(none)"; }

// Sample lines in the five languages, in the game's language order.
const char* const kSamples[TextLanguage::Count] = {
    "보상을 받으려면 광고를 끝까지 시청하세요!",
    "Grab the <Golden Nabi> before time runs out!",
    "景品をゲットしよう！残り時間はあと３０秒…",
    "恭喜你获得了新的爪子，快去试试吧。",
    "恭喜你獲得了新的爪子，快去試試吧。",
};

TEST(FontTest, RegionalFacesPickedByLanguage) {
    // The same Han character is drawn by the face of the text's language.
    const std::pair<int, int> faces[] = {{TextLanguage::Japanese, 0},
                                         {TextLanguage::Korean, 1},
                                         {TextLanguage::SimplifiedChinese, 2},
                                         {TextLanguage::TraditionalChinese, 3},
                                         {TextLanguage::English, 0}};
    for (FontPtr font : {Font::Default(), Font::ForLanguage(TextLanguage::English)}) {
        for (auto [language, index] : faces) {
            GlyphRef g = font->Resolve(U'直', language);
            ASSERT_TRUE(g.face) << language;
            EXPECT_EQ(g.face->index(), index) << "language " << language << " font " << font->pattern();
            EXPECT_NE(FileName(g.face).find("NotoSansCJK"), std::string::npos) << FileName(g.face);
        }
    }
    // Latin letters stay in the font's own face; the bold display font takes the bold
    // CJK faces for the characters it lacks.
    FontPtr display = Font::ForLanguage(TextLanguage::English);
    EXPECT_EQ(display->Resolve(U'A', TextLanguage::English).face, &display->face());
    EXPECT_NE(FileName(display->Resolve(U'한', TextLanguage::English).face).find("Bold"), std::string::npos);
    EXPECT_EQ(FileName(Font::ForLanguage(TextLanguage::Korean)->Resolve(U'한', TextLanguage::Korean).face),
              "NotoSansCJK-Regular.ttc");
}

TEST(FontTest, EveryCharacterOfTheSamplesHasInk) {
    for (int language = 0; language < TextLanguage::Count; ++language) {
        FontPtr font = Font::ForLanguage(language);
        for (char32_t c : DecodeUtf8(kSamples[language])) {
            if (IsBlank(c)) continue;
            GlyphRef g = font->Resolve(c, language);
            ASSERT_TRUE(g.face) << "language " << language << " U+" << std::hex << static_cast<uint32_t>(c);
            EXPECT_NE(g.index, 0u);
            EXPECT_TRUE(g.face->HasInk(c)) << "U+" << std::hex << static_cast<uint32_t>(c);
        }
    }
    // A character no installed font has is reported, not drawn as a box.
    TextSettings s;
    s.font = Font::Default();
    s.size = {500, 100};
    TextLayout l = LayoutText(U"a\U0010FFFDb", s);
    EXPECT_EQ(l.missing, 1);
    EXPECT_EQ(l.glyphs.size(), 2u);
}

TEST(FontTest, Utf8DecodingReplacesBadBytes) {
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), std::u32string(U"a\u00E9\u20AC\U0001F600"));
    EXPECT_EQ(DecodeUtf8("a\xC3"), std::u32string(U"a\uFFFD"));
    EXPECT_EQ(DecodeUtf8("\xFF" "b"), std::u32string(U"\uFFFDb"));
    EXPECT_EQ(DecodeUtf8("\xE2\x28\xA1"), std::u32string(U"\uFFFD(\uFFFD"));
}

class TextLayoutTest : public ::testing::Test {
protected:
    TextSettings Settings(float w, float h, TextAnchor a = TextAnchor::UpperLeft, int language = TextLanguage::English) {
        TextSettings s;
        s.font = Font::ForLanguage(language);
        s.fontSize = 20;
        s.alignment = a;
        s.language = language;
        s.size = {w, h};
        return s;
    }
    // The characters of each line, blanks left out.
    static std::vector<std::u32string> Lines(const TextLayout& l) {
        std::vector<std::u32string> out(l.lines.size());
        for (const LaidGlyph& g : l.glyphs) out[static_cast<size_t>(g.line)] += g.codepoint;
        return out;
    }
};

TEST_F(TextLayoutTest, LineBreaksAndCharactersAsWritten) {
    TextLayout l = LayoutText(U"<b>Coins</b>\nx 10 <3", Settings(400, 200));
    auto lines = Lines(l);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], U"<b>Coins</b>");
    EXPECT_EQ(lines[1], U"x10<3");
    EXPECT_EQ(l.missing, 0);
    // Empty lines keep their place.
    EXPECT_EQ(LayoutText(U"a\n\nb", Settings(400, 200)).lines.size(), 3u);
}

TEST_F(TextLayoutTest, WrapsInsideTheRectangle) {
    TextSettings s = Settings(150, 400);
    TextLayout l = LayoutText(U"The quick brown fox jumps over the lazy dog", s);
    ASSERT_GT(l.lines.size(), 2u);
    std::u32string joined;
    for (const LaidLine& line : l.lines) EXPECT_LE(line.width, 150.01f);
    for (auto& line : Lines(l)) joined += line + U"|";
    // Latin breaks between words only.
    for (const char32_t* word : {U"quick", U"brown", U"jumps", U"over", U"lazy"})
        EXPECT_NE(joined.find(word), std::u32string::npos) << "a word was split";

    // CJK breaks between characters, never before closing punctuation.
    TextSettings j = Settings(100, 400, TextAnchor::UpperLeft, TextLanguage::Japanese);
    TextLayout jl = LayoutText(U"日本語の文章は、どこでも改行できます。次の文。", j);
    ASSERT_GT(jl.lines.size(), 2u);
    for (auto& line : Lines(jl)) {
        ASSERT_FALSE(line.empty());
        EXPECT_NE(line.front(), U'、');
        EXPECT_NE(line.front(), U'。');
    }
    for (const LaidLine& line : jl.lines) EXPECT_LE(line.width, 100.01f);

    // A word longer than the line is split where it overflows.
    TextLayout longWord = LayoutText(U"Supercalifragilistic", Settings(60, 400));
    EXPECT_GT(longWord.lines.size(), 1u);
    for (const LaidLine& line : longWord.lines) EXPECT_LE(line.width, 60.01f);

    // Overflow keeps one line per paragraph.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(LayoutText(U"The quick brown fox jumps over the lazy dog", s).lines.size(), 1u);
}

TEST_F(TextLayoutTest, AlignmentSpacingAndTruncation) {
    const std::u32string text = U"Hi";
    TextLayout left = LayoutText(text, Settings(300, 100, TextAnchor::UpperLeft));
    TextLayout centre = LayoutText(text, Settings(300, 100, TextAnchor::MiddleCenter));
    TextLayout right = LayoutText(text, Settings(300, 100, TextAnchor::LowerRight));
    float w = left.lines[0].width;
    EXPECT_GT(w, 10);
    EXPECT_NEAR(left.lines[0].x, 0, 1e-4);
    EXPECT_NEAR(centre.lines[0].x, (300 - w) / 2, 1e-3);
    EXPECT_NEAR(right.lines[0].x, 300 - w, 1e-3);
    // Upper sits at the top, lower at the bottom, middle half-way.
    EXPECT_GT(left.lines[0].baseline, centre.lines[0].baseline);
    EXPECT_GT(centre.lines[0].baseline, right.lines[0].baseline);
    EXPECT_NEAR(left.lines[0].baseline - centre.lines[0].baseline, centre.lines[0].baseline - right.lines[0].baseline, 0.5f);
    EXPECT_LT(left.lines[0].baseline, 100);
    EXPECT_GT(right.lines[0].baseline, 0);

    TextSettings one = Settings(300, 1000);
    TextSettings two = one;
    two.lineSpacing = 2;
    TextLayout a = LayoutText(U"a\nb\nc", one), b = LayoutText(U"a\nb\nc", two);
    float gapA = a.lines[0].baseline - a.lines[1].baseline, gapB = b.lines[0].baseline - b.lines[1].baseline;
    EXPECT_GT(gapA, 20);
    EXPECT_NEAR(gapB, 2 * gapA, 1e-3);

    // Truncation keeps the whole lines that fit, and always the first.
    TextSettings small = Settings(300, 2.5f * gapA);
    EXPECT_EQ(LayoutText(U"1\n2\n3\n4\n5", small).lines.size(), 2u);
    small.size.y = 1;
    EXPECT_EQ(LayoutText(U"1\n2\n3", small).lines.size(), 1u);
    small.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(LayoutText(U"1\n2\n3", small).lines.size(), 3u);
}

TEST_F(TextLayoutTest, BestFitTakesTheLargestSizeThatFits) {
    TextSettings s = Settings(200, 60);
    const std::u32string text = U"Double coins for the next five grabs";
    float size = BestFitSize(text, s, 8, 60);
    EXPECT_GE(size, 8);
    EXPECT_LT(size, 60);
    auto fits = [&](float sz) {
        TextSettings t = s;
        t.fontSize = sz;
        t.verticalOverflow = VerticalWrapMode::Overflow;
        TextLayout l = LayoutText(text, t);
        return l.width <= 200.01f && l.height <= 60.5f;
    };
    EXPECT_TRUE(fits(size));
    EXPECT_FALSE(fits(size + 1));
}

class TextComponentTest : public Testing::UiTest {};

TEST_F(TextComponentTest, FollowsTheInterfaceLanguageAndDrawsGlyphQuads) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* g = Testing::UiTest::Element("Label", &canvas->gameObject(), {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 100}});
    auto* text = g->AddComponent<Text>();
    text->text = "直 A";
    text->fontSize = 30;
    Text::SetInterfaceLanguage(TextLanguage::TraditionalChinese);
    EXPECT_EQ(text->layout().glyphs.at(0).glyph.face->index(), 3);
    text->language = TextLanguage::Korean;  // its own language wins
    EXPECT_EQ(text->layout().glyphs.at(0).glyph.face->index(), 1);
    Text::SetInterfaceLanguage(TextLanguage::Unset);

    ui().Refresh();
    UiMesh mesh;
    ui().BuildMesh(mesh, 2.0f);
    ASSERT_EQ(mesh.quadCount(), 2);
    ASSERT_EQ(mesh.batches.size(), 1u);
    EXPECT_EQ(mesh.batches[0].kind, UiTextureKind::Glyphs);
    // The glyphs sit inside the text's rectangle on the screen.
    for (const UiVertex& v : mesh.vertices) {
        EXPECT_GE(v.x, 0);
        EXPECT_LE(v.x, 720);
        EXPECT_GE(v.y, -10);
        EXPECT_LE(v.y, 100);
    }
    // Changing the text relays it out.
    text->SetText("AAA");
    EXPECT_EQ(text->layout().glyphs.size(), 3u);
    EXPECT_GT(text->preferredWidth(), 30);
}

TEST(GlyphAtlasTest, GrowsOnDemand) {
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    int before = atlas.height();
    FontPtr font = Font::ForLanguage(TextLanguage::Korean);
    uint64_t version = atlas.version();
    // Enough large Hangul syllables to fill the first shelves several times over.
    int placed = 0;
    for (char32_t c = 0xAC00; c < 0xAC00 + 400; ++c) {
        const AtlasGlyph* a = atlas.Get(font->Resolve(c, TextLanguage::Korean), 64);
        ASSERT_TRUE(a);
        if (a->width > 0) ++placed;
    }
    EXPECT_EQ(placed, 400);
    EXPECT_GT(atlas.height(), before);
    EXPECT_LE(atlas.height(), GlyphAtlas::kMaxHeight);
    EXPECT_GT(atlas.version(), version);
    // A glyph already there is not drawn again.
    version = atlas.version();
    atlas.Get(font->Resolve(0xAC00, TextLanguage::Korean), 64);
    EXPECT_EQ(atlas.version(), version);
    // Its pixels have ink.
    const AtlasGlyph* a = atlas.Get(font->Resolve(0xAC00, TextLanguage::Korean), 64);
    int ink = 0;
    for (int y = 0; y < a->height; ++y)
        for (int x = 0; x < a->width; ++x) ink += atlas.pixels()[static_cast<size_t>(a->y + y) * atlas.width() + a->x + x] > 128;
    EXPECT_GT(ink, 50);
}

}  // namespace
}  // namespace Nabtopia::Platform
