// The icon renderer's picture steps: transparency from the two backgrounds, framing,
// the rim of the play-screen icon and the grey of a locked item.

#include <gtest/gtest.h>

#include "Picture.h"

namespace Iconrender {
namespace {

using Nabtopia::Platform::Color32;

// A w x h picture of `fill` with a `box` rectangle (x0, y0, x1, y1 exclusive) of `ink`.
TexturePtr Picture(int w, int h, Color32 fill, Color32 ink, int x0, int y0, int x1, int y1) {
    std::vector<Color32> px(static_cast<size_t>(w) * h, fill);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) px[static_cast<size_t>(y) * w + x] = ink;
    return Texture::FromPixels(w, h, std::move(px));
}

TEST(IconPicture, MatteTakesTransparencyFromTheTwoBackgrounds) {
    struct Case {
        Color32 overBlack, overWhite, want;
    };
    const Case cases[] = {
        {{0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 0}},        // background only
        {{200, 40, 10, 255}, {200, 40, 10, 255}, {200, 40, 10, 255}},  // opaque
        {{100, 20, 5, 255}, {228, 148, 133, 255}, {200, 40, 10, 128}},  // half see-through
    };
    for (const Case& c : cases) {
        TexturePtr m = Matte(*Picture(2, 2, c.overBlack, c.overBlack, 0, 0, 0, 0), *Picture(2, 2, c.overWhite, c.overWhite, 0, 0, 0, 0));
        Color32 got = m->GetPixel(1, 1);
        EXPECT_NEAR(got.a, c.want.a, 1);
        if (c.want.a == 0) continue;
        EXPECT_NEAR(got.r, c.want.r, 2);
        EXPECT_NEAR(got.g, c.want.g, 2);
        EXPECT_NEAR(got.b, c.want.b, 2);
    }
}

TEST(IconPicture, FrameCentresTheShapeAndFillsTheLongerSide) {
    const Color32 clear{0, 0, 0, 0}, red{255, 0, 0, 255};
    // A 40 x 20 shape off-centre in a 200 x 100 picture.
    TexturePtr framed = Frame(*Picture(200, 100, clear, red, 10, 60, 50, 80), 64, 0.5f);
    ASSERT_TRUE(framed);
    ASSERT_EQ(framed->width(), 64);
    ASSERT_EQ(framed->height(), 64);
    // Longer side 40 of a square of 80: 32 of 64 pixels, centred; the shorter side 16.
    int x0 = 64, x1 = -1, y0 = 64, y1 = -1;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (framed->GetPixel(x, y).a > 127) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    EXPECT_EQ(x0, 16);
    EXPECT_EQ(x1, 47);
    EXPECT_EQ(y0, 24);
    EXPECT_EQ(y1, 39);
    EXPECT_EQ(framed->GetPixel(32, 32), red);  // colour kept, not darkened by the clear pixels around
    EXPECT_EQ(framed->GetPixel(0, 0).a, 0);
    EXPECT_FALSE(Frame(*Picture(8, 8, clear, clear, 0, 0, 0, 0), 64, 0.5f));
}

TEST(IconPicture, OutlineRingsTheShapeAndLockedGreysIt) {
    const Color32 clear{0, 0, 0, 0}, blue{20, 60, 230, 255}, white{255, 255, 255, 255};
    TexturePtr icon = Picture(40, 40, clear, blue, 15, 15, 25, 25);
    TexturePtr rimmed = Outlined(*icon, 3, white);
    EXPECT_EQ(rimmed->GetPixel(20, 20), blue);  // the shape stays on top
    EXPECT_EQ(rimmed->GetPixel(13, 20), white);  // 2 pixels out: the rim
    EXPECT_EQ(rimmed->GetPixel(3, 37).a, 0);   // far away: clear
    Color32 shade = rimmed->GetPixel(20, 10);  // below the rim (row 0 is the bottom): shadow
    EXPECT_GT(shade.a, 0);
    EXPECT_LT(shade.r, 100);

    TexturePtr grey = Locked(*icon);
    Color32 g = grey->GetPixel(20, 20);
    EXPECT_EQ(g.a, 255);
    EXPECT_LT(std::abs(g.r - g.g), 20);  // no hue left
    EXPECT_LT(std::abs(g.b - g.g), 40);
    EXPECT_EQ(grey->GetPixel(2, 2).a, 0);
}

}  // namespace
}  // namespace Iconrender
