#pragma once
// The interface shell's one component: overlay state and the flags that every other
// part of the game reads or sets.

#include "platform/Component.h"

namespace Nabtopia::Game {

enum class UiState { Base = 0, MainPopup = 1, SubPopup = 2, CollectionPrize = 3, WonPrize = 4, PrizeDetail = 5 };

class UiManager : public Platform::Component {
    NAB_COMPONENT(UiManager)
public:
    static UiManager* Instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;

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

private:
    static inline UiManager* instance_ = nullptr;
};

}  // namespace Nabtopia::Game
