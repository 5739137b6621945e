// A note remembers what a player keeps between plays and outlives a restart; a later
// check names each kept value that changed.

#include <functional>

#include "PlayFixture.h"
#include "core/GameManager.h"
#include "machine/ClawMachine.h"
#include "ui/SubPopupMaker.h"

namespace Nabtopia::Game::Testing {
namespace {

// The real game: its cabinets and its save.
class PlayDriverNoteTest : public PlayDriverTestBase {
protected:
    PlayDriverNoteTest() : PlayDriverTestBase(PlayDriverOptions{}) {}

    GameManager& Started() {
        StartGame();
        return StartUpOver();
    }
    // The start-up over (its welcome put away), so that the cabinets are built and the
    // save is loaded.
    GameManager& StartUpOver() {
        GameManager* gm = GameManager::Instance();
        EXPECT_TRUE(driver.RunUntil(
            [&] {
                if (SubPopupMaker* welcome = SubPopupMaker::Instance(); welcome && welcome->IsOpen()) welcome->Close();
                return !gm->starting;
            },
            60.0));
        return *gm;
    }
};

TEST_F(PlayDriverNoteTest, EachKeptValueThatChangedIsNamed) {
    EXPECT_EQ(driver.Note().reason, "the game is not running (start it first)");
    GameManager& gm = Started();
    EXPECT_EQ(driver.AsNoted().reason, "nothing was noted");
    ClawMachine* cabinet = gm.machines.at(1).clawMachine.get();
    ASSERT_NE(cabinet, nullptr);

    struct Case {
        std::function<void()> change;
        std::string reason;
    };
    const Case cases[] = {
        {[&] { gm.user.coin += 5; }, "coins 125 (noted 120)"},
        {[&] { gm.user.totalGetPrize = 3; }, "prizes won 3 (noted 2)"},
        {[&] { gm.user.currMachineId = 0; }, "machine 0 (noted 1), prizes in the cabinet 0 (noted 1)"},
        {[&] { cabinet->livePrizes.clear(); }, "prizes in the cabinet 0 (noted 1)"},
        {[&] {
             gm.user.coin = 0;
             cabinet->livePrizes.emplace_back();
         },
         "coins 0 (noted 120), prizes in the cabinet 2 (noted 1)"},
    };
    for (const Case& c : cases) {
        gm.user.coin = 120;
        gm.user.totalGetPrize = 2;
        gm.user.currMachineId = 1;
        cabinet->livePrizes.assign(1, CurrPrizeInfo{});
        ASSERT_TRUE(driver.Note());
        EXPECT_TRUE(driver.AsNoted()) << driver.AsNoted().reason;
        c.change();
        EXPECT_EQ(driver.AsNoted().reason, c.reason);
    }
    cabinet->livePrizes.clear();
}

TEST_F(PlayDriverNoteTest, TheNoteOutlivesARestart) {
    GameManager& gm = Started();
    const int configured = gm.user.coin;
    ASSERT_TRUE(driver.Note());
    ASSERT_TRUE(driver.Restart());
    StartUpOver();
    EXPECT_TRUE(driver.AsNoted()) << driver.AsNoted().reason;
    // Coins changed and never saved are gone after a restart, and the note says so.
    GameManager::Instance()->user.coin = configured + 40;
    ASSERT_TRUE(driver.Note());
    ASSERT_TRUE(driver.Restart());
    StartUpOver();
    EXPECT_EQ(driver.AsNoted().reason,
              "coins " + std::to_string(configured) + " (noted " + std::to_string(configured + 40) + ")");
    driver.Stop();
    EXPECT_EQ(driver.AsNoted().reason, "the game is not running");
}

}  // namespace
}  // namespace Nabtopia::Game::Testing
