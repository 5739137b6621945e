// The lobby as the player sees it, drawn by GL (llvmpipe under Xvfb in CI), for every
// machine in every language: each text on screen leaves ink inside its own rectangle
// and fits it whole. The pictures stay in the build tree (pictures/ beside the test).
// Skipped only when no GL context can be made.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTestUtil.h"
#include "platform/ui/UiSystem.h"
#include "ui/Intro.h"
#include "ui/ShellScene.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::ShellScene;

std::filesystem::path PictureDir() {
    std::filesystem::path p = std::filesystem::current_path() / "pictures";
    std::filesystem::create_directories(p);
    return p;
}

class LobbyPictureTest : public ShellScene {
protected:
    void SetUp() override {
        graphics = &engine.Module<Graphics>();
        if (!Platform::Testing::OpenTestWindow(*graphics, 540, 960)) GTEST_SKIP() << "no GL context: " << graphics->error();
        // The start-up's intro covers the screen until it ends; the lobby lies below it.
        if (ui->intro) engine.DestroyImmediate(&ui->intro->gameObject());
    }
    void TearDown() override {
        if (graphics) graphics->Close();
    }

    struct ShownText {
        Text* text;
        Vector2 min, max;  // screen rectangle, logical pixels
    };
    // Every text drawn this frame with some alpha and something to say.
    // Texts under objects whose path holds `under` (all when empty).
    std::vector<ShownText> ShownTexts(const std::string& under = {}) {
        UiSystem& uis = UiSystem::Of(engine);
        uis.Refresh();
        std::vector<ShownText> out;
        for (const UiItem& item : uis.items()) {
            auto* t = dynamic_cast<Text*>(item.graphic);
            if (!t || !item.visible || item.alpha * t->color().a < 0.5f || t->text.empty()) continue;
            if (!under.empty() && t->gameObject().Path().find(under) == std::string::npos) continue;
            Vector2 lo = item.corners[0], hi = item.corners[0];
            for (const Vector2& c : item.corners) {
                lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
                hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
            }
            // A text scrolled out of its list's window is not on screen.
            if (item.clipped) {
                lo = {std::max(lo.x, item.clip.x), std::max(lo.y, item.clip.y)};
                hi = {std::min(hi.x, item.clip.xMax()), std::min(hi.y, item.clip.yMax())};
                if (hi.y - lo.y < (item.corners[1].y - item.corners[0].y) * 0.9f || hi.x <= lo.x) continue;
            }
            out.push_back({t, lo, hi});
        }
        return out;
    }
    TexturePtr Shot() {
        engine.RunFrame(kFrame);
        return graphics->CaptureScreen();
    }
    // Pixels of a logical rectangle where two pictures differ clearly.
    static int Differing(const Texture& a, const Texture& b, Vector2 lo, Vector2 hi) {
        const float sx = a.width() / 720.0f, sy = a.height() / 1280.0f;
        int n = 0;
        for (int y = std::max(0, int(lo.y * sy)); y < std::min(a.height(), int(hi.y * sy) + 1); ++y)
            for (int x = std::max(0, int(lo.x * sx)); x < std::min(a.width(), int(hi.x * sx) + 1); ++x) {
                Color32 p = a.GetPixel(x, y), q = b.GetPixel(x, y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 90) ++n;
            }
        return n;
    }

    // Draws the screen with and without its texts: each text must ink its own rectangle
    // and fit it whole.
    void CheckTexts(const std::string& picture, size_t atLeast, const std::string& under = {}) {
        const std::vector<ShownText> texts = ShownTexts(under);
        EXPECT_GE(texts.size(), atLeast);
        TexturePtr with = Shot();
        ASSERT_TRUE(with);
        with->SavePng(PictureDir() / (picture + ".png"));

        std::vector<Color> colours;
        for (const ShownText& s : texts) {
            colours.push_back(s.text->color());
            Color c = s.text->color();
            c.a = 0;
            s.text->SetColor(c);
        }
        TexturePtr without = Shot();
        for (size_t i = 0; i < texts.size(); ++i) texts[i].text->SetColor(colours[i]);
        ASSERT_TRUE(without);

        for (const ShownText& s : texts) {
            const std::string where = s.text->gameObject().Path() + " \"" + s.text->text + "\"";
            const float area = (s.max.x - s.min.x) * (s.max.y - s.min.y) * 0.5625f;
            const int ink = Differing(*with, *without, s.min, s.max);
            EXPECT_GT(ink, std::max(8.0f, area * 0.01f)) << where << " has no ink in its rectangle";
            // Whole: every character laid out, none missing, the block inside the rectangle.
            const TextLayout& layout = s.text->layout();
            const Rect r = s.text->rectTransform().rect();
            EXPECT_EQ(layout.missing, 0) << where;
            EXPECT_LE(layout.width, r.width + 0.5f) << where << " is wider than its rectangle";
            EXPECT_LE(layout.height, r.height + 0.5f) << where << " is taller than its rectangle";
            size_t shown = 0;
            for (char ch : s.text->text)
                if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80 && ch != ' ') ++shown;
            EXPECT_EQ(layout.glyphs.size(), shown) << where << " lost characters";
        }
    }

    Graphics* graphics = nullptr;
};

TEST_F(LobbyPictureTest, EveryLobbyTextHasInkInsideItsRectangleAndFits) {
    static const char* const kLanguages[] = {"ko", "en", "ja", "zh-Hans", "zh-Hant"};
    for (int machine = 0; machine < 3; ++machine) {
        for (int language = 0; language < 5; ++language) {
            SCOPED_TRACE(testing::Message() << "machine " << machine << ", " << kLanguages[language]);
            gm->user.coin = 12345;
            gm->user.score = 4321;
            Initialize(machine, language);
            Run(1.0);  // arrows, logo and play button settle
            CheckTexts("Lobby_M" + std::to_string(machine) + "_" + kLanguages[language], 7);
        }
    }
}

TEST_F(LobbyPictureTest, SettingsAndCoinPagesFitInEveryLanguage) {
    static const char* const kLanguages[] = {"ko", "en", "ja", "zh-Hans", "zh-Hant"};
    for (int language = 0; language < 5; ++language) {
        for (int page : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "page " << page << ", " << kLanguages[language]);
            Initialize(0, language);
            ui->currentPage = page;
            ui->ToggleMainPopup(true);
            if (page == 1) ui->freeRewardGroups[0].rectT->gameObject().SetActive(true);
            Run(0.5);
            // The page covers the HUD below it; its own texts and the menu bar are what shows.
            CheckTexts("Page" + std::to_string(page) + "_" + kLanguages[language], page == 0 ? 8 : 6, "Canvas_MainPopup");
            ui->ToggleMainPopup(false);
        }
    }
}

}  // namespace
}  // namespace Nabtopia::Game
