// The main popup: its frame slides up to open, pages slide sideways by their order to
// switch, the frame drops away to close (saving first when something changed).

#include <algorithm>

#include "controls/ControlManager.h"
#include "controls/NabTopiaButton.h"
#include "core/FreeRewardTimer.h"
#include "core/GameCondition.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "localization/LocalizeTextManager.h"
#include "machine/Claw.h"
#include "machine/ClawMachine.h"
#include "missions/Customize.h"
#include "missions/MissionMaker.h"
#include "missions/Prizes.h"
#include "platform/anim/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/SkyLighting.h"
#include "ui/Guide.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {

constexpr float kSlideSeconds = 0.35f;

GameManager* Manager() { return GameManager::Instance(); }
int Screen() {
    GameManager* gm = Manager();
    return gm ? gm->gameScreen : GameManager::kLobbyScreen;
}

template <class T>
void SetShown(const Ref<T>& c, bool on) {
    if (c) c->gameObject().SetActive(on);
}
void SetShown(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}

// What the popup switches off behind itself: the machine, the sky, the main camera.
void SetWorldShown(bool machineShown, bool worldShown) {
    GameManager* gm = Manager();
    if (!gm) return;
    if (gm->currentMachine) gm->currentMachine->gameObject().SetActive(machineShown);
    if (gm->skyManager) gm->skyManager->SetSkyVisible(worldShown);
    if (gm->mainCamera) gm->mainCamera->SetEnabled(worldShown);
}

void PlaceX(RectTransform& page, float x) {
    Tweens::Cancel(page.gameObject());
    page.SetAnchoredPosition({x, page.anchoredPosition.y});
}

}  // namespace

// Ends with its routine: a routine cut before its last step (killed, failed, settled by
// the next request) must not leave the frame half slid with the input locked.
struct PopupRoutineGuard {
    Ref<UiManager> ui;
    bool opening;
    int page;
    int screen;
    // The close showed the saving banner and waits for its save.
    bool saving = false;
    bool finished = false;
    ~PopupRoutineGuard() {
        if (finished) return;
        if (UiManager* u = ui.get()) u->SettleCutPopupRoutine(*this);
    }
};

RectTransform* UiManager::PopupPage(int page) const {
    if (page < 0 || page >= static_cast<int>(popupPages.size())) return nullptr;
    return popupPages[static_cast<size_t>(page)].get();
}

void UiManager::ToggleMainPopup(bool open) {
    if (popupRoutine.IsRunning()) {
        // The running slide ends at once where it was going (a close saves what it
        // had to), then the new request runs.
        const int asked = currentPage;
        popupRoutine.Kill();
        popupRoutine = {};
        if (open) currentPage = asked;
    }
    if (open) {
        const int page = currentPage;
        // Nothing to slide: an unknown page, or the page already on screen.
        if (page < 0 || page >= PageCount() || (popupOpen && page == shownPage)) {
            inputEnabled = true;
            return;
        }
        popupRoutine = Routines::Start(OpenMainPopupRoutine(page), Phase::Fixed, *this, "main popup");
    } else {
        // A second close finds the popup closed and has no page to close.
        if (!popupOpen) {
            inputEnabled = true;
            return;
        }
        popupRoutine = Routines::Start(CloseMainPopupRoutine(shownPage), Phase::Fixed, *this, "main popup");
    }
}

void UiManager::OpenMainPopupPage(int page) {
    if (page < 0 || page >= PageCount()) return;
    currentPage = page;
    if (page < static_cast<int>(menuButtons.size()) && menuButtons[static_cast<size_t>(page)].button)
        menuButtons[static_cast<size_t>(page)].button->toggleOn = true;
    ToggleMainPopup(true);
}

void UiManager::TintPopupBackgrounds(int page) {
    for (int i = 0; i < 2; ++i) {
        Image* image = popupBackgrounds[static_cast<size_t>(i)].image.get();
        if (image) Tweens::Tint(*image, PaletteColor(2 * page + (i == 0 ? 1 : 0)), 0.15f).SetDelay(0.1f);
    }
}

void UiManager::SetPopupTitle(int page, int language) {
    LocalizeTextManager* words = LocalizeTextManager::Instance();
    if (!words || !popupTitle || page < 0 || page >= 4) return;
    popupTitle->SetText(words->menuWords(std::clamp(language, 0, kLanguageCount - 1), page));
}

