// The effects as the player sees them, drawn by GL (llvmpipe under Xvfb in CI): each leaves
// its colours where it was spawned. The pictures stay in the render output folder.
// Skipped only when no GL context can be made.

#include <gtest/gtest.h>

#include <string>

#include "platform/render/Graphics.h"
#include "platform/render/RenderTestUtil.h"
#include "platform/render/Screen.h"
#include "ui/Intro.h"
#include "ui/UiFxScene.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Platform::Testing::RenderOutputDir;
using Testing::UiFxScene;

class UiFxPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        graphics = &s.engine.Module<Graphics>();
        if (!Platform::Testing::OpenTestWindow(*graphics, 450, 800)) GTEST_SKIP() << "no GL context: " << graphics->error();
        s.camera->clearFlags = CameraClearFlags::SolidColor;
        s.camera->backgroundColor = {0.05f, 0.05f, 0.1f, 1};
        fx = s.CreateFx();
    }
    TexturePtr Shot(const std::string& name) {
        TexturePtr t = graphics->CaptureScreen();
        if (t) t->SavePng(RenderOutputDir() / ("UiFx_" + name + ".png"));
        return t;
    }
    // Pixels near a logical point (canvas coordinates from the centre) that pass `test`.
    template <class Test>
    static int Count(const Texture& t, Vector2 canvas, float radius, Test test) {
        float sx = t.width() / 720.0f, sy = t.height() / 1280.0f;
        int cx = static_cast<int>((canvas.x + 360) * sx), cy = static_cast<int>((canvas.y + 640) * sy);
        int r = static_cast<int>(radius * sx), n = 0;
        for (int y = std::max(0, cy - r); y < std::min(t.height(), cy + r); ++y)
            for (int x = std::max(0, cx - r); x < std::min(t.width(), cx + r); ++x)
                if (test(t.GetPixel(x, y))) ++n;
        return n;
    }
    static bool Gold(Color32 c) { return c.r > 200 && c.g > 140 && c.b < 140; }

    UiFxScene s;
    Graphics* graphics = nullptr;
    FxManager* fx = nullptr;
};

TEST_F(UiFxPictureTest, APrizeBurstSparklesAroundThePrize) {
    const Vector3 prize{0.0f, 1.2f, 0.0f};  // the middle of the screen
    fx->SpawnGameFx(prize, FxManager::PrizeBurst);
    s.Run(0.2);
    TexturePtr t = Shot("PrizeBurst");
    ASSERT_TRUE(t);
    Vector2 at = fx->uiFx[0].pool[0]->CanvasPosition(prize);
    EXPECT_GT(Count(*t, at, 160, Gold), 30);
    EXPECT_EQ(Count(*t, {0, 500}, 60, Gold), 0) << "nothing far from the prize";
}

TEST_F(UiFxPictureTest, InterfaceEffectsShowWhereTheyWereSpawned) {
    const Vector3 prize{0.4f, 0.8f, 0.0f};
    fx->SpawnUiText(0, 2, prize);
    fx->SpawnGameFx(s.slot->position(), FxManager::MissionCount);
    fx->SpawnUiFx({-0.4f, 0.8f, 0.0f}, s.slot, 0, nullptr);
    s.Run(0.15);
    TexturePtr t = Shot("Interface");
    ASSERT_TRUE(t);
    UiFx& text = *fx->uiFx[0].pool[0];
    Vector2 textAt = text.CanvasPosition(prize) + Vector2{0, text.textRect->anchoredPosition.y};
    EXPECT_GT(Count(*t, textAt, 40, Gold), 40) << "the gold \"+2\"";
    Vector2 slot{s.slot->position().x, s.slot->position().y};
    EXPECT_GT(Count(*t, slot, 90, [](Color32 c) { return c.r > 200 && c.g > 170; }), 20) << "sparkles at the slot";
    UiFx& flyer = *fx->uiFx[1].pool[0];
    EXPECT_GT(Count(*t, flyer.rect->anchoredPosition, 30, [](Color32 c) { return c.r > 220 && c.g > 220; }), 30)
        << "the flyer on its way";
}

TEST_F(UiFxPictureTest, TheIntroShowsItsTitleOverTheBackground) {
    GameObject* copy = Instantiate(s.engine.resources().RequireTemplate("Prefabs/Ui/Intro"), s.top);
    Intro* intro = copy->GetComponent<Intro>();
    RoutineHandle h = Routines::Start(intro->PlayTitleRoutine(), Phase::Frame, *intro);
    s.Run(0.9);
    TexturePtr logo = Shot("IntroLogo");
    while (h.IsRunning()) s.Run(0.1);
    TexturePtr title = Shot("IntroTitle");
    ASSERT_TRUE(logo && title);
    // The pictures differ where the logo and the title stand; the background covers the
    // 3D view's dark clear colour everywhere.
    int differ = 0, dark = 0;
    for (int y = 0; y < title->height(); y += 4)
        for (int x = 0; x < title->width(); x += 4) {
            Color32 a = logo->GetPixel(x, y), b = title->GetPixel(x, y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60) ++differ;
            if (b.r < 20 && b.g < 20 && b.b < 40) ++dark;
        }
    EXPECT_GT(differ, 200);
    EXPECT_EQ(dark, 0);
}

}  // namespace
}  // namespace Nabtopia::Game
