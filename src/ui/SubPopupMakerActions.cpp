// What the dialog's buttons do, kind by kind: the confirm (Yes, OK, Apply, Get) and the
// dismiss (No, X, Close, Done, the back key), the language choice and the exchange.
#include <algorithm>

#include "core/DateTimeText.h"
#include "core/FreeRewardTimer.h"
#include "core/GameManager.h"
#include "machine/ClawMachine.h"
#include "missions/Customize.h"
#include "missions/MissionHud.h"
#include "missions/MissionMaker.h"
#include "missions/Prizes.h"
#include "missions/ShowPrize.h"
#include "platform/services/Ads.h"
#include "platform/services/Services.h"
#include "platform/GameObject.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {

void SetInput(bool on) {
    if (UiManager* ui = UiManager::Instance()) ui->inputEnabled = on;
}

template <class C>
void ShowOf(const Ref<C>& c, bool on) {
    if (c) c->gameObject().SetActive(on);
}

constexpr int kVideoReward = 18;
constexpr const char* kCoinsPlacement = "coins";
}  // namespace

void SubPopupMaker::OnButtonPressed() {
    // A second press of the same confirm (a double click) finds the dialog going.
    if (!IsOpen() || closing_) return;
    UiManager* ui = UiManager::Instance();
    GameManager* gm = GameManager::Instance();
    SetInput(false);
    switch (kind) {
    case 0:
        Close();
        if (gm) gm->SaveAndQuit();
        return;
    case 1:
        // The offer goes at once; the video's finish opens the reward (kind 18). Without a
        // video to show, the interface is given back as it was.
        ResetWidgets();
        Restore();
        if (!ShowRewardedVideo()) SetInput(true);
        OnClosed();
        return;
    case 3:
        Close();
        if (gm) gm->ShareStoreLink();
        return;
    case 4:
        if (ratingPending) {
            ratingPending = false;
            if (gm) gm->user.rating = true;
        }
        Close();
        if (gm) gm->OpenStorePage();
        return;
    case 6:
        // The buy itself belongs to the page that asked; the dialog only goes.
        closing_ = true;
        if (ui && (ui->currentPage == UiManager::kCustomizePage || ui->currentPage == UiManager::kPrizesPage)) {
            if (ui->currentPage == UiManager::kPrizesPage && ui->prizes) ui->prizes->MakeUnlockRoutine(itemIndex);
            if (ui->currentPage == UiManager::kCustomizePage && ui->customize) ui->customize->MakeBuyRoutine();
            Invoke("HideWithoutInput", ui->currentPage == UiManager::kCustomizePage ? 0.2f : 0.5f);
        } else if (common) {
            HidePanel(*common, true, true);
        }
        SetCoinState(3, false);
        Restore();
        return;
    case 7:
        SetCoinState(1, false);
        if (gm && previewLanguage >= 0) {
            gm->user.language = previewLanguage;
            gm->previewLanguage = previewLanguage;
        }
        previewLanguage = -1;
        if (ui) {
            ui->ApplyLanguage();
            // Kept by the save when the main popup closes.
            ui->saveOnClose = true;
        }
        if (common) HidePanel(*common, true, true);
        Restore();
        return;
    case 9:
    case 33:
    case 36:
        // One payment per opening, however often Get or Apply is pressed.
        if (!payable_) {
            if (kind != 36) {
                SetInput(true);
                return;
            }
        }
        if (kind == 36) ExchangeCollection();
        payable_ = false;
        closing_ = true;
        routine_ = Routines::Start(AddCoinRoutine(amount), Phase::Frame, *this);
        return;
    case 12:
        SetCoinState(1, false);
        // The machine's exit routine does the leave (or gives input back when it cannot
        // leave now); the dialog gives the screen back.
        if (gm) gm->LeaveMachinePlay();
        if (common) HidePanel(*common, true, false);
        Restore();
        return;
    case 13:
        Close();
        if (ui && ui->showPrize) ui->showPrize->SharePhoto();
        return;
    case 15:
        BlockBackKey();
        // The respin pays and spins with the mission maker; until it comes the dialog closes.
        Close();
        if (ui && ui->missionMaker) Routines::Start(ui->missionMaker->RespinRoutine(), Phase::Frame, *ui->missionMaker);
        return;
    case 19:
        closing_ = true;
        // The machine's respawn charges the coins and blocks the controls while it runs.
        if (ClawMachine* m = GameManager::CurrentMachine()) Routines::Start(m->RespawnPrizesRoutine(), Phase::Fixed, *m);
        Invoke("HideAfterRespawn", 0.3f);
        return;
    case 21:
    case 26:
        BlockBackKey();
        if (ui) ui->MarkMainPopupState();
        if (common) SlideOutThen(*common, true);
        if (gm) {
            if (kind == 21) gm->CloudSave();
            else gm->OpenSelectedSavedGame();
        }
        return;
    case 37:
        // The coin page slides in with the input held; the dialog only goes.
        if (common) HidePanel(*common, true, false);
        SetCoinState(3, false);
        Restore();
        if (ui) ui->OpenMainPopupPage(UiManager::kCoinPage);
        return;
    default:
        SetInput(true);
        return;
    }
}

