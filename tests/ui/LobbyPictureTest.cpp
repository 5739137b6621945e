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
#include "support/ScreenTexts.h"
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

    TexturePtr Shot() {
        engine.RunFrame(kFrame);
        return graphics->CaptureScreen();
    }

    // Draws the screen with and without its texts: each text must ink its own rectangle
    // and fit it whole.
    void CheckTexts(const std::string& picture, size_t atLeast, const std::string& under = {}) {
        const std::vector<Testing::ShownText> texts = Testing::ShownTexts(engine, under);
        EXPECT_GE(texts.size(), atLeast);
        TexturePtr with;
        for (const std::string& fault : Testing::ShownTextFaults(texts, [&] { return Shot(); }, &with))
            ADD_FAILURE() << fault;
        ASSERT_TRUE(with);
        with->SavePng(PictureDir() / (picture + ".png"));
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
