/*
 * Runs interface buttons from press to action, with UiManager's inputEnabled as the shared lock. A
 * press gives sound and pulse; Click then takes the lock and Dispatch picks the action by group
 * and kind. The outcome tells who unlocks: Click itself on Released, the started routine, dialog
 * or screen on Pending. Hold buttons skip this path, taking the lock on press and giving it back
 * through EndHold on release, disable or pause.
 */
#include "controls/NabTopiaButton.h"

#include "controls/ControlManager.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "machine/ClawMachine.h"
#include "missions/CompleteMission.h"
#include "missions/Customize.h"
#include "missions/MissionMaker.h"
#include "missions/Prizes.h"
#include "missions/ShowPrize.h"
#include "platform/Time.h"
#include "platform/anim/Routine.h"
#include "platform/anim/Tween.h"
#include "ui/Guide.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {

constexpr int kHoldLoopSound = 33;
constexpr float kFastTimeScale = 3.0f;

// Sub-popups the buttons open.
namespace Popup {
constexpr int Quit = 0;
constexpr int NotEnoughCoins = 1;
constexpr int Share = 3;
constexpr int Rating = 4;
constexpr int Language = 7;
constexpr int FreeGift = 9;
constexpr int Record = 10;
constexpr int Credits = 11;
constexpr int Refill = 19;
constexpr int RefillTrial = 20;
constexpr int CloudSave = 21;
}  // namespace Popup

// Without a UiManager there is no lock, so the answer is yes, and SetInput does nothing.
bool InputAllowed() {
    UiManager* ui = UiManager::Instance();
    return !ui || ui->inputEnabled;
}

void SetInput(bool allowed) {
    if (UiManager* ui = UiManager::Instance()) ui->inputEnabled = allowed;
}

SoundManager* Sound() { return SoundManager::Instance(); }

// The dialog opened through the shell's reference, else the one on the scene.
ClickOutcome ShowPopup(int kind) {
    UiManager* ui = UiManager::Instance();
    SubPopupMaker* popup = ui && ui->subPopupMaker ? ui->subPopupMaker.get() : SubPopupMaker::Instance();
    // With no dialog to give input back later, Released makes Click do it now.
    if (!popup) return ClickOutcome::Released;
    popup->Show(kind);
    return ClickOutcome::Pending;
}

// Reads a panel through a pointer to member, so PanelOf(&UiManager::prizes) gives the Prizes
// panel, or null when the manager or the panel is missing. Callers in Dispatch turn that null into
// Released.
template <class Panel>
Panel* PanelOf(Ref<Panel> UiManager::*field) {
    UiManager* ui = UiManager::Instance();
    return ui ? (ui->*field).get() : nullptr;
}

// Starts a panel's routine tied to the panel; it gives input back when it ends.
template <class Panel>
ClickOutcome StartRoutine(Panel* panel, Routine (Panel::*fn)(int, int), int a, int b, Phase phase) {
    if (!panel) return ClickOutcome::Released;
    Routines::Start((panel->*fn)(a, b), phase, *panel);
    return ClickOutcome::Pending;
}

}  // namespace

void NabTopiaButton::Describe(Fields<NabTopiaButton>& f) {
    f.Field("group", &NabTopiaButton::group)
        .Field("isHoldButton", &NabTopiaButton::isHoldButton)
        .Field("isFastButton", &NabTopiaButton::isFastButton)
        .Field("scaleFirstChild", &NabTopiaButton::scaleFirstChild)
        .Field("kind", &NabTopiaButton::kind)
        .Field("index", &NabTopiaButton::index)
        .Field("subIndex", &NabTopiaButton::subIndex)
        .Field("toggleOn", &NabTopiaButton::toggleOn)
        .Field("inputBlocked", &NabTopiaButton::inputBlocked)
        .Field("toggleSprites", &NabTopiaButton::toggleSprites)
        .Method("LeaveMachine", &NabTopiaButton::LeaveMachine);
}

