// What images and raw images draw: the quads of simple and filled images, native size
// from the sprite, uv rectangles, alpha from groups and renderers, clipping batches.

#include "UiTestUtil.h"

namespace Nabtopia::Platform {
namespace {

class GraphicTest : public Testing::UiTest {
protected:
    void SetUp() override {
        canvas = MakeCanvas("Canvas");
        // Bottom-left at (100, 100), 200 x 50 on the screen.
        image = Box("Image", &canvas->gameObject(), {200, 125}, {200, 50});
        image->sprite = Sprite::Create(std::make_shared<Texture>(64, 32, "tex"));
    }
    // The quads drawn this frame.
    UiMesh Mesh() {
        ui().Refresh();
        UiMesh mesh;
        ui().BuildMesh(mesh, 1.0f);
        return mesh;
    }
    Canvas* canvas = nullptr;
    Image* image = nullptr;
};

// Screen rectangle and uv rectangle of one quad.
struct Quad {
    Rect screen, uv;
};
Quad QuadAt(const UiMesh& m, int q) {
    const UiVertex* v = &m.vertices[static_cast<size_t>(q) * 4];
    return {{v[0].x, v[0].y, v[2].x - v[0].x, v[2].y - v[0].y}, {v[0].u, v[0].v, v[2].u - v[0].u, v[2].v - v[0].v}};
}

void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

TEST_F(GraphicTest, FilledImagesDrawTheFilledPart) {
    struct Case {
        const char* what;
        FillMethod method;
        int origin;
        float amount;
        Rect screen, uv;
    };
    const Case cases[] = {
        {"simple whole", FillMethod::Horizontal, 0, 1.0f, {100, 100, 200, 50}, {0, 0, 1, 1}},
        {"quarter from the left", FillMethod::Horizontal, 0, 0.25f, {100, 100, 50, 50}, {0, 0, 0.25f, 1}},
        {"quarter from the right", FillMethod::Horizontal, 1, 0.25f, {250, 100, 50, 50}, {0.75f, 0, 0.25f, 1}},
        {"half from the bottom", FillMethod::Vertical, 0, 0.5f, {100, 100, 200, 25}, {0, 0, 1, 0.5f}},
        {"tenth from the top", FillMethod::Vertical, 1, 0.1f, {100, 145, 200, 5}, {0, 0.9f, 1, 0.1f}},
        {"more than whole is whole", FillMethod::Horizontal, 0, 3.0f, {100, 100, 200, 50}, {0, 0, 1, 1}},
    };
    image->imageType = ImageType::Filled;
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        UiMesh m = Mesh();
        ASSERT_EQ(m.quadCount(), 1) << c.what;
        Quad q = QuadAt(m, 0);
        ExpectRect(q.screen, c.screen, c.what);
        ExpectRect(q.uv, c.uv, c.what);
        ASSERT_EQ(m.batches.size(), 1u);
        EXPECT_EQ(m.batches[0].kind, UiTextureKind::Texture);
        EXPECT_EQ(m.batches[0].texture, image->sprite->texture.get());
    }
    image->fillAmount = 0;
    EXPECT_EQ(Mesh().quadCount(), 0);
    image->SetFillAmount(-2);
    EXPECT_EQ(image->fillAmount, 0.0f);
    image->SetFillAmount(0.4f);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.4f);
}

TEST_F(GraphicTest, NativeSizeFromTheSprite) {
    RectTransform& rt = *image->gameObject().rectTransform();
    rt.SetAnchors({0, 0}, {1, 1});
    image->SetNativeSize();
    EXPECT_EQ(rt.rect().width, 64);
    EXPECT_EQ(rt.rect().height, 32);
    EXPECT_EQ(rt.anchorMax, rt.anchorMin);
    image->sprite->pixelsPerUnit = 200;  // twice the pixels per unit: half the size
    image->SetNativeSize();
    EXPECT_EQ(rt.rect().width, 32);
    EXPECT_EQ(rt.rect().height, 16);
    // A sprite from part of a texture: that part's size and uv.
    image->sprite->pixelsPerUnit = 100;
    image->sprite->rect = {16, 8, 32, 16};
    image->SetNativeSize();
    EXPECT_EQ(rt.rect().width, 32);
    Quad q = QuadAt(Mesh(), 0);
    ExpectRect(q.uv, {0.25f, 0.25f, 0.5f, 0.5f}, "sprite part");
}

