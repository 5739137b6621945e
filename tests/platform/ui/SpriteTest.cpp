// Sprites from PNG and SVG files: the SVG is rasterised once at the size asked for.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/ui/Sprite.h"

namespace Nabtopia::Platform {
namespace {

// Needs no engine or scene: each test loads real files from a folder of its own.
class SpriteTest : public ::testing::Test {
protected:
    SpriteTest() {
        static std::atomic<int> n{0};
        // The process id keeps test processes running side by side apart, and the counter keeps
        // apart the fixtures within one process.
        dir = std::filesystem::temp_directory_path() / ("nab_ui_sprites_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
        std::filesystem::create_directories(dir / "sprites");
        // Left half red, right half transparent; 20 x 10 units of its own.
        std::ofstream(dir / "sprites/half.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">)"
            << R"(<rect x="0" y="0" width="10" height="10" fill="#ff0000"/></svg>)";
        // Cut off inside its first tag, so the file exists but cannot be parsed. The stream is a
        // temporary, closed at the end of the statement, so the file is complete before a test
        // loads it.
        std::ofstream(dir / "sprites/broken.svg") << "<svg";
        auto tex = std::make_shared<Texture>(4, 2);
        // Row 0 is the bottom row in a Texture; only that row is coloured, which lets a test tell
        // which way up the picture was loaded.
        for (int x = 0; x < 4; ++x) tex->SetPixel(x, 0, {0, 0, 255, 255});  // bottom row blue
        tex->SavePng(dir / "sprites/strip.png");
    }
    ~SpriteTest() override {
        // With an error code, remove_all reports a failure instead of throwing, which would end
        // the program from a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

// Scaled from 20 x 10 to 64 x 32, the red half covers x 0 to 32, so column 10 is red and column 50
// is transparent.
TEST_F(SpriteTest, SvgIsRasterisedAtTheAskedSize) {
    SpriteOptions o;
    o.size = {64, 32};
    o.pivot = {0, 1};
    o.pixelsPerUnit = 50;
    SpritePtr s = LoadSprite(dir.string(), "sprites/half.svg", o);
    ASSERT_TRUE(s && s->texture);
    EXPECT_EQ(s->texture->width(), 64);
    EXPECT_EQ(s->texture->height(), 32);
    EXPECT_EQ(s->rect, (Rect{0, 0, 64, 32}));
    EXPECT_EQ(s->pivot, Vector2(0, 1));
    EXPECT_EQ(s->pixelsPerUnit, 50);
    EXPECT_EQ(s->texture->GetPixel(10, 16), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(s->texture->GetPixel(50, 16).a, 0);
    // Shared per file and size; another size is another picture.
    EXPECT_EQ(LoadSprite(dir.string(), "sprites/half.svg", o), s);
    // No size is given, so the picture's own 20 x 10 is used.
    SpriteOptions own;
    SpritePtr natural = LoadSprite(dir.string(), "sprites/half.svg", own);
    EXPECT_EQ(natural->texture->width(), 20);
    EXPECT_EQ(natural->texture->height(), 10);
    // One side given keeps the aspect.
    SpriteOptions wide;
    // A zero side is worked out from the other: 100 x 10 / 20 = 50.
    wide.size = {100, 0};
    EXPECT_EQ(LoadSprite(dir.string(), "sprites/half.svg", wide)->texture->height(), 50);
}

TEST_F(SpriteTest, PngKeepsItsRowsBottomUp) {
    SpritePtr s = LoadSprite(dir.string(), "sprites/strip.png");
    ASSERT_TRUE(s && s->texture);
    EXPECT_EQ(s->texture->width(), 4);
    // PNG stores its top row first, so finding blue at row 0 shows that the rows were put bottom
    // first.
    EXPECT_EQ(s->texture->GetPixel(1, 0), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(s->texture->wrap, TextureWrap::Clamp);
    EXPECT_EQ(s->name, "strip");
}

TEST_F(SpriteTest, BadPathsAndFilesNameTheFile) {
    const char* bad[] = {"../outside.png", "/etc/passwd", "sprites/none.png", "sprites/broken.svg", "sprites/half.txt", ""};
    for (const char* p : bad) {
        try {
            LoadSprite(dir.string(), p);
            // Reached only if nothing was thrown. It records the failure and lets the loop go on
            // to the remaining paths.
            ADD_FAILURE() << p << " loaded";
        } catch (const DataError& e) {
            // Only a path with at least one character has a file name to look for; otherwise the
            // exception itself is the whole check.
            if (*p) {
                EXPECT_NE(std::string(e.what()).find(std::filesystem::path(p).filename().string()), std::string::npos)
                    << e.what();
            }
        }
    }
}

}  // namespace
}  // namespace Nabtopia::Platform
