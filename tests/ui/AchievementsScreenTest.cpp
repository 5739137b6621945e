// The achievements and boards screen over the desktop's game service: a prize the save
// has collected counts as unlocked, the service's unlocks carry their dates, each board
// shows its best values. One picture of each page stays in the build tree.

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "localization/ServiceTexts.h"
#include "machine/ClawMachine.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTestUtil.h"
#include "platform/render/Texture.h"
#include "platform/services/LocalGameService.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"
#include "support/HeadlessScene.h"
#include "ui/AchievementsScreen.h"
#include "ui/ServiceButton.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;

// A game with two machines of three and two prizes and achievement ids in the same shape, so each
// id stands for one machine and prize. The service's clock stands still, which lets the tests
// compare dates as exact text.
class AchievementsScreenTest : public ::testing::Test {
protected:
    AchievementsScreenTest() {
        Log::SetQuiet(true);
        Log::SetCapture(true);
        Testing::RegisterAllTypes();
        gm = Testing::CreateGameManager([](GameManager& g) {
            g.achievementIds = {{{"m0p0", "m0p1", "m0p2"}}, {{"m1p0", "m1p1"}}};
            g.leaderboardIds = {"score", "combo"};
        });
        // The texts expected below are the English ones, so the language has to be set before a
        // screen is opened.
        gm->user.language = 1;
        // One save entry for each machine; the tests write to both by index.
        gm->user.myMachineData.resize(2);
        // Two machines whose tables give each prize its book picture (a colour of its own).
        for (int machine = 0; machine < 2; ++machine) {
            GameObject* go = GameObject::Create("ClawMachine_" + std::to_string(machine), nullptr, false);
            ClawMachine* m = go->AddComponent<ClawMachine>();
            m->prizes.resize(machine == 0 ? 3 : 2);
            for (size_t p = 0; p < m->prizes.size(); ++p)
                m->prizes[p].Icon = {Texture::Solid({static_cast<uint8_t>(10 * machine), static_cast<uint8_t>(p), 9, 255})};
            ClawMachineInfo info;
            info.clawMachine = m;
            gm->machines.push_back(info);
        }
        auto service = std::make_unique<LocalGameService>(Services::Of(engine), "", "");
        service->now = [] { return std::string("2026-12-30T12:00:00"); };
        // Taken before the move, which empties `service`. The pointer only borrows: the installed
        // service belongs to the engine's Services.
        games = service.get();
        Services::Of(engine).InstallGameService(std::move(service));
    }
    // Gives null when the path or its Text is missing. The tests use the result at once, so their
    // paths must match the screen's object names.
    Text* TextAt(AchievementsScreen& s, const std::string& path) {
        GameObject* o = s.gameObject().Find(path);
        return o ? o->GetComponent<Text>() : nullptr;
    }

    // Built before the constructor body runs, so the engine is there when the body creates objects
    // and installs the service.
    Engine engine{EngineOptions{NAB_ASSETS_DIR, "", true}};
    GameManager* gm = nullptr;
    LocalGameService* games = nullptr;
};

// Feeds both sources of an unlock: machine 0's third prize comes from the save alone, machine 1's
// second from the service alone.
TEST_F(AchievementsScreenTest, UnlockedBySaveFlagsOrByTheService) {
    // Value 99 does not unlock, 100 does; a pair outside the tables reaches nothing.
    gm->UnlockAchievement(0, 1, 99);
    gm->UnlockAchievement(1, 1, 100);
    gm->UnlockAchievement(1, 5, 100);
    gm->UnlockAchievement(4, 0, 100);
    gm->user.myMachineData[0].collection = {false, false, true};
    const std::vector<AchievementRow> rows = AchievementsScreen::Rows(*gm, *games);
    ASSERT_EQ(rows.size(), 5u);
    // Rows run machine by machine: index 2 is machine 0, prize 2, and index 4 is 3 + 1, so machine
    // 1, prize 1. Index 1 stays locked because its report stopped at 99.
    const bool expected[] = {false, false, true, false, true};
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].unlocked, expected[i]) << i;
    EXPECT_EQ(rows[2].unlockedAt, "") << "only the save knows";
    EXPECT_EQ(rows[4].unlockedAt, "2026-12-30T12:00:00");
    EXPECT_EQ(rows[4].machine, 1);
    EXPECT_EQ(rows[4].prize, 1);
}