// Returns a sound number, or -1 for silence. Zero is a real sound, since OnPointerDown plays
// everything from 0 up, so a kind that falls through to 0 is still heard. MachineActions kind 0
// gives 31, for example, and Mission kind 3 gives -1.
int NabTopiaButton::ClickSound(ButtonGroup group, int kind) {
    switch (group) {
    case ButtonGroup::CustomizeItems: return kind == 0 ? 2 : kind == 3 ? 32 : 0;
    case ButtonGroup::PrizeBook: return kind == 1 ? 2 : 0;
    case ButtonGroup::MachineActions: return kind == 1 ? 1 : kind == 2 ? 2 : 31;
    case ButtonGroup::MachineSelect: return kind == 0 ? 2 : kind == 1 ? 3 : 0;
    case ButtonGroup::MainMenuTab: return 0;
    case ButtonGroup::PrizeViewer: return kind == 0 ? 5 : kind == 1 ? 30 : 0;
    case ButtonGroup::Settings: return 0;
    case ButtonGroup::Popup: return kind == 0 ? 5 : (kind == 1 || kind >= 3) ? 4 : 0;
    case ButtonGroup::Mission: return kind == 0 ? 4 : kind == 1 ? 5 : kind == 2 ? 36 : -1;
    case ButtonGroup::CoinShop: return 0;
    case ButtonGroup::GuidePages: return kind == 0 ? 5 : kind == 2 ? 4 : 0;
    case ButtonGroup::None:
    case ButtonGroup::Other: return -1;
    }
    return -1;
}

// What the press pulse scales, the toggle's images and the tab's lock icon are taken
// once the button's children exist.
void NabTopiaButton::Awake() {
    GameObject& own = gameObject();
    GameObject* child0 = own.GetChild(0);
    GameObject* child1 = own.GetChild(1);
    // The pulse scales the first child if asked to, else a menu tab's second child; when that
    // child or its rect transform is missing, the button itself is used.
    if (scaleFirstChild && child0) scaleTarget = child0->rectTransform();
    else if (group == ButtonGroup::MainMenuTab && child1) scaleTarget = child1->rectTransform();
    if (!scaleTarget) scaleTarget = own.rectTransform();
    if (IsToggle()) {
        // Slot 0 is the image that gets tinted and slot 1 the one whose sprite is swapped. Either
        // may be null, and ApplyToggleLook then skips it.
        toggleImages[0] = own.GetComponent<Image>();
        toggleImages[1] = child0 ? child0->GetComponent<Image>() : nullptr;
    }
    // Other tabs keep a null lockIcon, so SetLocked still blocks them but has no icon to show.
    if (group == ButtonGroup::MainMenuTab && (index == 2 || index == 3)) lockIcon = own.FindChild("Image_Icon_Lock");
    // Pulse works from this stored scale and not from the current one, so quick presses in the
    // middle of a tween do not add up.
    if (scaleTarget) baseScale = {scaleTarget->localScale().x, scaleTarget->localScale().y};
    prepared_ = true;
}

void NabTopiaButton::Start() {
    if (IsToggle()) ApplyToggleLook();
}

void NabTopiaButton::OnDisable() {
    // A hold that loses its button (hidden mid-press) ends as a release would.
    EndHold();
}

void NabTopiaButton::OnApplicationPause(bool paused) {
    // The release may never arrive once the app is in the background, so pausing ends the hold;
    // resuming does not start it again.
    if (paused) EndHold();
}

void NabTopiaButton::ApplyToggleLook() {
    UiManager* ui = UiManager::Instance();
    // The tint needs the UiManager's palette. Without it the old colour stays, while the sprite
    // below is still swapped.
    if (Image* own = toggleImages[0].get(); own && ui)
        own->SetColor(ui->PaletteColor(toggleOn ? kToggleOnColor : kToggleOffColor));
    if (Image* icon = toggleImages[1].get()) {
        // Sprite 0 is the picture for on and sprite 1 the one for off. The size is taken again
        // because the two may differ, and is left alone when there is no sprite.
        icon->sprite = toggleSprites[toggleOn ? 0 : 1];
        if (icon->sprite) icon->SetNativeSize();
    }
}

