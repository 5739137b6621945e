// Main popup pages 2 and 3 as the player sees them, drawn by GL (llvmpipe under Xvfb),
// in every language: the prize shop, the collection book and the customize page with its
// preview. Each text on screen fits its rectangle whole. The pictures stay in the build
// tree (pictures/ beside the test). Skipped only when no GL context can be made.

#include <filesystem>

#include "PrizesAndCustomizeScene.h"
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

}  // namespace
}  // namespace Nabtopia::Game