void SubPopupMaker::Close() {
    // A dialog already going (a second Done, the back key after a click) closes once.
    if (!IsOpen() || closing_) return;
    UiManager* ui = UiManager::Instance();
    GameManager* gm = GameManager::Instance();
    SetInput(false);
    const int closed = kind;
    switch (closed) {
    case 1:
    case 6:
    case 19:
    case 37:
        Hide();
        SetCoinState(3, false);
        break;
    case 7:
        previewLanguage = -1;
        ShowLanguageMarks(gm ? gm->user.language : language);
        Hide();
        SetCoinState(1, false);
        break;
    case 8:
    case 18:
        SetCoinState(3, false);
        Hide();
        break;
    case 9:
    case 33:
        StopRunning();
        GiftReset();
        if (closed == 9 || !ui || !ui->missionHud || !ui->missionHud->IsProcessing()) {
            if (ui) ui->backKeyBlocked = false;
        }
        SetInput(true);
        break;
    case 10:
        closing_ = true;
        if (recordPanel) HidePanel(*recordPanel, true, true);
        SetCoinState(1, false);
        break;
    case 11:
        ShowOf(creditPanel, false);
        ResetWidgets();
        SetCoinState(1, false);
        SetInput(true);
        break;
    case 13:
        ResetWidgets();
        SetInput(true);
        SetCoinState(1, true);
        break;
    case 15:
        BlockBackKey();
        Hide();
        SetCoinState(0, false);
        break;
    case 16:
        Hide();
        if (gm && gm->gameScreen == GameManager::kMissionMakerScreen && ui && !ui->IsMenuLocked())
            SetCoinState(0, false);
        else SetCoinState(3, false);
        break;
    case 17:
        if (common) HidePanel(*common, false, true);
        SetCoinState(1, false);
        break;
    case 20: Hide(); break;
    case 35:
        BlockBackKey();
        SetCoinState(0, false);
        Hide();
        // Nothing else frees the key on the mission maker's screen: free it once the
        // dialog has gone, so the guide's reward cannot leave it blocked.
        if (ui) ui->Invoke("EnableBackKey", 0.5f);
        break;
    case 36:
        ResetWidgets();
        SetInput(true);
        SetCoinState(3, true);
        break;
    default:
        Hide();
        SetCoinState(1, false);
        break;
    }
    if (ui) {
        if (closed == 13 || closed == 36) {
            ui->ResolveBackUiState();
            // The viewer hid itself for the dialog.
            if (ui->showPrize) ui->showPrize->RefreshPreview();
        } else {
            ui->RestorePreviousUiState();
        }
    }
    // The dialogs that went at once make way for the next one now; the others when faded.
    if (!IsOpen()) OnClosed();
}

// ---- language ----

void SubPopupMaker::ShowLanguageMarks(int marked) {
    if (!languagePanel) return;
    Transform& panel = languagePanel->transform();
    for (int i = 0; i < panel.childCount(); ++i) {
        Transform* flag = panel.GetChild(i);
        if (flag && flag->childCount() > 0) flag->GetChild(0)->gameObject().SetActive(i == marked);
    }
}

void SubPopupMaker::PreviewLanguage(int previewed) {
    if (!IsOpen() || kind != 7 || previewed < 0 || previewed > 4) return;
    previewLanguage = previewed;
    ShowLanguageMarks(previewed);
}

// ---- rewards ----

bool SubPopupMaker::ShowRewardedVideo() {
    RewardedVideo& video = Services::Current().rewardedVideo();
    if (!video.IsReady(kCoinsPlacement)) return false;
    const int request = ++videoRequest_;
    Ref<SubPopupMaker> self = this;
    video.Show(kCoinsPlacement, [self, request](VideoResult result) {
        // One reward per video, however often the service reports it.
        if (!self || self->videoRequest_ != request) return;
        ++self->videoRequest_;
        if (result == VideoResult::Finished) self->Show(kVideoReward);
        else SetInput(true);
    });
    return true;
}

void SubPopupMaker::RestartFreeReward() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->user.freeRewardLastTime = FormatDateTimeText(LocalNow());
    gm->freeRewardReady = false;
    // The take button goes at once, so the gift cannot be taken twice, and the wait
    // counts from the new stamp.
    if (UiManager* ui = UiManager::Instance()) ui->ShowFreeRewardWaiting();
    if (gm->freeRewardTimer) gm->freeRewardTimer->StartTimer();
}

void SubPopupMaker::ExchangeCollection() {
    GameManager* gm = GameManager::Instance();
    UiManager* ui = UiManager::Instance();
    if (!gm || !ui || !ui->showPrize) return;
    ui->showPrize->ExchangeCollection();
    gm->collectionCountChanged = true;
}

}  // namespace Nabtopia::Game