TEST_F(GraphicTest, ColourAlphaAndRawImages) {
    image->sprite = nullptr;
    image->color_ = {1, 0, 0, 0.5f};
    auto* group = image->gameObject().AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    UiMesh m = Mesh();
    ASSERT_EQ(m.quadCount(), 1);
    EXPECT_EQ(m.batches[0].kind, UiTextureKind::White);
    EXPECT_EQ(m.vertices[0].color, (Color32{255, 0, 0, 64}));
    group->SetAlpha(0);
    EXPECT_EQ(Mesh().quadCount(), 0);  // nothing to draw, but it still catches the pointer
    EXPECT_EQ(HitAt({200, 125}), &image->gameObject());

    // A raw image scrolled through its uv rectangle, as the scrolling backgrounds do.
    Image* slot = image;
    slot->SetEnabled(false);
    GameObject* bg = Testing::UiTest::Element("Bg", &canvas->gameObject(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
    auto* raw = bg->AddComponent<RawImage>();
    raw->texture = std::make_shared<Texture>(8, 8);
    raw->uvRect = {-0.25f, 0, 6.02f, 10.44f};
    m = Mesh();
    ASSERT_EQ(m.quadCount(), 1);
    ExpectRect(QuadAt(m, 0).screen, {0, 0, 720, 1280}, "raw image");
    ExpectRect(QuadAt(m, 0).uv, {-0.25f, 0, 6.02f, 10.44f}, "raw image uv");
    raw->SetNativeSize();
    EXPECT_NEAR(bg->rectTransform()->rect().width, 8 * 6.02f, 1e-3);
}

TEST_F(GraphicTest, ClippedElementsBatchByTheirClip) {
    image->SetEnabled(false);
    Image* view = Box("View", &canvas->gameObject(), {360, 640}, {200, 200});
    view->gameObject().AddComponent<Mask>()->showMaskGraphic = false;
    Box("Inside", &view->gameObject(), {360, 640}, {50, 50});
    Box("Outside", &canvas->gameObject(), {360, 640}, {50, 50});
    UiMesh m = Mesh();
    ASSERT_EQ(m.quadCount(), 2);  // the mask's own graphic is hidden
    ASSERT_EQ(m.batches.size(), 2u);
    EXPECT_TRUE(m.batches[0].clipped);
    ExpectRect(m.batches[0].clip, {260, 540, 200, 200}, "mask clip");
    EXPECT_FALSE(m.batches[1].clipped);

    // Nested clips meet: the inner element is clipped to both rectangles.
    Image* inner = Box("Inner", &view->gameObject(), {460, 640}, {100, 100});
    inner->gameObject().AddComponent<RectMask2D>();
    inner->raycastTarget = false;
    Image* deep = Box("Deep", &inner->gameObject(), {460, 640}, {100, 100});
    m = Mesh();
    ASSERT_EQ(m.quadCount(), 4);
    const UiBatch* deepBatch = nullptr;
    for (const UiBatch& b : m.batches)
        if (b.firstQuad <= 2 && 2 < b.firstQuad + b.quadCount) deepBatch = &b;
    ASSERT_TRUE(deepBatch);
    ExpectRect(deepBatch->clip, {410, 590, 50, 100}, "nested clip");
    // Clips that do not meet hide the inner element altogether, for drawing and for the pointer.
    inner->transform().SetLocalPosition({300, 0, 0});
    EXPECT_EQ(Mesh().quadCount(), 3);
    EXPECT_EQ(HitAt({660, 640}), nullptr);
    (void)deep;
}

}  // namespace
}  // namespace Nabtopia::Platform
