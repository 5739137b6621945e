// Every dialog kind and every guide page drawn by GL in all five languages: each text of
// the dialog is laid out whole inside its own rectangle. The pictures stay in the build
// tree (pictures/ beside the test). Skipped only when no GL context can be made.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/render/Graphics.h"
#include "platform/render/RenderTestUtil.h"
#include "platform/ui/UiSystem.h"
#include "ui/Guide.h"
#include "ui/SubPopupScene.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::SubPopupScene;

// Indexed by the same number as user.language. It only names pictures and failure traces, so a
// wrong order here would mislabel them while the tests still pass.
const char* const kLanguages[] = {"ko", "en", "ja", "zh-Hans", "zh-Hant"};

// Adds a GL window to the dialog scene. Both tests put one dialog or guide on screen, let it
// settle with Run, then hand it to DrawAndCheck.
class SubPopupPictureTest : public SubPopupScene {
protected:
    void SetUp() override {
        SubPopupScene::SetUp();
        graphics = &engine.Module<Graphics>();
        // The skip returns from here and the test body does not run, but TearDown still does.
        if (!Platform::Testing::OpenTestWindow(*graphics, 360, 640)) GTEST_SKIP() << "no GL context: " << graphics->error();
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        if (graphics) graphics->Close();
    }

    // Draws the screen and checks every visible text under `under`; returns how many.
    int DrawAndCheck(const std::string& picture, const std::string& under) {
        // The capture below reads what this frame drew, so the frame has to come first.
        engine.RunFrame(kFrame);
        TexturePtr shot = graphics->CaptureScreen();
        EXPECT_TRUE(shot);
        if (shot) shot->SavePng(dir / (picture + ".png"));
        UiSystem& uis = UiSystem::Of(engine);
        uis.Refresh();
        int checked = 0;
        for (const UiItem& item : uis.items()) {
            auto* t = dynamic_cast<Text*>(item.graphic);
            // Opacity is the item's alpha times the text's own: 0.6 * 0.8 = 0.48 is passed over as
            // faded out, 0.6 * 0.9 = 0.54 is checked.
            if (!t || !item.visible || item.alpha * t->color().a < 0.5f || t->text.empty()) continue;
            // The name may stand anywhere in the path, so texts of other screens visible at the
            // same time are left out.
            if (t->gameObject().Path().find(under) == std::string::npos) continue;
            const std::string where = picture + ": " + t->gameObject().Path() + " \"" + t->text + "\"";
            const TextLayout& layout = t->layout();
            const Rect r = t->rectTransform().rect();
            EXPECT_EQ(layout.missing, 0) << where;
            // Half a unit is allowed for rounding: in a box 300 wide, a line of 300.4 passes and
            // one of 300.6 fails.
            EXPECT_LE(layout.width, r.width + 0.5f) << where << " is wider than its box";
            EXPECT_LE(layout.height, r.height + 0.5f) << where << " is taller than its box";
            size_t shown = 0;
            // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), spaces and line
            // breaks. "é b" is four bytes, of which the second byte of "é" and the space are
            // skipped, giving 2.
            for (char ch : t->text)
                if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80 && ch != ' ' && ch != '\n') ++shown;
            EXPECT_EQ(layout.glyphs.size(), shown) << where << " lost characters";
            ++checked;
        }
        // With no matching text the loop checks nothing and fails nothing, so callers must require
        // a minimum count.
        return checked;
    }

    Graphics* graphics = nullptr;
    std::filesystem::path dir = std::filesystem::current_path() / "pictures";
};

TEST_F(SubPopupPictureTest, EveryKindFitsItsBoxesInEveryLanguage) {
    for (int language = 0; language < 5; ++language) {
        gm->user.language = language;
        ui->ApplyLanguage();
        for (const KindLook& look : SubPopupMaker::Kinds()) {
            SCOPED_TRACE(testing::Message() << "kind " << look.kind << ", " << kLanguages[language]);
            popup->amount = look.kind == 36 ? 4 : 30;
            popup->itemIndex = 3;
            if (look.kind == 13) popup->photo = ui->popupIcons[2];
            // These kinds are opened over another dialog that is already up: 22 and 23 over 21, 27
            // and 28 over 26.
            if (look.kind == 22 || look.kind == 23 || look.kind == 27 || look.kind == 28) {
                popup->Show(look.kind <= 23 ? 21 : 26);
                Run(0.5);
            }
            popup->Show(look.kind);
            // A gift opening gets 4 seconds before its picture, the others 1.2.
            Run(look.opening == PopupOpening::Gift ? 4.0 : 1.2);
            const int texts = DrawAndCheck("SubPopup_" + std::to_string(look.kind) + "_" + kLanguages[language], "SubPopup");
            EXPECT_GE(texts, 1);
            popup->Close();
            Run(1.0);
            // A dialog still open would spoil the next kind's picture, so this ends the whole
            // test.
            ASSERT_FALSE(popup->IsOpen());
        }
    }
}

TEST_F(SubPopupPictureTest, EveryGuidePageFitsInEveryLanguage) {
    for (int language = 0; language < 5; ++language) {
        gm->user.language = language;
        for (GuideKind kind : {GuideKind::MissionSlot, GuideKind::ExchangeCoin, GuideKind::Control01, GuideKind::Control02}) {
            SCOPED_TRACE(testing::Message() << "guide " << static_cast<int>(kind) << ", " << kLanguages[language]);
            switch (kind) {
            case GuideKind::MissionSlot: ui->ShowMissionSlotTutorial(true); break;
            case GuideKind::ExchangeCoin: ui->ShowExchangeCoinTutorial(true); break;
            case GuideKind::Control01: ui->ShowControl01Tutorial(true); break;
            case GuideKind::Control02: ui->ShowControl02Tutorial(true); break;
            }
            Run(0.6);
            Guide* g = ui->GuideOf(kind);
            ASSERT_NE(g, nullptr);
            for (int page = 0; page < g->pageCount(); ++page) {
                // The guide's object name serves both as picture prefix and as path filter. Pages
                // count from 0 but pictures from 1, so page 0 in Korean ends in "_1_ko".
                const std::string name = g->gameObject().name() + "_" + std::to_string(page + 1) + "_" + kLanguages[language];
                EXPECT_GE(DrawAndCheck(name, g->gameObject().name()), 2);
                g->NextPage();
                // Lets the page turn run before the next picture is taken.
                Run(0.35);
            }
            g->Close();
            Run(0.5);
        }
    }
}

}  // namespace
}  // namespace Nabtopia::Game