void UiManager::PreparePage(int page) {
    GameManager* gm = Manager();
    switch (page) {
    case kSettingsPage: StopFreeRewardPulse(); break;
    case kCoinPage:
        if (gm && gm->freeRewardReady) ShowFreeRewardReady();
        else ShowFreeRewardWaiting();
        if (gm && gm->freeRewardTimer) gm->freeRewardTimer->coinPageOpen = true;
        break;
    case kCustomizePage:
        StopFreeRewardPulse();
        if (customize) customize->Refresh();
        break;
    case kPrizesPage:
        StopFreeRewardPulse();
        if (prizes) prizes->Refresh();
        break;
    default: break;
    }
}

Routine UiManager::OpenMainPopupRoutine(int page) {
    PopupRoutineGuard guard{this, true, page, Screen()};
    GameManager* gm = Manager();
    const int screen = Screen();
    // 1. The frame takes the screen; nothing else reacts until it is in.
    inputEnabled = false;
    if (mainPopupCanvas) mainPopupCanvas->SetEnabled(true);
    backKeyBlocked = true;
    SetUiState(UiState::MainPopup);
    if (ControlManager* cm = ControlManager::Instance()) cm->SetControlMode(ControlManager::ControlMode::Off);
    currentPage = page;
    SetMainMenuButtonsState(3);
    const int language = gm ? gm->user.language : 1;
    TintPopupBackgrounds(page);

    RectTransform* next = PopupPage(page);
    RectTransform* root = PopupPage(rootIndex);
    if (popupOpen) {
        // 2. A switch: the new page comes in from the side of its order, the old one
        // leaves by the other.
        const int from = shownPage;
        RectTransform* old = PopupPage(from);
        if (from == kCustomizePage && customize) customize->ClosePreview();
        SetInfoButtonVisible(false);
        const float side = from < page ? pageShift : -pageShift;
        if (next) {
            PlaceX(*next, side);
            next->gameObject().SetActive(true);
        }
        // Set up once shown: a page's panel starts its own motions when it is active.
        PreparePage(page);
        co_await WaitForSeconds(0.1f);
        SetPopupTitle(page, language);
        if (next) Tweens::MoveAnchoredX(*next, 0.0f, kSlideSeconds).SetEase(Ease::OutQuart);
        if (old) {
            Tweens::Cancel(old->gameObject());
            Tweens::MoveAnchoredX(*old, -side, kSlideSeconds).SetEase(Ease::OutQuart);
        }
        co_await WaitForSeconds(0.32f);
        if (old && old != next) old->gameObject().SetActive(false);
        shownPage = page;
    } else {
        // 3. An opening: the frame rises from below with the page in it.
        for (int k = 0; k < PageCount(); ++k)
            if (RectTransform* p = PopupPage(k); p && k != page) p->gameObject().SetActive(false);
        if (next) {
            PlaceX(*next, 0.0f);
            next->gameObject().SetActive(true);
        }
        PreparePage(page);
        popupOpen = true;
        shownPage = page;
        machineShownBehindPopup_ = gm && gm->currentMachine && gm->currentMachine->gameObject().activeSelf();
        if (root) {
            Tweens::Cancel(root->gameObject());
            root->SetAnchoredPosition({0, -pageDrop});
            root->gameObject().SetActive(true);
        }
        co_await WaitForSeconds(0.1f);
        SetPopupTitle(page, language);
        if (root) Tweens::MoveAnchoredY(*root, 0.0f, kSlideSeconds).SetEase(Ease::OutQuart);
        co_await WaitForSeconds(0.32f);
        if (screen == GameManager::kMissionMakerScreen) {
            SetShown(missionMaker, false);
            SetTopCoinState(1, false);
        } else if (gm && gm->playState == 2) {
            SetTopCoinState(1, false);
        }
    }

    // 4. Behind a full-screen page nothing of the world needs drawing.
    SetWorldShown(false, false);
    if (screen == GameManager::kLobbyScreen) SetShown(lobbyRoot, false);
    co_await WaitForSeconds(0.2f);

    // 5. The page is in.
    SetMainMenuButtonsState(2);
    if (screen == GameManager::kMissionMakerScreen || screen == GameManager::kMachineScreen) {
        backKeyBlocked = false;
        if (controller && controller->gameObject().activeSelf()) SwitchController(2);
    }
    guard.finished = true;
    if (shownPage == kPrizesPage && !menuLocked) {
        if (gm && gm->user.exchangeCoinTutorial) {
            SetInfoButtonVisible(true);
        } else {
            // The flags first: the guide blocks the back key and gives input back itself.
            backKeyBlocked = false;
            ShowExchangeCoinTutorial(true);
            if (GuideOf(GuideKind::ExchangeCoin)) co_return;
        }
    }
    inputEnabled = true;
    backKeyBlocked = false;
}

