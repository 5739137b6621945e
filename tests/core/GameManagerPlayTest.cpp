// Choosing and playing a machine on the real game: an entry or a leave refused for
// whatever reason changes nothing and gives the interface back; the mark of a machine
// new to the player goes at its first visit and does not come back.

#include <gtest/gtest.h>

#include <functional>

#include "core/GameManager.h"
#include "machine/ClawMachine.h"
#include "missions/MissionHud.h"
#include "missions/ShowPrize.h"
#include "platform/Log.h"
#include "support/PlayDriver.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::PlayDriver;

// Stands for a main-popup slide or another machine routine still running.
Routine Busy() { co_await WaitForSeconds(30.0f); }

class GameManagerPlayTest : public ::testing::Test {
protected:
    GameManagerPlayTest() { Log::SetQuiet(true); }
    ~GameManagerPlayTest() override { Log::SetQuiet(false); }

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

    // Inside the current machine with its missions set and its cabinet filled.
    void EnterWithMissions() {
        SaveMachineData& data = gm->user.myMachineData[static_cast<size_t>(gm->user.currMachineId)];
        data.initMission = true;
        data.currentMission = {{3, 0, 3, false}, {12, 0, 3, false}, {13, 0, 3, false}};
        ASSERT_TRUE(driver.Tap("*/PlayButtonRoot/Unlock/Button_Play"));
        ASSERT_TRUE(driver.RunUntil([&] { return gm->gameScreen == 2 && driver.Idle(); }, 20.0)) << driver.Idle().reason;
    }

    PlayDriver driver;
    GameManager* gm = nullptr;
    UiManager* ui = nullptr;
};

TEST_F(GameManagerPlayTest, AnEntryRefusedWhileAnotherRoutineRunsChangesNothing) {
    struct Case {
        const char* name;
        std::function<void()> busy;
    };
    const Case cases[] = {
        {"the main popup's routine", [&] { ui->popupRoutine = Routines::Start(Busy(), Phase::Fixed, *ui); }},
        {"a machine routine", [&] { gm->machineRoutine = Routines::Start(Busy(), Phase::Fixed, *gm); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.busy();
        const RoutineHandle before = gm->machineRoutine;
        ui->inputEnabled = false;
        gm->EnterMachinePlay(0);
        EXPECT_TRUE(ui->inputEnabled);
        EXPECT_EQ(gm->gameScreen, 0);
        EXPECT_EQ(gm->playState, 0);
        EXPECT_EQ(gm->machineRoutine, before);
        ui->popupRoutine.Kill();
        gm->machineRoutine.Kill();
    }
}

TEST_F(GameManagerPlayTest, LeavingIsRefusedWhileSomethingWouldBeLost) {
    EnterWithMissions();
    ClawMachine* machine = gm->currentMachine.get();
    ASSERT_NE(machine, nullptr);
    MissionHud* hud = ui->missionHud.get();
    ASSERT_NE(hud, nullptr);
    struct Case {
        const char* name;
        std::function<void()> start;  // makes the reason to stay
        std::function<void()> end;    // and takes it away again
    };
    const Case cases[] = {
        {"the main popup's routine", [&] { ui->popupRoutine = Routines::Start(Busy(), Phase::Fixed, *ui); },
         [&] { ui->popupRoutine.Kill(); }},
        {"the completion screen due", [&] { gm->missionsCompleted = true; }, [&] { gm->missionsCompleted = false; }},
        {"a grab running",
         [&] {
             ASSERT_TRUE(driver.Tap("UiCamera/Canvas/Canvas_Play/ControllerRoot/Button_Grab"));
             ASSERT_TRUE(driver.RunUntil([&] { return machine->IsGrabbing(); }, 2.0));
         },
         [&] { ASSERT_TRUE(driver.RunUntil([&] { return driver.Idle().ok; }, 60.0)) << driver.Idle().reason; }},
        {"a prize being counted",
         [&] {
             ASSERT_FALSE(machine->livePrizes.empty());
             hud->OnPrizeInBasket(machine->livePrizes.front().prizeT->gameObject());
             ASSERT_TRUE(hud->IsProcessing());
         },
         [&] {
             ASSERT_TRUE(driver.RunUntil(
                 [&] {
                     // The first prize of its kind shows in the viewer until closed.
                     if (ui->showPrize && ui->showPrize->IsShowing()) ui->showPrize->Close();
                     return driver.Idle().ok;
                 },
                 60.0))
                 << driver.Idle().reason;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.start();
        const RoutineHandle before = gm->machineRoutine;
        ui->inputEnabled = false;
        gm->LeaveMachinePlay();
        EXPECT_TRUE(ui->inputEnabled);
        EXPECT_EQ(gm->gameScreen, 2);
        EXPECT_EQ(gm->machineRoutine, before);
        c.end();
        EXPECT_EQ(gm->gameScreen, 2);
    }
    // With nothing in the way the player leaves.
    gm->LeaveMachinePlay();
    ASSERT_TRUE(driver.RunUntil([&] { return gm->gameScreen == 0 && driver.Idle(); }, 20.0)) << driver.Idle().reason;
}

TEST_F(GameManagerPlayTest, TheNewMachineMarkGoesAtItsFirstVisitAndStaysGone) {
    gm->newMachine = true;
    gm->newMachineIndex = 1;
    ui->SetMachineNewBadge(true);
    struct Step {
        bool toLeft;
        int machine;
        bool marked;
    };
    // Machine 0 is not the new one; the mark goes on reaching 1, and coming back to 1
    // from either side does not bring it back.
    for (Step s : {Step{true, 0, true}, Step{false, 1, false}, Step{false, 2, false}, Step{true, 1, false},
                   Step{true, 0, false}, Step{false, 1, false}}) {
        SCOPED_TRACE(s.machine);
        gm->SwitchMachine(s.toLeft);
        driver.Run(1.0);
        EXPECT_EQ(gm->user.currMachineId, s.machine);
        EXPECT_EQ(gm->newMachine, s.marked);
        EXPECT_EQ(ui->machineNewBadge, s.marked);
    }
}

}  // namespace
}  // namespace Nabtopia::Game
