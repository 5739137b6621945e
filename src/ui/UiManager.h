#pragma once
// The interface shell's one component: overlay state and the flags that every other
// part of the game reads or sets.

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/anim/Routine.h"

namespace Nabtopia::Game {

class MissionHud;

enum class UiState { Base = 0, MainPopup = 1, SubPopup = 2, CollectionPrize = 3, WonPrize = 4, PrizeDetail = 5 };

class UiManager : public Platform::Component {
    NAB_COMPONENT(UiManager)
public:
    static UiManager* Instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;

    // The lobby's new-machine badge follows this switch.
    void SetMachineNewBadge(bool on) { machineNewBadge = on; }

    // The machine's calls into the play screen.
    // 0 fades the play controls out (and takes their touches), 1 brings them back, 2
    // fades a hidden controller in without touching its raycasts.
    void SetControllerVisible(int visible);
    // 0 also puts the time scale back to 1.
    void SetFastButtonVisible(int visible);
    // True when a combo runs and its bonus is pending (the flag is cleared); a combo
    // without a pending bonus ends at once (false).
    bool CheckComboBonusPending();
    void PlayComboResult();
    void FadeOutCombo();
    // Adds `count` to the score one point per step.
    Platform::Routine CountUpScoreRoutine(int count);
    void PlayTransition(int kind);

    // Button clicks and the back key act only while set.
    bool inputEnabled = true;
    UiState uiState = UiState::Base;
    UiState previousUiState = UiState::Base;
    bool backKeyBlocked = false;
    // The player state changed while a page was open: closing the main popup saves.
    bool saveOnClose = false;
    // The music or sound switch differs from the sound player's snapshot.
    bool soundSettingsChanged = false;
    bool menuLocked = false;
    bool popupOpen = false;
    int shownPage = 0;
    int currentPage = 0;
    int comboCoins = 0;
    int freeRewardPulse = 0;

    // The play-screen controller ("Canvas_Play/ControllerRoot") that fades as a group.
    Platform::Ref<Platform::CanvasGroup> controller;
    // The close-up view's tutorial overlay, while one exists.
    Platform::Ref<Platform::GameObject> control02Guide;
    // The look last asked of the main-menu buttons (0 dimmed while the stick is held,
    // 1 normal, 2 normal but the open page, 3 the open page marked).
    int mainMenuButtonsState = 1;

    void SetMainMenuButtonsState(int mode);
    // 0 fades the controller out and stops its touches, 1 fades it back in.
    void FadeController(int mode);
    void ShowControl02Guide();
    bool machineNewBadge = false;
    Platform::Ref<MissionHud> missionHud;
    // What the play screen was last asked to show.
    int controllerVisible = 1;
    int fastButtonVisible = 0;
    int comboResults = 0;
    int transition = -1;

private:
    static inline UiManager* instance_ = nullptr;
};

}  // namespace Nabtopia::Game
