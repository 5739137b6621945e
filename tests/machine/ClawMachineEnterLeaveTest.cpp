// Entering and leaving a machine on the real game: missions set, the cabinet filled and
// played, then left with its prizes stored in the save and the lobby laid out again; the
// close view inside each cabinet; refused entries and leaves give the interface back and
// change nothing; the mark of a machine new to the player goes at
// its first visit and does not come back.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "controls/ControlManager.h"
#include "core/GameManager.h"
#include "core/UserCodec.h"
#include "machine/ClawMachine.h"
#include "missions/MissionHud.h"
#include "missions/ShowPrize.h"
#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderScene.h"
#include "support/PlayDriver.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::PlayDriver;

// Stands for a main-popup slide or another machine routine still running.
Routine Busy() { co_await WaitForSeconds(30.0f); }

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

    // Inside the current machine, as the player gets there, with its cabinet filled.
    void EnterWithMissions() {
        SetMissions();
        ASSERT_TRUE(driver.Tap("*/PlayButtonRoot/Unlock/Button_Play"));
        ASSERT_TRUE(driver.RunUntil([&] { return gm->gameScreen == 2 && driver.Idle(); }, 20.0)) << driver.Idle().reason;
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

TEST_F(ClawMachineEnterLeaveTest, TheLobbyComesBackWhereItWasLaidOut) {
    // The logo rests below the top edge and the play button above the bottom one, not at
    // the centre; leaving a machine puts both back where they were.
    RectTransform* logo = ui->machineLogoRoot.get();
    RectTransform* play = ui->playButtonRoot ? ui->playButtonRoot->rectTransform() : nullptr;
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(play, nullptr);
    const Vector2 logoHome = logo->anchoredPosition, playHome = play->anchoredPosition;
    ASSERT_GT(std::abs(logo->localPosition().y), 1.0f);
    ASSERT_GT(std::abs(play->localPosition().y), 1.0f);
    SetMissions();
    EnterAndSettle();
    EXPECT_GT(std::abs(logo->anchoredPosition.y - logoHome.y), 100.0f) << "the logo stayed on screen";
    LeaveAndSettle();
    EXPECT_NEAR(logo->anchoredPosition.x, logoHome.x, 0.5f);
    EXPECT_NEAR(logo->anchoredPosition.y, logoHome.y, 0.5f);
    EXPECT_NEAR(play->anchoredPosition.x, playHome.x, 0.5f);
    EXPECT_NEAR(play->anchoredPosition.y, playHome.y, 0.5f);
    EXPECT_TRUE(ui->lobbyRoot->activeSelf());
}

// The close view's button hands the screen from the main camera to the claw's own camera
// and back: exactly one camera draws the screen at every step (none would leave the last
// picture frozen or the screen black). The preview camera draws into a picture.
std::vector<std::string> ScreenCameras(Engine* engine) {
    std::vector<std::string> names;
    if (RenderScene* scene = RenderScene::Of(engine))
        for (Camera* c : scene->cameras())
            if (!c->targetTexture && c->enabled() && c->gameObject().activeInHierarchy())
                names.push_back(c->gameObject().name());
    return names;
}

TEST_F(ClawMachineEnterLeaveTest, EachCabinetsCloseViewHandsTheScreenToTheClawCameraAndBack) {
    ControlManager* cm = ControlManager::Instance();
    ASSERT_NE(cm, nullptr);
    // Its guide comes up at the first close view; it is not what is tested here.
    gm->user.control02Tutorial = true;
    for (int machine = 0; machine < static_cast<int>(gm->machines.size()); ++machine) {
        SCOPED_TRACE("machine " + std::to_string(machine));
        if (machine > 0) {
            ui->inputEnabled = false;
            gm->SwitchMachine(false);
            driver.Run(1.0);
        }
        ASSERT_EQ(gm->user.currMachineId, machine);
        SetMissions();
        EnterAndSettle();
        ASSERT_EQ(ScreenCameras(driver.engine()), std::vector<std::string>{"Main Camera"});
        for (int round = 0; round < 2; ++round) {
            cm->ToggleCloseView(1);
            driver.Run(0.2);
            EXPECT_EQ(gm->viewMode, 1);
            EXPECT_EQ(ScreenCameras(driver.engine()), std::vector<std::string>{"ClawCam"});
            cm->ToggleCloseView(1);
            driver.Run(0.2);
            EXPECT_EQ(gm->viewMode, 0);
            EXPECT_EQ(ScreenCameras(driver.engine()), std::vector<std::string>{"Main Camera"});
        }
        LeaveAndSettle();
    }
}

// Inside a machine, the controls, the mission slots and the score stand apart: none
// covers another, so each shows and takes its taps.
TEST_F(ClawMachineEnterLeaveTest, ThePlayScreensControlsHudAndScoreStandApart) {
    SetMissions();
    EnterAndSettle();
    driver.Run(1.0);
    const char* const paths[] = {
        "UiCamera/Canvas/Canvas_Play/ControllerRoot/Button_Leave",
        "UiCamera/Canvas/Canvas_Play/ControllerRoot/Button_CloseView",
        "UiCamera/Canvas/Canvas_Play/ControllerRoot/Button_Refill",
        "UiCamera/Canvas/Canvas_Play/ControllerRoot/Button_Grab",
        "UiCamera/Canvas/Canvas_Play/ControllerRoot/Joystick",
        "UiCamera/Canvas/Canvas_Hud/MissionHudRoot/Slot0",
        "UiCamera/Canvas/Canvas_Hud/MissionHudRoot/Slot1",
        "UiCamera/Canvas/Canvas_Hud/MissionHudRoot/Slot2",
        "UiCamera/Canvas/Canvas_Hud/ScoreRoot/Image_ScoreBar",
    };
    struct Box {
        std::string path;
        float x0, y0, x1, y1;
    };
    std::vector<Box> boxes;
    for (const char* path : paths) {
        Testing::PathLookup found = driver.Find(path);
        ASSERT_TRUE(found.object && found.object->activeInHierarchy()) << path;
        RectTransform* rect = found.object->rectTransform();
        ASSERT_NE(rect, nullptr) << path;
        Vector3 c[4];
        rect->GetWorldCorners(c);
        boxes.push_back({path, c[0].x, c[0].y, c[2].x, c[2].y});
    }
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box &a = boxes[i], &b = boxes[j];
            const bool apart = a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
            EXPECT_TRUE(apart) << a.path << " and " << b.path << " overlap";
        }
    LeaveAndSettle();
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
        // It has slid into its place at the left edge, clear of the cabinet's middle.
        ASSERT_TRUE(hud->root);
        EXPECT_EQ(hud->root->anchoredPosition, Vector2(0, 0));
        LeaveAndSettle();
        EXPECT_FALSE(hud->gameObject().activeSelf());
    }
    // Where it waits while hidden is off the screen: each slot lies left of the edge.
    MissionHud* hud = MissionHud::Instance();
    hud->gameObject().SetActive(true);
    hud->Show(100.0f);
    driver.Run(0.1);
    // The root spans the canvas, so its left edge is the screen's.
    const float screenLeft = -hud->root->rect().width * 0.5f;
    for (const auto& slot : hud->slots) {
        ASSERT_TRUE(slot.RootRectT);
        const float right = hud->root->localPosition().x + slot.RootRectT->localPosition().x + slot.RootRectT->rect().xMax();
        EXPECT_LT(right, screenLeft + 0.5f);
    }
    hud->Hide();
    driver.Run(0.5);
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

TEST_F(ClawMachineEnterLeaveTest, AnEntryRefusedWhileAnotherRoutineRunsChangesNothing) {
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

TEST_F(ClawMachineEnterLeaveTest, LeavingIsRefusedWhileSomethingWouldBeLost) {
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

TEST_F(ClawMachineEnterLeaveTest, TheNewMachineMarkGoesAtItsFirstVisitAndStaysGone) {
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
