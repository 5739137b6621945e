// Choosing a machine in the lobby, playing it and refilling its cabinet.

#include <algorithm>

#include "controls/ControlManager.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "machine/ClawMachine.h"
#include "missions/MissionHud.h"
#include "platform/Log.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Graphic.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {
// Sideways offset used twice per switch: the old machine's target x and, with the sign flipped,
// the new machine's starting x.
constexpr float kSlideDistance = 5.0f;
constexpr float kSlideSeconds = 0.5f;

void GiveInputBack() {
    if (UiManager* ui = UiManager::Instance()) ui->inputEnabled = true;
}

// An icon list too short for n leaves the image with the sprite it already has.
void SetMachineSprite(Image* image, const ClawMachineInfo& info, size_t n, bool nativeSize) {
    if (!image || n >= info.Icon.size()) return;
    image->sprite = info.Icon[n];
    if (nativeSize) image->SetNativeSize();
}
}  // namespace

namespace {
// The mission panel, also while it has not been shown yet.
MissionHud* Hud() {
    // The instance is tried first; the reference held by the UiManager is the fallback, and null
    // comes back if neither exists.
    if (MissionHud* hud = MissionHud::Instance()) return hud;
    UiManager* ui = UiManager::Instance();
    return ui ? ui->missionHud.get() : nullptr;
}
}  // namespace

// machineRoutine holds the enter and leave routines, so a second one cannot be started while
// either runs.
bool GameManager::MachineBusy() const {
    if (machineRoutine.IsRunning()) return true;
    UiManager* ui = UiManager::Instance();
    return ui && ui->popupRoutine.IsRunning();
}

void GameManager::SwitchMachine(bool toLeft) {
    Routines::Start(SwitchMachineRoutine(toLeft ? -1 : 1), Phase::Fixed, *this, "switch machine");
}

Routine GameManager::SwitchMachineRoutine(int step) {
    UiManager* ui = UiManager::Instance();
    if (ui) {
        ui->SetMainMenuButtonsState(0);
        ui->HideMachineArrows();
    }
    const int count = static_cast<int>(machines.size());
    // Stepping past an end stays put: at index 0, step -1 clamps back to 0. If that machine is
    // already shown, the slide is skipped, but the code after it still brings back the buttons and
    // input.
    if (count > 0) user.currMachineId = std::clamp(user.currMachineId + step, 0, count - 1);
    const int next = user.currMachineId;
    if (count > 0 && next != shownMachineId) {
        ClawMachineInfo& info = machines[static_cast<size_t>(next)];
        if (skyManager && info.sky) skyManager->BlendTo(info.sky.get());
        if (ui) {
            ui->SelectMachineIndex(next);
            ui->HideMachineLogo();
            ui->SetPlayButtonHidden(true);
            SetMachineSprite(ui->prizesMenuIcon.get(), info, 4, true);
        }
        if (SoundManager* sound = SoundManager::Instance()) sound->FadeBgmTo(info.bgm);
        // Taken before currentMachine is replaced below, since the old cabinet must still be moved
        // and later hidden.
        ClawMachine* old = currentMachine.get();
        // The old machine leaves on the side the new one does not come from.
        const float out = step < 0 ? kSlideDistance : -kSlideDistance;
        if (old && old->rootT)
            Tweens::MoveX(*old->rootT, out, kSlideSeconds).SetEase(Ease::InOutQuart);
        shownMachineId = next;
        currentMachine = info.clawMachine;
        if (ControlManager* cm = ControlManager::Instance()) cm->ResetLobbyRotation();
        if (ClawMachine* m = currentMachine.get()) {
            m->gameObject().SetActive(true);
            if (m->rootT) {
                m->rootT->SetLocalRotation(Quaternion::Euler(0, 0, 0));
                m->rootT->SetPosition(Vector3(-out, 0, 0));
                Tweens::MoveX(*m->rootT, 0.0f, kSlideSeconds).SetEase(Ease::InOutQuart);
            }
        }
        // At 0.45 s of the 0.5 s slide the easing has covered about 4.996 of the 5 units, so
        // hiding the old machine causes no visible jump.
        co_await WaitForSeconds(0.45f);
        // currentMachine is read again after the wait: if it has become the old machine once more,
        // that cabinet has to stay active.
        if (old && old != currentMachine.get()) old->gameObject().SetActive(false);
        if (ui) ui->RefreshMachineLogo();
    }
    // Outside the slide block, so the badge also clears when the new machine was already the one
    // on show.
    if (newMachine && next == newMachineIndex) {
        newMachine = false;
        if (ui) ui->SetMachineNewBadge(false);
    }
    if (ui) {
        // With no machines, next keeps the saved index unclamped, so the range is tested before
        // indexing.
        if (next >= 0 && next < count) SetMachineSprite(ui->playButtonImage.get(), machines[static_cast<size_t>(next)], 5, false);
        ui->SetPlayButtonHidden(false);
        ui->SetMainMenuButtonsState(1);
        ui->RefreshNewBadges(2);
    }
    // Input returns about 0.8 s after a switch with a slide (0.45 + 0.35), or 0.35 s after one
    // without.
    co_await WaitForSeconds(0.35f);
    GiveInputBack();
}

void GameManager::EnterMachinePlay(int mode) {
    // A refused entry hands the interface back: the button press took it.
    if (MachineBusy() || !currentMachine) {
        GiveInputBack();
        return;
    }
    if (mode != 0) {
        Log::Warning("entering a machine in unknown mode ", mode, " refused");
        GiveInputBack();
        return;
    }
    // LeaveMachinePlay() accepts only this pair of values, and SaveAndQuit() stores the prize
    // states only while gameScreen is 2.
    gameScreen = 2;
    playState = 1;
    machineRoutine = Routines::Start(currentMachine->EnterMachineRoutine(), Phase::Fixed, *currentMachine, "enter machine");
}

void GameManager::LeaveMachinePlay() {
    ClawMachine* m = currentMachine.get();
    MissionHud* hud = Hud();
    // Leaving while a result is counted or the completion screen is due would lose it.
    const bool resultPending = (hud && hud->IsProcessing()) || missionsCompleted || (m && m->IsGrabbing());
    if (MachineBusy() || playState != 1 || !m || resultPending || gameScreen != 2) {
        GiveInputBack();
        return;
    }
    // Input is not handed back on this path; only the refusal above does so.
    machineRoutine = Routines::Start(m->LeaveMachineRoutine(), Phase::Fixed, *m, "leave machine");
}

void GameManager::RespawnCurrentMachine() {
    const int id = user.currMachineId;
    // Looked up by the saved index instead of currentMachine; an index out of range gives null,
    // which counts as busy below.
    ClawMachine* m = id >= 0 && id < static_cast<int>(machines.size()) ? machines[static_cast<size_t>(id)].clawMachine.get() : nullptr;
    MissionHud* hud = Hud();
    ControlManager* cm = ControlManager::Instance();
    // Emptying the cabinet under a running grab or result would lose its prize; the
    // price is checked again as the balance may have changed since the question.
    const bool busy = !m || m->IsGrabbing() || (cm && cm->grabInProgress) || (hud && hud->IsProcessing());
    // A balance exactly equal to the price is enough. Nothing is deducted here.
    if (busy || user.coin < gameStatus.respawnCoin) {
        GiveInputBack();
        return;
    }
    Routines::Start(m->RespawnPrizesRoutine(), Phase::Fixed, *m, "respawn prizes");
}

}  // namespace Nabtopia::Game