TEST_F(AchievementsScreenTest, CellsBoardsAndPictures) {
    // The only prize collected, machine 1's first, is cell 3 of the grid. That gives the count of
    // 1 out of 5 and the one cell checked for a hidden lock.
    gm->user.myMachineData[1].collection = {true, false};
    // The lower score is reported first, so 340 standing above 120 later shows that the board
    // sorts by value and not by time of report.
    gm->ReportScore(0, 120);
    gm->ReportScore(0, 340);
    gm->ReportScore(1, 7);
    gm->ShowAchievements();
    AchievementsScreen* s = AchievementsScreen::Instance();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->IsOpen());
    EXPECT_EQ(TextAt(*s, "Panel/Achievements/Count")->text, "Achievements  1 / 5");
    GameObject* grid = s->gameObject().Find("Panel/Achievements/Grid");
    ASSERT_EQ(grid->childCount(), 5);
    EXPECT_TRUE(grid->GetChild(0)->Find("Lock")->activeSelf());
    EXPECT_FALSE(grid->GetChild(3)->Find("Lock")->activeSelf());
    // Each cell shows the book picture of its prize from its machine's table.
    for (int cell = 0; cell < 5; ++cell) {
        // Undoes the flat order of the cells: cell 4 is past machine 0's three prizes, so it is
        // machine 1, prize 4 - 3 = 1.
        const int machine = cell < 3 ? 0 : 1, prize = cell < 3 ? cell : cell - 3;
        const SpritePtr icon = grid->GetChild(cell)->Find("Icon")->GetComponent<Image>()->sprite;
        ASSERT_TRUE(icon) << cell;
        EXPECT_EQ(icon->texture, gm->machines[static_cast<size_t>(machine)].clawMachine->prizes[static_cast<size_t>(prize)].Icon[0])
            << cell;
    }
    ASSERT_TRUE(grid->GetChild(0)->GetComponent<ServiceButton>()->Click());
    // The label counts from 1, so "M1 - 1" is machine 0, prize 0.
    EXPECT_EQ(TextAt(*s, "Panel/Achievements/Detail")->text, "M1 - 1   Locked");

    Graphics& graphics = engine.Module<Graphics>();
    // Only the pictures depend on a window. Where none opens, the checks of texts and pages still
    // run.
    const bool drawn = Platform::Testing::OpenTestWindow(graphics, 360, 640);
    if (drawn) {
        // A frame has to run before the capture, so that the picture holds the page just opened.
        engine.RunFrame(1.0 / 60.0);
        graphics.CaptureScreen()->SavePng(Platform::Testing::RenderOutputDir() / "achievements.png");
    }

    ASSERT_TRUE(s->gameObject().Find("Panel/TabBoards")->GetComponent<ServiceButton>()->Click());
    EXPECT_EQ(s->page(), AchievementsScreen::kPageBoards);
    // The service's time with a space in place of the T.
    EXPECT_EQ(TextAt(*s, "Panel/Boards/Board0/Line0")->text, "1.  340   2026-12-30 12:00:00");
    EXPECT_EQ(TextAt(*s, "Panel/Boards/Board0/Line1")->text, "2.  120   2026-12-30 12:00:00");
    EXPECT_EQ(TextAt(*s, "Panel/Boards/Board1/Line0")->text, "1.  7   2026-12-30 12:00:00");
    // Board 1 has one score; its second line still exists but reads empty.
    EXPECT_EQ(TextAt(*s, "Panel/Boards/Board1/Line1")->text, "");
    if (drawn) {
        engine.RunFrame(1.0 / 60.0);
        graphics.CaptureScreen()->SavePng(Platform::Testing::RenderOutputDir() / "leaderboards.png");
        graphics.Close();
    }
}

}  // namespace
}  // namespace Nabtopia::Game
