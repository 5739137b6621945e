// Back into a machine after the mission maker applied a new set: the pools of the new
// prizes, a fresh fill, the first play's control guide, the HUD and the controls.

#include "controls/ControlManager.h"
#include "core/GameManager.h"
#include "machine/Claw.h"
#include "machine/ClawMachine.h"
#include "missions/MissionHud.h"
#include "platform/Time.h"
#include "platform/ui/Canvas.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

Routine ClawMachine::ResetMachineRoutine() {
    GameManager* gm = GameManager::Instance();
    UiManager* ui = UiManager::Instance();
    ControlManager* cm = ControlManager::Instance();

    if (cm) cm->rotationLocked = true;
    // Inside the machine before the rebuild, so the old set's pools are released.
    if (gm) {
        gm->gameScreen = 2;
        gm->playState = 1;
    }
    gameObject().SetActive(true);
    BuildPrizePools(true);
    if (cm) {
        cm->ResetCameraRotation();
        if (playPitch > 0) cm->SetPitch(playPitch, false);
    }
    if (ui) ui->SetCoinHighlight(1);
    co_await WaitForSeconds(0.5f);

    if (ui) ui->PlayTransition(2);
    co_await WaitForSeconds(0.6f);

    if (gm) Time::SetTargetFrameRate(gm->physicsRate);
    if (livePrizes.empty()) co_await WaitUntilDone(Routines::Start(SpawnPrizesRoutine(), Phase::Fixed, *this));
    co_await WaitForSeconds(0.6f);
    // The new set is kept with its cabinet: a closed window does not lose the spin.
    if (gm) gm->SaveUser(true);

    if (Claw* c = CurrentClaw(); c && !c->skipPoseSync) c->SyncFingerPoses();
    if (cm) cm->EnterMachine(pitchLimits);
    if (gm && ui && !gm->user.tutorial) {
        ui->ShowControl01Tutorial(true);
        while (ui->control01Guide) co_await WaitForSeconds(0.1f);
        co_await WaitForSeconds(0.3f);
    }

    if (ui) {
        if (gm && gm->comboBonusPending) ui->SlideCombo(true);
        ui->SlideMainMenu(1);
        ui->SetMainMenuButtonsState(1);
        // The end of the last set faded the controls out.
        ui->SetControllerVisible(1);
        if (ui->missionHud) ui->missionHud->Show(0);
    }
    co_await WaitForSeconds(0.25f);

    if (cm) {
        cm->rotationLocked = false;
        cm->controllerHidden = false;
    }
    if (ui) {
        ui->backKeyBlocked = false;
        ui->inputEnabled = true;
        if (ui->controller) ui->controller->blocksRaycasts = true;
    }
}

}  // namespace Nabtopia::Game
