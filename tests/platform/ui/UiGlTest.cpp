// The interface drawn by GL (Mesa's llvmpipe under Xvfb in CI): texts in the five
// languages leave ink in their own boxes, images keep their colour, clip and alpha.
// Skipped only when no GL context can be made.

#include <cstdlib>
#include <filesystem>

#include "UiTestUtil.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTestUtil.h"
#include "platform/ui/Text.h"

namespace Nabtopia::Platform {
namespace {

using Testing::Luma;
using Testing::RenderOutputDir;

class UiGlTest : public Testing::UiTest {
protected:
    void SetUp() override {
        graphics = &engine.Module<Graphics>();
        if (!Testing::OpenTestWindow(*graphics, 450, 800)) GTEST_SKIP() << "no GL context: " << graphics->error();
        ASSERT_EQ(Screen::width(), 720);
        ASSERT_EQ(Screen::height(), 1280);
        canvas = MakeCanvas("Canvas");
        GameObject* back = Testing::UiTest::Element("Backdrop", &canvas->gameObject(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
        back->AddComponent<Image>()->color_ = {0, 0, 0, 1};
    }
    TexturePtr Shot(const char* name) {
        engine.RunFrames(1);
        TexturePtr t = graphics->CaptureScreen();
        if (t) t->SavePng(RenderOutputDir() / (std::string(name) + ".png"));
        return t;
    }
    // Bright pixels of the shot inside a rectangle of the logical screen, and their
    // horizontal extent in logical pixels.
    static int Ink(const Texture& t, Rect logical, float* inkWidth = nullptr) {
        float sx = t.width() / 720.0f, sy = t.height() / 1280.0f;
        int x0 = static_cast<int>(logical.xMin() * sx), x1 = static_cast<int>(logical.xMax() * sx);
        int y0 = static_cast<int>(logical.yMin() * sy), y1 = static_cast<int>(logical.yMax() * sy);
        int count = 0, minX = x1, maxX = x0;
        for (int y = std::max(0, y0); y < std::min(t.height(), y1); ++y)
            for (int x = std::max(0, x0); x < std::min(t.width(), x1); ++x)
                if (Luma(t.GetPixel(x, y)) > 128) {
                    ++count;
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
        if (inkWidth) *inkWidth = count ? (maxX - minX + 1) / sx : 0;
        return count;
    }
    Color32 At(const Texture& t, Vector2 logical) {
        return t.GetPixel(static_cast<int>(logical.x * t.width() / 720.0f), static_cast<int>(logical.y * t.height() / 1280.0f));
    }

    Graphics* graphics = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UiGlTest, FiveLanguagesLeaveInkInTheirLines) {
    const char* lines[TextLanguage::Count] = {
        "한국어 문장: 상품을 뽑아 보세요!",
        "English line: <Claw> x 10",
        "日本語の文：景品をゲット！",
        "简体中文：抓到奖品了！",
        "繁體中文：抓到獎品了！",
    };
    std::vector<Text*> texts;
    for (int i = 0; i < TextLanguage::Count; ++i) {
        // 120 high strips from the top, 60 apart.
        GameObject* g = Testing::UiTest::Element("Line" + std::to_string(i), &canvas->gameObject(),
                                                 {{0, 1}, {1, 1}, {0.5f, 1}, {0, -100.0f - 180.0f * i}, {-40, 120}});
        auto* text = g->AddComponent<Text>();
        text->text = lines[i];
        text->language = i;
        text->font = Font::ForLanguage(i);
        text->fontSize = 40;
        text->alignment = TextAnchor::MiddleCenter;
        text->color_ = {1, 1, 1, 1};
        texts.push_back(text);
    }
    TexturePtr t = Shot("ui_five_languages");
    ASSERT_TRUE(t);
    for (int i = 0; i < TextLanguage::Count; ++i) {
        const TextLayout& l = texts[static_cast<size_t>(i)]->layout();
        EXPECT_EQ(l.missing, 0) << lines[i];
        ASSERT_EQ(l.lines.size(), 1u) << lines[i];
        float top = 1280.0f - 100 - 180.0f * i;
        Rect box{20, top - 120, 680, 120};
        float inkWidth = 0;
        int ink = Ink(*t, box, &inkWidth);
        EXPECT_GT(ink, 300) << "language " << i;
        // The ink spans the laid-out line, not a few stray boxes.
        EXPECT_GT(inkWidth, l.lines[0].width * 0.8f) << "language " << i;
        EXPECT_LT(inkWidth, l.lines[0].width * 1.1f + 4) << "language " << i;
        // Nothing between the lines.
        EXPECT_EQ(Ink(*t, {20, top - 175, 680, 50}), 0) << "below language " << i;
    }
}

TEST_F(UiGlTest, ImagesKeepColourClipAndAlpha) {
    // A red box half inside a 200 x 200 clip at the centre (260..460 x 540..740).
    Image* view = Box("View", &canvas->gameObject(), {360, 640}, {200, 200});
    view->color_ = {0, 0, 1, 1};
    view->gameObject().AddComponent<RectMask2D>();
    Box("Red", &view->gameObject(), {460, 640}, {100, 100})->color_ = {1, 0, 0, 1};
    // A half-transparent white box through a group.
    Image* faded = Box("Faded", &canvas->gameObject(), {360, 200}, {100, 100});
    faded->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    // A raw image showing the top half of a texture: green above, red below.
    auto tex = std::make_shared<Texture>(2, 2);
    tex->SetPixel(0, 0, {255, 0, 0, 255});
    tex->SetPixel(1, 0, {255, 0, 0, 255});
    tex->SetPixel(0, 1, {0, 255, 0, 255});
    tex->SetPixel(1, 1, {0, 255, 0, 255});
    tex->filter = TextureFilter::Point;
    GameObject* rawGo = Testing::UiTest::Element("Raw", &canvas->gameObject(), {{0, 0}, {0, 0}, {0, 0}, {50, 1000}, {100, 100}});
    auto* raw = rawGo->AddComponent<RawImage>();
    raw->texture = tex;
    raw->uvRect = {0, 0.5f, 1, 0.5f};

    TexturePtr t = Shot("ui_images");
    ASSERT_TRUE(t);
    Color32 red = At(*t, {435, 640}), clipped = At(*t, {490, 640}), blue = At(*t, {300, 640});
    EXPECT_GT(red.r, 240);
    EXPECT_LT(red.b, 10);
    EXPECT_LT(Luma(clipped), 10) << "drawn past the clip";
    EXPECT_GT(blue.b, 240);
    Color32 half = At(*t, {360, 200});
    EXPECT_NEAR(half.r, 128, 4);
    Color32 green = At(*t, {100, 1050});
    EXPECT_GT(green.g, 240);
    EXPECT_LT(green.r, 10);
}

}  // namespace
}  // namespace Nabtopia::Platform
