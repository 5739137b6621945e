// Entering and leaving a machine on the real game: missions set, the cabinet filled and
// played, then left with its prizes stored in the save; refused entries and leaves give
// the interface back.

#include <gtest/gtest.h>

#include <array>

#include "core/GameManager.h"
#include "core/UserCodec.h"
#include "machine/ClawMachine.h"
#include "missions/MissionHud.h"
#include "platform/Log.h"
#include "support/PlayDriver.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::PlayDriver;

class ClawMachineEnterLeaveTest : public ::testing::Test {
protected:
    ClawMachineEnterLeaveTest() { Log::SetQuiet(true); }
    ~ClawMachineEnterLeaveTest() override { Log::SetQuiet(false); }

    void SetUp() override {
        ASSERT_TRUE(driver.Start());
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        ASSERT_TRUE(driver.RunUntil(
            [&] {
                if (SubPopupMaker* welcome = SubPopupMaker::Instance(); welcome && welcome->IsOpen()) welcome->Close();
                return !gm->starting;
            },
            60.0));
        ui = UiManager::Instance();
        ASSERT_NE(ui, nullptr);
    }

    // Missions on the current machine, as the mission maker leaves them, with the counts
    // a set played so far has.
    void SetMissions(std::array<int, 3> counts = {}) {
        SaveMachineData& data = gm->user.myMachineData[static_cast<size_t>(gm->user.currMachineId)];
        data.initMission = true;
        data.currentMission.clear();
        for (int p : {0, 1, 2}) {
            MissionInfo m;
            m.prizeIndex = p;
            m.countMax = 3;
            m.count = counts[static_cast<size_t>(p)];
            m.complete = m.count >= m.countMax;
            data.currentMission.push_back(m);
        }
    }
    void EnterAndSettle() {
        ui->inputEnabled = false;
        gm->EnterMachinePlay(0);
        ASSERT_TRUE(driver.RunUntil([&] { return !gm->machineRoutine.IsRunning(); }, 20.0));
    }
    void LeaveAndSettle() {
        ui->inputEnabled = false;
        gm->LeaveMachinePlay();
        ASSERT_TRUE(driver.RunUntil([&] { return !gm->machineRoutine.IsRunning() && gm->gameScreen == 0; }, 20.0));
        driver.Run(1.0);
    }

    PlayDriver driver;
    GameManager* gm = nullptr;
    UiManager* ui = nullptr;
};

TEST_F(ClawMachineEnterLeaveTest, EnterFillsTheCabinetAndLeaveStoresItsPrizes) {
    SetMissions();
    ClawMachine* machine = gm->currentMachine.get();
    ASSERT_NE(machine, nullptr);
    ASSERT_TRUE(machine->livePrizes.empty());
    ui->inputEnabled = false;
    gm->EnterMachinePlay(0);
    EXPECT_EQ(gm->gameScreen, 2);
    EXPECT_EQ(gm->playState, 1);
    ASSERT_TRUE(driver.RunUntil([&] { return !gm->machineRoutine.IsRunning(); }, 20.0));
    EXPECT_FALSE(machine->livePrizes.empty());
    EXPECT_TRUE(machine->enabled());
    EXPECT_TRUE(ui->inputEnabled);
    EXPECT_FALSE(ui->backKeyBlocked);
    EXPECT_TRUE(driver.Idle()) << driver.Idle().reason;

    // A combo on screen is counted and kept as the best on the way out.
    const size_t prizes = machine->livePrizes.size();
    gm->combo = 4;
    gm->comboBonusPending = true;
    ui->inputEnabled = false;
    gm->LeaveMachinePlay();
    const RoutineHandle leaving = gm->machineRoutine;
    // An entry while leaving is refused: the leave goes on, not a second routine.
    gm->EnterMachinePlay(0);
    EXPECT_EQ(gm->machineRoutine, leaving);
    ASSERT_TRUE(driver.RunUntil([&] { return !gm->machineRoutine.IsRunning(); }, 20.0));
    driver.Run(1.0);
    EXPECT_EQ(gm->gameScreen, 0);
    EXPECT_EQ(gm->combo, 0);
    EXPECT_GE(gm->user.maxCombo, 4);
    EXPECT_FALSE(machine->enabled());
    EXPECT_TRUE(driver.Idle()) << driver.Idle().reason;

    // The cabinet went into the save.
    auto bytes = GameManager::ReadAllBytes(gm->GetSavePath("player.dat"));
    ASSERT_TRUE(bytes);
    auto decoded = DecodeUser(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded.value().myMachineData[static_cast<size_t>(gm->user.currMachineId)].currentPrize.size(), prizes);
}

TEST_F(ClawMachineEnterLeaveTest, TheMissionHudFollowsTheMachineEntered) {
    // Two missions done in the first machine, none in the second: each entry shows and
    // counts the set of the machine entered, not the one played before.
    struct Visit {
        bool switchRight;
        std::array<int, 3> counts;
        int completed;
    };
    for (Visit v : {Visit{false, {3, 3, 1}, 2}, Visit{true, {0, 1, 0}, 0}, Visit{false, {3, 0, 3}, 2}}) {
        if (v.switchRight) {
            ui->inputEnabled = false;
            gm->SwitchMachine(false);
            driver.Run(1.0);
        }
        SCOPED_TRACE("machine " + std::to_string(gm->user.currMachineId));
        SetMissions(v.counts);
        EnterAndSettle();
        MissionHud* hud = MissionHud::Instance();
        ASSERT_NE(hud, nullptr);
        EXPECT_TRUE(hud->gameObject().activeSelf());
        EXPECT_EQ(hud->completedInSet, v.completed);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(hud->celebrated[i], v.counts[i] >= 3) << "slot " << i;
        LeaveAndSettle();
    }
}

TEST_F(ClawMachineEnterLeaveTest, RefusalsGiveTheInterfaceBack) {
    // Leaving from the lobby, an unknown entry mode, a refill without the coins.
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"leave in the lobby", [&] { gm->LeaveMachinePlay(); }},
        {"unknown mode", [&] { gm->EnterMachinePlay(3); }},
        {"refill without coins",
         [&] {
             gm->user.coin = gm->gameStatus.respawnCoin - 1;
             gm->RespawnCurrentMachine();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui->inputEnabled = false;
        c.act();
        EXPECT_TRUE(ui->inputEnabled);
        EXPECT_EQ(gm->gameScreen, 0);
        EXPECT_FALSE(gm->machineRoutine.IsRunning());
    }
}

TEST_F(ClawMachineEnterLeaveTest, SwitchingStopsAtTheEndsAndTheShownMachineFollows) {
    struct Step {
        bool toLeft;
        int expected;
    };
    const int last = static_cast<int>(gm->machines.size()) - 1;
    for (Step s : {Step{true, 0}, Step{false, 1}, Step{false, 2}, Step{false, last}, Step{true, last - 1}}) {
        SCOPED_TRACE(s.expected);
        ui->inputEnabled = false;
        gm->SwitchMachine(s.toLeft);
        driver.Run(1.0);
        EXPECT_EQ(gm->user.currMachineId, s.expected);
        EXPECT_EQ(gm->shownMachineId, s.expected);
        EXPECT_EQ(gm->currentMachine.get(), gm->machines[static_cast<size_t>(s.expected)].clawMachine.get());
        for (int i = 0; i <= last; ++i)
            EXPECT_EQ(gm->machines[static_cast<size_t>(i)].clawMachine->gameObject().activeSelf(), i == s.expected) << i;
        EXPECT_TRUE(ui->inputEnabled);
    }
}

}  // namespace
}  // namespace Nabtopia::Game
