// The close view on the shipped cabinets: its button hands the screen from the main
// camera to the claw's own camera and back, so that exactly one camera draws the screen
// at every step (none would leave the last picture frozen or the screen black).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/ControlManager.h"
#include "core/GameManager.h"
#include "machine/ClawMachine.h"
#include "platform/GameObject.h"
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

// The cameras that draw the screen itself (the preview camera draws into a picture).
std::vector<std::string> ScreenCameras(Engine* engine) {
    std::vector<std::string> names;
    if (RenderScene* scene = RenderScene::Of(engine))
        for (Camera* c : scene->cameras())
            if (!c->targetTexture && c->enabled() && c->gameObject().activeInHierarchy())
                names.push_back(c->gameObject().name());
    return names;
}

TEST(ClawMachineCloseViewTest, EachCabinetHandsTheScreenToTheClawCameraAndBack) {
    Log::SetQuiet(true);
    PlayDriver driver;
    ASSERT_TRUE(driver.Start());
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(driver.RunUntil(
        [&] {
            if (SubPopupMaker* welcome = SubPopupMaker::Instance(); welcome && welcome->IsOpen()) welcome->Close();
            return !gm->starting;
        },
        60.0));
    ControlManager* cm = ControlManager::Instance();
    UiManager* ui = UiManager::Instance();
    ASSERT_NE(cm, nullptr);
    ASSERT_NE(ui, nullptr);
    // Its guide would come up at the first close view; it is not what is tested here.
    gm->user.control02Tutorial = true;

    for (int machine = 0; machine < static_cast<int>(gm->machines.size()); ++machine) {
        SCOPED_TRACE("machine " + std::to_string(machine));
        if (machine > 0) {
            ui->inputEnabled = false;
            gm->SwitchMachine(false);
            driver.Run(1.0);
        }
        ASSERT_EQ(gm->user.currMachineId, machine);
        SaveMachineData& data = gm->user.myMachineData[static_cast<size_t>(machine)];
        data.initMission = true;
        data.currentMission.assign(3, MissionInfo{});
        for (int p : {0, 1, 2}) {
            data.currentMission[static_cast<size_t>(p)].prizeIndex = p;
            data.currentMission[static_cast<size_t>(p)].countMax = 3;
        }
        ui->inputEnabled = false;
        gm->EnterMachinePlay(0);
        ASSERT_TRUE(driver.RunUntil([&] { return !gm->machineRoutine.IsRunning(); }, 20.0));
        ClawMachine* cabinet = GameManager::CurrentMachine();
        ASSERT_NE(cabinet, nullptr);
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
        ui->inputEnabled = false;
        gm->LeaveMachinePlay();
        ASSERT_TRUE(driver.RunUntil([&] { return !gm->machineRoutine.IsRunning() && gm->gameScreen == 0; }, 20.0));
    }
    Log::SetQuiet(false);
}

}  // namespace
}  // namespace Nabtopia::Game