// The button's index doubles as the audio option number, so changing an index in the data changes
// which option the toggle sets.
void NabTopiaButton::SetToggle(bool on) {
    toggleOn = on;
    ApplyToggleLook();
    if (SoundManager* s = Sound()) s->SetAudioOption(index, on);
}

// Index 0 shows the user's music flag and index 1 the sounds flag. This updates the look only and
// skips SetAudioOption, so displaying the state does not set the option again.
void NabTopiaButton::RefreshToggleFromUser() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !IsToggle() || (index != 0 && index != 1)) return;
    toggleOn = index == 0 ? gm->user.music : gm->user.sounds;
    ApplyToggleLook();
}

// One call sets both flags, so a locked tab gives no pulse, sound or click. Unlocking clears
// inputBlocked too, even if something else had set it.
void NabTopiaButton::SetLocked(bool on) {
    if (lockIcon) lockIcon->SetActive(on);
    inputBlocked = locked = on;
}

// A press passes kPulseScale and a release 1.0, both multiplied by baseScale, so a button laid out
// at 0.8 returns to 0.8 and not to 1. The z scale stays as it is.
void NabTopiaButton::Pulse(float scale, bool easeOut) {
    RectTransform* target = scaleTarget.get();
    if (!target) return;
    Tweens::Scale(*target, Vector3(baseScale.x * scale, baseScale.y * scale, target->localScale().z), kPulseSeconds)
        .SetEase(easeOut ? Ease::OutCubic : Ease::InCubic);
}

void NabTopiaButton::OnPointerDown(PointerEventData&) {
    if (isHoldButton) {
        // The hold takes the lock only when it was free; the release gives back that one.
        holding_ = InputAllowed();
        if (holding_) SetInput(false);
        if (ControlManager* cm = ControlManager::Instance()) cm->ClawButtonDown();
        // A loop that is already playing is left to run and not started over.
        if (SoundManager* s = Sound(); s && !s->loopPlaying) s->PlayLoopSfx(kHoldLoopSound);
    }
    // A hold button that has just taken the lock also comes through here, so it pulses but plays
    // no click sound. For a fast button the locked state is the useful one: pressing it then
    // speeds up game time.
    if (!InputAllowed()) {
        if (isFastButton) Time::SetTimeScale(kFastTimeScale);
        if (!inputBlocked) Pulse(kPulseScale, true);
        return;
    }
    if (inputBlocked) return;
    const int sound = ClickSound(group, kind);
    if (sound >= 0 && group != ButtonGroup::None && group != ButtonGroup::Other)
        if (SoundManager* s = Sound()) s->PlaySfx(sound);
    Pulse(kPulseScale, true);
}

// Release, disable and pause can follow one another for the same press, so this must bear repeated
// calls. Clearing holding_ first means the lock is given back once, and only by the hold that took
// it.
void NabTopiaButton::EndHold() {
    if (!isHoldButton) return;
    const bool wasHolding = holding_;
    holding_ = false;
    // An inactive button without the lock has nothing left to end. An active one goes on even
    // without it, because OnPointerDown calls ClawButtonDown and may start the loop whether or not
    // input was free.
    if (!wasHolding && !isActiveAndEnabled()) return;
    if (wasHolding) SetInput(true);
    if (ControlManager* cm = ControlManager::Instance()) cm->ClawButtonUp();
    if (SoundManager* s = Sound()) s->StopLoopSfx();
}

void NabTopiaButton::OnPointerUp(PointerEventData&) {
    EndHold();
    if (!InputAllowed() && isFastButton) Time::SetTimeScale(1.0f);
    if (!inputBlocked) Pulse(1.0f, false);
}

void NabTopiaButton::OnPointerClick(PointerEventData&) { Click(); }

