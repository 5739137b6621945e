// Entering a machine from the lobby and leaving it again.

#include "controls/ControlManager.h"
#include "core/GameCondition.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "machine/Claw.h"
#include "machine/ClawMachine.h"
#include "missions/MissionHud.h"
#include "missions/MissionMaker.h"
#include "platform/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Canvas.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {

void PlaySound(int n) {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySfx(n);
}

// Locks or frees the player's hold on the machine while the camera moves.
void HoldControls(bool hold) {
    if (ControlManager* cm = ControlManager::Instance()) {
        cm->rotationLocked = hold;
        cm->controllerHidden = hold;
    }
    if (UiManager* ui = UiManager::Instance()) {
        ui->backKeyBlocked = hold;
        ui->inputEnabled = !hold;
        // Only the release touches this flag. Holding leaves it as it was, so the two calls are
        // not exact mirrors.
        if (!hold && ui->controller) ui->controller->blocksRaycasts = true;
    }
}

}  // namespace

// Runs as one sequence with two ends. A machine without missions stops after the mission maker has
// opened; the other path fills or restores the prizes, starts machine control and frees the
// controls as its last step. Managers are null-checked step by step, so a missing one skips its
// part and the rest still runs.
Routine ClawMachine::EnterMachineRoutine() {
    GameManager* gm = GameManager::Instance();
    UiManager* ui = UiManager::Instance();
    ControlManager* cm = ControlManager::Instance();

    if (machineCollider) machineCollider->SetActive(true);
    SetEnabled(true);
    if (ui) {
        ui->SlideMainMenu(0);
        ui->SetMainMenuButtonsState(0);
    }
    HoldControls(true);
    if (ui) ui->inputEnabled = false;
    if (cm) cm->SetControlMode(ControlManager::ControlMode::Off);
    ShowRope(1);
    SwapClawAndDummy(1);
    // TweenYawHome starts the turn and returns its length in seconds, so the wait lasts exactly as
    // long as the turn.
    if (cm && rootT) co_await WaitForSeconds(cm->TweenYawHome(*rootT));

    if (ui) ui->HideLobby(0.3f);
    PlaySound(27);
    if (cm && playCameraPoint) cm->MoveRig(playCameraPoint->position(), cameraDistance);
    const int id = machineInfo.machineId;
    // False for a null game manager or an id outside the saved list: with 3 entries, id 3 takes
    // the mission maker path. Past that branch gm is therefore non-null and id is a valid index,
    // which the loop over currentMission relies on.
    const bool missionsSet = gm && id >= 0 && id < static_cast<int>(gm->user.myMachineData.size()) &&
                             gm->user.myMachineData[static_cast<size_t>(id)].initMission;
    if (!missionsSet) {
        // No missions yet: the mission maker takes over with the machine's controls still
        // held; its screen takes the interface's input.
        co_await WaitForSeconds(0.2f);
        if (gm) gm->gameScreen = 1;
        if (ui && ui->missionMaker) {
            // Its opening brings up this machine's reels and gives input back at its end.
            MissionMaker* maker = ui->missionMaker.get();
            co_await WaitUntilDone(Routines::Start(maker->OpenRoutine(), Phase::Fixed, *maker));
            // Frees just two of the four flags that HoldControls set. rotationLocked and
            // controllerHidden stay true, and the routine ends before EnterMachine is called.
            ui->backKeyBlocked = false;
            ui->inputEnabled = true;
        }
        co_return;
    }
    // A playPitch of 0 keeps the current pitch and also skips both waits, 1.2 seconds in total.
    if (playPitch > 0 && cm) {
        co_await WaitForSeconds(0.7f);
        cm->SetPitch(playPitch, true);
        co_await WaitForSeconds(0.5f);
    }

    // Prizes left from an earlier visit were swapped for dummies on leaving. They are put back
    // first, and only then handed to the physics by clearing isKinematic.
    if (!livePrizes.empty()) {
        RestorePrizesFromDummies();
        for (CurrPrizeInfo& live : livePrizes)
            if (live.prizeR) live.prizeR->isKinematic = false;
    } else {
        // Missions set but no pools (an older save): the fill needs them.
        bool poolsMissing = false;
        // A prize index outside the catalogue is skipped. One empty pool among the missions is
        // enough to have the pools built before the fill.
        for (const MissionInfo& mission : gm->user.myMachineData[static_cast<size_t>(id)].currentMission) {
            const int p = mission.prizeIndex;
            if (p >= 0 && p < static_cast<int>(prizes.size()) && prizes[static_cast<size_t>(p)].prizesPool.empty())
                poolsMissing = true;
        }
        if (poolsMissing) BuildPrizePools(false);
        co_await WaitUntilDone(Routines::Start(SpawnPrizesRoutine(), Phase::Fixed, *this));
    }
    co_await WaitForSeconds(0.6f);

    if (Claw* c = CurrentClaw(); c && !c->skipPoseSync) c->SyncFingerPoses();
    // Holds while the machine is played; PrepareLeave sets the normal frame rate again.
    if (gm) Time::SetTargetFrameRate(gm->physicsRate);
    if (cm) cm->EnterMachine(pitchLimits);
    // The HUD slides in showing, and counting completions from, the set of the machine
    // entered (its slots are reset: the one played before may have left its own done
    // missions in it).
    if (ui && ui->missionHud) ui->missionHud->Show(0);
    co_await WaitForSeconds(0.1f);

    if (ui) {
        ui->SlideMainMenu(1);
        ui->SetMainMenuButtonsState(1);
    }
    co_await WaitForSeconds(0.25f);
    HoldControls(false);
}