Routine UiManager::CloseMainPopupRoutine(int page) {
    PopupRoutineGuard guard{this, false, page, Screen()};
    GameManager* gm = Manager();
    const int screen = Screen();
    // 1.
    currentPage = kClosedPage;
    inputEnabled = false;
    // 2. What lies under the popup comes back.
    if (screen == GameManager::kMissionMakerScreen) {
        backKeyBlocked = true;
        SetShown(missionMaker, true);
        if (saveOnClose && missionMaker) missionMaker->RefreshCurrentReels();
        SetTopCoinState(0, false);
        co_await WaitForSeconds(0.15f);
    } else if (screen == GameManager::kLobbyScreen) {
        SetShown(lobbyRoot, true);
    }
    // 3.
    if (gm && gm->playState == 2) SetTopCoinState(0, false);
    SetMainMenuButtonsState(0);
    if (page == kPrizesPage) SetInfoButtonVisible(false);
    // 4. What changed on the pages is saved before the frame goes.
    if (saveOnClose) {
        saveOnClose = false;
        if (gameCondition) gameCondition->Show(static_cast<int>(ConditionKind::Saving));
        guard.saving = true;
        if (gm)
            co_await WaitUntilDone(
                Routines::Start(gm->SaveUserRoutine(screen == GameManager::kMachineScreen, 0.5f), Phase::Slow, *gm));
        if (gameCondition) gameCondition->Hide();
        guard.saving = false;
    }
    // 5.
    if (soundSettingsChanged)
        if (SoundManager* sound = SoundManager::Instance()) sound->SyncFlags();
    StopFreeRewardPulse();
    if (gm && gm->freeRewardTimer) gm->freeRewardTimer->coinPageOpen = false;
    // The mission maker's screen keeps its machine hidden.
    SetWorldShown(machineShownBehindPopup_ && screen != GameManager::kMissionMakerScreen, true);
    if (page == kCustomizePage && customize) customize->ClosePreview();
    RectTransform* root = PopupPage(rootIndex);
    if (root) {
        Tweens::Cancel(root->gameObject());
        Tweens::MoveAnchoredY(*root, -pageDrop, kSlideSeconds).SetEase(Ease::InQuart);
    }
    co_await WaitForSeconds(kSlideSeconds);
    // 6.
    if (RectTransform* p = PopupPage(page)) p->gameObject().SetActive(false);
    if (root) root->gameObject().SetActive(false);
    if (page >= 0 && page < static_cast<int>(menuButtons.size()) && menuButtons[static_cast<size_t>(page)].button)
        menuButtons[static_cast<size_t>(page)].button->toggleOn = false;
    if (screen == GameManager::kMachineScreen) {
        if (ClawMachine* m = GameManager::CurrentMachine())
            if (Claw* claw = m->CurrentClaw(); claw && !claw->skipPoseSync) claw->SyncFingerPoses();
        SwitchController(1);
    }
    co_await WaitForSeconds(0.2f);
    // 7.
    if (ControlManager* cm = ControlManager::Instance())
        cm->SetControlMode(screen == GameManager::kMachineScreen ? ControlManager::ControlMode::MachinePlay
                                                                 : ControlManager::ControlMode::Lobby);
    if (mainPopupCanvas) mainPopupCanvas->SetEnabled(false);
    uiState = UiState::Base;
    SetMainMenuButtonsState(1);
    popupOpen = false;
    // On the mission maker's screen nothing else frees the key the close blocked.
    if (screen == GameManager::kMissionMakerScreen) backKeyBlocked = false;
    guard.finished = true;
    inputEnabled = true;
}