ClickOutcome NabTopiaButton::Click() {
    // The hold's release already gave back what the hold took.
    if (isHoldButton) return ClickOutcome::Ignored;
    if (!InputAllowed() || inputBlocked) return ClickOutcome::Ignored;
    // Taken before Dispatch, so a further click on this or another button is ignored until the
    // action gives the lock back.
    SetInput(false);
    ClickOutcome outcome = ClickOutcome::Released;
    try {
        outcome = Dispatch();
    } catch (...) {
        // A failed action must not leave the interface locked.
        SetInput(true);
        throw;
    }
    // On Pending the lock now belongs to what Dispatch started; unlocking here as well would let
    // clicks in while that runs.
    if (outcome == ClickOutcome::Released) SetInput(true);
    return outcome;
}

void NabTopiaButton::LeaveMachine() {
    // A refused leave gives input back itself.
    if (GameManager* gm = GameManager::Instance())
        gm->LeaveMachinePlay();
    else
        SetInput(true);
}

// One handler per group and kind. An action that starts a routine, a dialog or a screen
// leaves input locked for it (Pending); everything else, including kinds the table does
// not list and actions that are refused, gives it back at once (Released).
ClickOutcome NabTopiaButton::Dispatch() {
    UiManager* ui = UiManager::Instance();
    GameManager* gm = GameManager::Instance();
    switch (group) {
    case ButtonGroup::CustomizeItems: {
        Customize* c = PanelOf(&UiManager::customize);
        if (!c) return ClickOutcome::Released;
        switch (kind) {
        case 0:
            Routines::Start(c->SwitchTabRoutine(index), Phase::Fixed, *c);
            return ClickOutcome::Pending;
        case 1: return StartRoutine(c, &Customize::TryRoutine, index, subIndex, Phase::Fixed);
        // A plain call that returns Pending hands over the duty to unlock: the called method, or
        // what it starts, must give input back. The same holds for the other direct calls below.
        case 2: c->OnLockedProp(index, subIndex); return ClickOutcome::Pending;
        // EquipRoutine takes the two numbers in the opposite order to TryRoutine: index 2 with
        // subIndex 5 becomes Try(2, 5) but Equip(5, 2). Both are ints, so the compiler will not
        // notice a mix-up.
        case 3: return StartRoutine(c, &Customize::EquipRoutine, subIndex, index, Phase::Fixed);
        default: return ClickOutcome::Released;
        }
    }
    case ButtonGroup::PrizeBook: {
        Prizes* p = PanelOf(&UiManager::prizes);
        if (!p) return ClickOutcome::Released;
        switch (kind) {
        case 0: p->OnLockedPrize(index); return ClickOutcome::Pending;
        case 1: p->SwitchPage(index); return ClickOutcome::Pending;
        case 3:
            Routines::Start(p->ShowNameLabelRoutine(index), Phase::Fixed, *p);
            return ClickOutcome::Pending;
        default: return ClickOutcome::Released;
        }
    }
    case ButtonGroup::MachineActions:
        switch (kind) {
        case 0: {
            ControlManager* cm = ControlManager::Instance();
            if (!cm) return ClickOutcome::Released;
            cm->PressGrab();
            // A grab or the coins dialog gives input back; a refused press (no play,
            // the stick held) must do it here.
            ClawMachine* m = GameManager::CurrentMachine();
            SubPopupMaker* popup = SubPopupMaker::Instance();
            // PressGrab returns nothing, so its success is read from its effects: a machine that
            // is grabbing or a dialog that is open.
            const bool started = (m && m->IsGrabbing()) || (popup && popup->IsOpen());
            return started ? ClickOutcome::Pending : ClickOutcome::Released;
        }
        case 1:
            if (ControlManager* cm = ControlManager::Instance()) {
                cm->ToggleCloseView(1);
                return ClickOutcome::Pending;
            }
            return ClickOutcome::Released;
        // Invoke finds the method by its string, which must match the name given in Describe.
        // Input stays locked through the 0.05 second delay.
        case 2: Invoke("LeaveMachine", 0.05f); return ClickOutcome::Pending;
        case 3:
            if (!gm) return ClickOutcome::Released;
            // In play state 1 the coins decide the dialog: with a respawnCoin of 100, 99 coins
            // open NotEnoughCoins and 100 open Refill. State 2 opens RefillTrial without looking
            // at coins.
            if (gm->playState == 1)
                return ShowPopup(gm->user.coin < gm->gameStatus.respawnCoin ? Popup::NotEnoughCoins : Popup::Refill);
            if (gm->playState == 2) return ShowPopup(Popup::RefillTrial);
            return ClickOutcome::Released;
        default: return ClickOutcome::Released;
        }
    case ButtonGroup::MachineSelect:
        // The switch and the entry give input back when they end or are refused.
        if (!gm) return ClickOutcome::Released;
        if (kind == 0) {
            // Here index is only a flag, 0 for false and anything else for true; EnterMachinePlay
            // below gets the number itself.
            gm->SwitchMachine(index != 0);
            return ClickOutcome::Pending;
        }
        if (kind == 1) {
            gm->EnterMachinePlay(index);
            return ClickOutcome::Pending;
        }
        return ClickOutcome::Released;
    case ButtonGroup::MainMenuTab: {
        if (!ui) return ClickOutcome::Released;
        // A tab pressed while a popup or machine routine runs is refused before toggleOn or
        // currentPage changes, so the running routine keeps the state it started with.
        const bool busy = ui->popupRoutine.IsRunning() || (gm && gm->machineRoutine.IsRunning());
        if (busy) return ClickOutcome::Released;
        if (toggleOn) {
            ui->ToggleMainPopup(false);
            return ClickOutcome::Pending;
        }
        toggleOn = true;
        if (index < 0 || index > 3) return ClickOutcome::Released;
        // Set before the call, because ToggleMainPopup receives only the open flag and not the
        // page.
        ui->currentPage = index;
        ui->ToggleMainPopup(true);
        return ClickOutcome::Pending;
    }
    case ButtonGroup::PrizeViewer: {
        ShowPrize* s = PanelOf(&UiManager::showPrize);
        if (!s) return ClickOutcome::Released;
        switch (kind) {
        case 0: s->Close(); return ClickOutcome::Pending;
        case 1: s->TakePhoto(); return ClickOutcome::Pending;
        case 2: s->Show(index, false, subIndex); return ClickOutcome::Pending;
        case 3: s->OnExchangeButton(); return ClickOutcome::Pending;
        default: return ClickOutcome::Released;
        }
    }
    case ButtonGroup::Settings:
        switch (kind) {
        case 0:
            SetToggle(!toggleOn);
            return ClickOutcome::Released;
        case 1: return ShowPopup(Popup::CloudSave);
        // Kinds 2, 4, 5 and 10 hand over to the GameManager and do not wait for it, so input is
        // free again at once.
        case 2:
            if (GameManager* gm = GameManager::Instance()) gm->ShowSavedGamesUI();
            return ClickOutcome::Released;
        case 4:
            if (GameManager* gm = GameManager::Instance()) gm->ShowAchievements();
            return ClickOutcome::Released;
        case 5:
            if (GameManager* gm = GameManager::Instance()) gm->ShowLeaderboard();
            return ClickOutcome::Released;
        case 3: return ShowPopup(Popup::Language);
        case 6: return ShowPopup(Popup::Share);
        case 7: return ShowPopup(Popup::Credits);
        case 8: return ShowPopup(Popup::Rating);
        case 9: return ShowPopup(Popup::Record);
        case 10:
            if (GameManager* gm = GameManager::Instance()) gm->SendSupportMail();
            return ClickOutcome::Released;
        case 12: return ShowPopup(Popup::Quit);
        case 13:
            // A flag of the language dialog: its mark moves; the choice waits for Done.
            if (SubPopupMaker* popup = SubPopupMaker::Instance()) popup->PreviewLanguage(index);
            return ClickOutcome::Released;
        default: return ClickOutcome::Released;
        }
    case ButtonGroup::Popup: {
        // Looked up in the same order as in ShowPopup, so closing or confirming reaches the dialog
        // that was opened there.
        SubPopupMaker* popup = ui && ui->subPopupMaker ? ui->subPopupMaker.get() : SubPopupMaker::Instance();
        switch (kind) {
        case 0:
            if (!popup) return ClickOutcome::Released;
            popup->Close();
            return ClickOutcome::Pending;
        case 1:
            if (!popup) return ClickOutcome::Released;
            popup->OnButtonPressed();
            return ClickOutcome::Pending;
        case 3:
            // Kinds 3 and 4 act on the completeMission panel and not on the popup found above, so
            // they work even when that is null.
            if (CompleteMission* c = PanelOf(&UiManager::completeMission)) {
                Routines::Start(c->CollectRoutine(), Phase::Frame, *c);
                return ClickOutcome::Pending;
            }
            return ClickOutcome::Released;
        case 4:
            if (CompleteMission* c = PanelOf(&UiManager::completeMission)) {
                c->OnTriplePressed();
                return ClickOutcome::Pending;
            }
            return ClickOutcome::Released;
        default: return ClickOutcome::Released;
        }
    }
    case ButtonGroup::Mission: {
        MissionMaker* m = PanelOf(&UiManager::missionMaker);
        if (!m) return ClickOutcome::Released;
        switch (kind) {
        case 0:
            Routines::Start(m->ApplyRoutine(), Phase::Fixed, *m);
            return ClickOutcome::Pending;
        case 1: m->OnRespinPressed(); return ClickOutcome::Pending;
        case 2: m->OnSpinPressed(); return ClickOutcome::Pending;
        default: return ClickOutcome::Released;
        }
    }
    case ButtonGroup::CoinShop:
        if (kind == 0) return ShowPopup(Popup::FreeGift);
        // The video's result (or its absence) gives input back.
        if (kind == 1 && gm) {
            gm->ShowRewardedAd(0);
            return ClickOutcome::Pending;
        }
        return ClickOutcome::Released;
    case ButtonGroup::GuidePages: {
        if (!ui) return ClickOutcome::Released;
        // Kinds 3 and 4 open a tutorial and ignore index; the kinds after this block use index to
        // choose the guide they act on.
        if (kind == 3 || kind == 4) {
            if (kind == 3) ui->ShowExchangeCoinTutorial(true);
            else ui->ShowMissionSlotTutorial(true);
            // The Show calls report nothing, so the guide is looked up afterwards. If there is
            // none, nothing could give input back later and it is released now.
            const bool shown = ui->GuideOf(kind == 3 ? GuideKind::ExchangeCoin : GuideKind::MissionSlot) != nullptr;
            return shown ? ClickOutcome::Pending : ClickOutcome::Released;
        }
        // Closing accepts indexes 0 to 3 but turning pages only 0 to 2, so index 3 is closed by
        // kind 2 and refused for kinds 0 and 1. The check also keeps the cast to GuideKind within
        // these numbers.
        const int last = kind == 2 ? 3 : 2;
        if (kind > 2 || index < 0 || index > last) return ClickOutcome::Released;
        Guide* guide = ui->GuideOf(static_cast<GuideKind>(index));
        if (!guide) return ClickOutcome::Released;
        if (kind == 0) guide->PreviousPage();
        else if (kind == 1) guide->NextPage();
        else guide->Close();
        return ClickOutcome::Pending;
    }
    case ButtonGroup::None:
    case ButtonGroup::Other: return ClickOutcome::Released;
    }
    // Reached when group holds a value without a case, such as a wrong number in the data; the
    // button then does nothing and input is given back.
    return ClickOutcome::Released;
}

}  // namespace Nabtopia::Game