// Does its work at once, without waiting, so control stops before the first pause of leaving.
// Unlike HoldControls(true) it leaves inputEnabled alone and also clears machineControlEnabled,
// which HoldControls(false) does not set again.
void ClawMachine::PrepareLeave() {
    GameManager* gm = GameManager::Instance();
    ControlManager* cm = ControlManager::Instance();
    if (gm) Time::SetTargetFrameRate(gm->frameRate);
    if (gm && gm->viewMode == 1 && cm) cm->ToggleCloseView(0);
    if (cm) {
        cm->machineControlEnabled = false;
        cm->rotationLocked = true;
        cm->controllerHidden = true;
    }
    if (UiManager* ui = UiManager::Instance()) ui->backKeyBlocked = true;
}

Routine ClawMachine::LeaveMachineRoutine() {
    GameManager* gm = GameManager::Instance();
    UiManager* ui = UiManager::Instance();
    ControlManager* cm = ControlManager::Instance();

    PrepareLeave();
    if (ui) {
        ui->FadeController(0);
        if (ui->missionHud) ui->missionHud->Hide();
    }
    if (giftBox && giftBox->activeSelf()) HideGiftBox(true);
    if (ui && gm && ui->CheckComboBonusPending()) {
        ui->PlayComboResult();
        co_await WaitForSeconds(0.6f);
        // The count-up takes gm->combo, so the combo may be cleared only after this has finished
        // and the record has been compared.
        co_await WaitUntilDone(Routines::Start(ui->CountUpScoreRoutine(gm->combo), Phase::Frame, *ui));
        // Only a strictly higher combo is reported: with a record of 5, another 5 changes nothing.
        if (gm->user.maxCombo < gm->combo) {
            gm->user.maxCombo = gm->combo;
            gm->ReportScore(1, gm->combo);
        }
        gm->combo = 0;
        co_await WaitForSeconds(1.0f);
        ui->FadeOutCombo();
        co_await WaitForSeconds(0.2f);
    }
    // Leaving ends the combo, shown or not.
    if (gm) gm->combo = 0;

    // The next entry looks at the same list to choose between restoring these prizes and a fresh
    // fill.
    if (!livePrizes.empty()) MakePrizeDummies();
    if (ui && ui->gameCondition) {
        ui->gameCondition->Show(static_cast<int>(ConditionKind::Saving));
        ui->gameCondition->Hide();
    }
    // Started on the game manager and not awaited, so leaving goes on while the save runs. It
    // comes after the combo block so that a new maxCombo is already in the user data.
    if (gm) Routines::Start(gm->SaveUserRoutine(true, 0.5f), Phase::Fixed, *gm, "save");
    co_await WaitForSeconds(0.2f);

    if (cm) co_await WaitForSeconds(cm->TweenCameraHome());

    if (ui && ui->controller) ui->controller->gameObject().SetActive(false);
    if (ui) ui->ShowLobby(0.4f);
    PlaySound(28);
    if (cm) co_await WaitForSeconds(cm->MoveRig(Vector3(0, 1.2f, -4.83f), gm ? gm->lobbyCameraDistance : 0));

    // Undoes the entry steps in reverse, claw first and then rope, once the camera move has had
    // its full time.
    SwapClawAndDummy(0);
    ShowRope(0);
    co_await WaitForSeconds(0.2f);

    if (ui) ui->SetMainMenuButtonsState(1);
    if (cm) cm->SetControlMode(ControlManager::ControlMode::Lobby);
    HoldControls(false);
    if (gm) gm->gameScreen = 0;
    // The machine and its collider go off last, after every wait, mirroring the first steps of
    // entering.
    SetEnabled(false);
    if (machineCollider) machineCollider->SetActive(false);
}

}  // namespace Nabtopia::Game