void UiManager::SettleCutPopupRoutine(const PopupRoutineGuard& cut) {
    GameManager* gm = Manager();
    RectTransform* root = PopupPage(rootIndex);
    if (root) Tweens::Cancel(root->gameObject());
    const int page = cut.page;
    if (cut.opening) {
        for (int k = 0; k < PageCount(); ++k) {
            RectTransform* p = PopupPage(k);
            if (!p) continue;
            if (k == page) PlaceX(*p, 0.0f);
            p->gameObject().SetActive(k == page);
        }
        if (root) {
            root->SetAnchoredPosition({0, 0});
            root->gameObject().SetActive(true);
        }
        SetPopupTitle(page, gm ? gm->user.language : 1);
        popupOpen = true;
        shownPage = page;
        currentPage = page;
        uiState = UiState::MainPopup;
        if (cut.screen == GameManager::kMissionMakerScreen) SetShown(missionMaker, false);
        SetWorldShown(false, false);
        if (cut.screen == GameManager::kLobbyScreen) SetShown(lobbyRoot, false);
        SetMainMenuButtonsState(2);
    } else {
        // Whatever the close had still to do, at once: the save, the world, the controls.
        if (saveOnClose && gm) {
            saveOnClose = false;
            gm->SaveUser(cut.screen == GameManager::kMachineScreen);
        }
        if (cut.saving && gameCondition) gameCondition->Hide();
        if (soundSettingsChanged)
            if (SoundManager* sound = SoundManager::Instance()) sound->SyncFlags();
        if (gm && gm->freeRewardTimer) gm->freeRewardTimer->coinPageOpen = false;
        if (cut.screen == GameManager::kMissionMakerScreen) SetShown(missionMaker, true);
        else if (cut.screen == GameManager::kLobbyScreen) SetShown(lobbyRoot, true);
        SetWorldShown(machineShownBehindPopup_ && cut.screen != GameManager::kMissionMakerScreen, true);
        if (page == kCustomizePage && customize) customize->ClosePreview();
        for (int k = 0; k <= rootIndex; ++k)
            if (RectTransform* p = PopupPage(k)) p->gameObject().SetActive(false);
        if (page >= 0 && page < static_cast<int>(menuButtons.size()) && menuButtons[static_cast<size_t>(page)].button)
            menuButtons[static_cast<size_t>(page)].button->toggleOn = false;
        if (cut.screen == GameManager::kMachineScreen && controller && !controller->gameObject().activeSelf())
            SwitchController(1);
        if (ControlManager* cm = ControlManager::Instance())
            cm->SetControlMode(cut.screen == GameManager::kMachineScreen ? ControlManager::ControlMode::MachinePlay
                                                                         : ControlManager::ControlMode::Lobby);
        if (mainPopupCanvas) mainPopupCanvas->SetEnabled(false);
        popupOpen = false;
        currentPage = kClosedPage;
        uiState = UiState::Base;
        SetMainMenuButtonsState(1);
    }
    inputEnabled = true;
    backKeyBlocked = false;
}

// ---- the coin page's free gift ----

void UiManager::StopFreeRewardPulse() {
    GameManager* gm = Manager();
    if (gm && gm->freeRewardReady && Tweens::IsRunning(freeRewardPulse)) Tweens::Cancel(freeRewardPulse);
}

// The hidden parts are switched off, not only faded: the timer shows the take button by
// switching it on when the wait ends while the page is open.
void UiManager::ShowFreeRewardReady() {
    if (UiCanvasG& take = freeRewardGroups[1]; take.canvasG) {
        take.canvasG->gameObject().SetActive(true);
        SetGroupVisible(*take.canvasG, true);
    }
    SetShown(freeRewardGroups[0].canvasG, false);
    if (UiCanvasG& glow = freeRewardGroups[2]; glow.canvasG) {
        glow.canvasG->gameObject().SetActive(true);
        glow.canvasG->SetAlpha(1);
        Tweens::Cancel(freeRewardPulse);
        auto pulse = Tweens::Alpha(*glow.canvasG, 0.0f, 1.3f).From(1.0f).SetLoopRestart(-1);
        if (easeCurves.size() > 1) pulse.SetEase(easeCurves[1]);
        freeRewardPulse = pulse.id();
    }
}

void UiManager::ShowFreeRewardWaiting() {
    SetShown(freeRewardGroups[1].canvasG, false);
    if (UiCanvasG& wait = freeRewardGroups[0]; wait.canvasG) {
        wait.canvasG->gameObject().SetActive(true);
        SetGroupVisible(*wait.canvasG, true);
    }
    SetShown(freeRewardGroups[2].canvasG, false);
    Tweens::Cancel(freeRewardPulse);
    freeRewardPulse = 0;
}

void UiManager::SetInfoButtonVisible(bool show) {
    CanvasGroup* group = infoButton.canvasG.get();
    if (!group) return;
    Tweens::Cancel(group->gameObject());
    if (show) {
        group->SetAlpha(0);
        group->gameObject().SetActive(true);
        Tweens::Alpha(*group, 1.0f, 0.1f);
    } else if (group->gameObject().activeSelf()) {
        Ref<CanvasGroup> ref = group;
        Tweens::Alpha(*group, 0.0f, 0.1f).OnComplete([ref] {
            if (ref) ref->gameObject().SetActive(false);
        });
    }
}

}  // namespace Nabtopia::Game
