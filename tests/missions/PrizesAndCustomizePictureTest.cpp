// Main popup pages 2 and 3 as the player sees them, drawn by GL (llvmpipe under Xvfb),
// in every language: the prize shop, the collection book and the customize page with its
// preview. Each text on screen fits its rectangle whole. The pictures stay in the build
// tree (pictures/ beside the test). Skipped only when no GL context can be made.

#include <filesystem>

#include "PrizesAndCustomizeScene.h"
#include "controls/ControlManager.h"
#include "missions/Customize.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTestUtil.h"
#include "platform/ui/UiSystem.h"
#include "ui/Intro.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::PrizesAndCustomizeScene;

class PrizesAndCustomizePictureTest : public PrizesAndCustomizeScene {
protected:
    void SetUp() override {
        graphics = &engine.Module<Graphics>();
        if (!Platform::Testing::OpenTestWindow(*graphics, 540, 960)) GTEST_SKIP() << "no GL context: " << graphics->error();
    }
    void TearDown() override {
        if (graphics) graphics->Close();
    }
    // Every text drawn now that has something to say must fit its rectangle whole.
    void ExpectTextsFit() {
        UiSystem& uis = UiSystem::Of(engine);
        uis.Refresh();
        int checked = 0;
        for (const UiItem& item : uis.items()) {
            auto* t = dynamic_cast<Text*>(item.graphic);
            if (!t || !item.visible || item.alpha * t->color().a < 0.5f || t->text.empty()) continue;
            const std::string where = t->gameObject().Path() + " \"" + t->text + "\"";
            const TextLayout& layout = t->layout();
            const Rect r = t->rectTransform().rect();
            EXPECT_EQ(layout.missing, 0) << where;
            EXPECT_LE(layout.width, r.width + 0.5f) << where << " is wider than its rectangle";
            EXPECT_LE(layout.height, r.height + 0.5f) << where << " is taller than its rectangle";
            ++checked;
        }
        EXPECT_GT(checked, 6);
    }
    void Shoot(const std::string& name) {
        engine.RunFrame(kFrame);
        TexturePtr shot = graphics->CaptureScreen();
        ASSERT_TRUE(shot);
        const auto dir = std::filesystem::current_path() / "pictures";
        std::filesystem::create_directories(dir);
        shot->SavePng(dir / (name + ".png"));
    }
    Graphics* graphics = nullptr;
};

TEST_F(PrizesAndCustomizePictureTest, BothPagesInEveryLanguage) {
    static const char* const kLanguages[] = {"ko", "en", "ja", "zh-Hans", "zh-Hant"};
    Build(0, 12345);
    if (ui->intro) engine.DestroyImmediate(&ui->intro->gameObject());
    for (int i = 0; i < 7; ++i) {
        Data(0).collection[static_cast<size_t>(i)] = true;
        Data(0).collectionCount[static_cast<size_t>(i)] = i * 37 + 1;
    }
    Data(0).newCollection[2] = Data(0).newPrize[9] = Data(0).newClaw[3] = true;
    for (int language = 0; language < 5; ++language) {
        SCOPED_TRACE(kLanguages[language]);
        gm->user.language = language;
        ui->ApplyLanguage();
        OpenPage(3);
        Run(0.5);
        ExpectTextsFit();
        Shoot(std::string("Prizes_Shop_") + kLanguages[language]);
        ui->prizes->SwitchPage(1);
        Run(0.8);
        ExpectTextsFit();
        Shoot(std::string("Prizes_Book_") + kLanguages[language]);
        ui->prizes->SwitchPage(0);
        Run(0.8);
        ClosePopup();
        OpenPage(2);
        Run(1.2);
        ExpectTextsFit();
        Shoot(std::string("Customize_") + kLanguages[language]);
        ClosePopup();
    }
}

// The tried item, drawn by the preview camera, shows on the page itself: wherever the
// camera's own picture is solid, the screen has the same colour there, so nothing of
// the page covers it. Claws and claw boxes are their own models, a colour the cabinet.
TEST_F(PrizesAndCustomizePictureTest, TheTriedItemShowsAboveThePage) {
    struct Case {
        const char* name;
        int kind, index;
    };
    Build(0, 12345);
    if (ui->intro) engine.DestroyImmediate(&ui->intro->gameObject());
    ControlManager& cm = *ControlManager::Instance();
    Customize& page = *ui->customize;
    OpenPage(2);
    Run(1.2);
    for (const Case& c : {Case{"locked claw", 0, 2}, Case{"claw box", 1, 3}, Case{"colour", 2, 1}}) {
        SCOPED_TRACE(c.name);
        Routines::Start(page.SwitchTabRoutine(c.kind), Phase::Fixed, page);
        Run(1.0);
        Routines::Start(page.TryRoutine(c.index, c.kind), Phase::Fixed, page);
        Run(1.2);
        ClawMachine& m = Machine(0);
        Transform* tried = c.kind == 0 ? m.claws[static_cast<size_t>(c.index)].previewT.get()
                           : c.kind == 1 ? m.clawBoxes[static_cast<size_t>(c.index)].previewT.get()
                                         : m.colorPreviewT.get();
        ASSERT_EQ(page.previewT.get(), tried);
        ASSERT_TRUE(page.previewScreen);
        Shoot(std::string("Customize_Tried_") + std::to_string(c.kind));
        TexturePtr screen = graphics->CaptureScreen();
        TexturePtr picture = graphics->CaptureCamera(*cm.previewCamera);
        ASSERT_TRUE(screen && picture);
        Vector3 corners[4];
        page.previewScreen->rectTransform().GetWorldCorners(corners);
        const float left = corners[0].x + Screen::width() * 0.5f, bottom = corners[0].y + Screen::height() * 0.5f;
        const float sx = static_cast<float>(screen->width()) / Screen::width();
        const float sy = static_cast<float>(screen->height()) / Screen::height();
        int solid = 0, samples = 0, same = 0;
        for (int y = 1; y + 1 < picture->height(); y += 3)
            for (int x = 1; x + 1 < picture->width(); x += 3) {
                ++samples;
                bool inside = true;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) inside = inside && picture->GetPixel(x + dx, y + dy).a == 255;
                if (!inside) continue;
                ++solid;
                const Color32 want = picture->GetPixel(x, y);
                const Color32 got = screen->GetPixel(static_cast<int>((left + x + 0.5f) * sx), static_cast<int>((bottom + y + 0.5f) * sy));
                const int gap = std::max({std::abs(want.r - got.r), std::abs(want.g - got.g), std::abs(want.b - got.b)});
                if (gap <= 48) ++same;
            }
        EXPECT_GT(solid, samples / 50) << "the model hardly shows in the preview";
        EXPECT_GT(same, solid * 9 / 10) << same << " of " << solid << " model pixels reach the screen";
    }
    ClosePopup();
    EXPECT_FALSE(cm.previewCamera->targetTexture);
}

}  // namespace
}  // namespace Nabtopia::Game
