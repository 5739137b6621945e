#pragma once
// The interface shell's one component. It sits on the object whose children are the
// seven canvases, finds every element it drives by its path once at creation, owns the
// interface's shared resources (fonts, ease curves, palette, sprite sets), keeps the
// overlay state and the flags every other part reads or sets, reads the back key, and
// builds the lobby for the loaded player state (InitializeUi).

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Routine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "ui/UiTypes.h"

namespace Nabtopia::Game {

class MissionHud;
class GameCondition;
class Prizes;
class MissionMaker;
class ShowPrize;
class CompleteMission;
class Customize;
class SubPopupMaker;
class ResultFx;
class Guide;
class Intro;
struct PopupRoutineGuard;

enum class UiState { Base = 0, MainPopup = 1, SubPopup = 2, CollectionPrize = 3, WonPrize = 4, PrizeDetail = 5 };

enum class GuideKind { MissionSlot = 0, ExchangeCoin = 1, Control01 = 2, Control02 = 3 };

class UiManager : public Platform::Component {
    NAB_COMPONENT(UiManager)
public:
    static UiManager* Instance() { return instance_; }
    static void Describe(Platform::Fields<UiManager>& f);

    UiManager();
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

    // ---- set-up ----
    // Builds the lobby for the loaded player state; safe to run again after a cloud
    // load (the lobby's copies are replaced, not added to).
    void InitializeUi();
    // Paths that the creation hook looked for and did not find, in lookup order.
    const std::vector<std::string>& missingPaths() const { return missingPaths_; }

    // ---- overlay state ----
    void SetUiState(UiState state);
    void RestorePreviousUiState();
    void ResolveBackUiState();
    void MarkMainPopupState();
    bool IsMenuLocked() const { return menuLocked; }

    // ---- back key ----
    // The Escape press waits here until a fixed step reads it.
    bool backKeyLatched() const { return backKeyLatched_; }
    void LatchBackKey();
    void EnableBackKey();
    // A screen laid over the interface (a service's list, a card) takes the back key while
    // isOpen() holds, before anything beneath it and even while the interface beneath is
    // locked: the screen that asked last first. `back` does what its close button does.
    static void RouteBackKeyTo(Platform::Component& screen, std::function<bool()> isOpen, std::function<void()> back);

    // ---- guides ----
    void ShowMissionSlotTutorial(bool show);
    void ShowExchangeCoinTutorial(bool show);
    void ShowControl01Tutorial(bool show);
    void ShowControl02Tutorial(bool show);
    void ShowControl02Guide() { ShowControl02Tutorial(true); }
    // The guide of a kind, or null while it has not been created (or is gone).
    Guide* GuideOf(GuideKind kind) const;

    // ---- helpers ----
    void PopIn(Platform::RectTransform& rect);
    void PopInWithChild(Platform::RectTransform& rect, Platform::GameObject& object, Platform::Transform& child);
    static void SetGroupVisible(Platform::CanvasGroup& group, bool on);
    static std::string FormatPlusNumber(int n);
    static std::string FormatMinusNumber(int n);
    static void SetFractionText(Platform::Text& text, int a, int b);
    static float GetGridContentHeight(int n);
    // The score as the HUD shows it: six digits, clamped to 0..999999.
    static std::string FormatScore(long long score);
    Platform::Color PaletteColor(int index) const;

    // ---- main popup ----
    // Opens currentPage (or switches to it) or closes the open page, as a routine held
    // in popupRoutine. A request made while one runs first settles the running one
    // where it was going.
    void ToggleMainPopup(bool open);
    void OpenMainPopupPage(int page);
    Platform::Routine OpenMainPopupRoutine(int page);
    Platform::Routine CloseMainPopupRoutine(int page);
    void ShowFreeRewardReady();
    void ShowFreeRewardWaiting();
    void SetInfoButtonVisible(bool show);

    // ---- lobby ----
    void SelectMachineIndex(int n);
    void SetMachineIndexInstant(int n);
    void HideMachineArrows();
    void SetMachineNewBadge(bool on);
    void RefreshMachineLogo();
    void RefreshLogoLabel(int machine, int language);
    void HideMachineLogo();
    void SetPlayButtonHidden(bool hide);
    void HideLobby(float time);
    void ShowLobby(float time);

    // ---- main-menu bar ----
    void SlideMainMenu(int mode);
    void SetMainMenuButtonsState(int mode);
    void LockMainMenuButtons(bool lock);
    void SetShopButtonsLocked(bool locked);
    void TweenMenuButtonColor(int i, int colour);
    void SetMenuButtonColor(int i, int colour);
    void TweenMenuButtonPairColor(int i, int j, int colour);
    void RefreshNewBadges(int kind);

    // ---- play screen ----
    // 0 hides the controller (and blocks the back key), 1 shows it and gives input back,
    // 2 fades a hidden controller in without touching its raycasts.
    void SetControllerVisible(int mode);
    void FadeController(int mode);
    void SwitchController(int mode);
    void SetFastButtonVisible(int show);

    // ---- HUD and top bar ----
    void RefreshCoinAndScore();
    Platform::Routine CountUpScoreRoutine(int amount);
    void SetScoreVisible(int mode);
    void SetTopCoinState(int mode, bool fast);
    void SetCoinHighlight(int mode);
    void ShowCoinGain(const std::string& text);

    // ---- combo ----
    void StartComboDisplay();
    void UpdateComboDisplay();
    void AddComboCoins(int n);
    void CollectComboCoins();
    bool CheckComboBonusPending();
    void PlayComboResult();
    void FadeOutCombo();
    void SlideCombo(bool show);
    // Combo coins paid at combo count c (from the third prize in a row on).
    static int ComboBonus(int c);

    // ---- transition ----
    void PlayTransition(int phase);
    void PlayTransitionSound();

    // ---- language ----
    void ApplyLanguage();
    // The shell's font for a language: slots 0..2 by language, slot 3 for both Chinese.
    static int FontSlot(int language);
    Platform::FontPtr FontFor(int language) const;

    // ---- flags and state other parts read or set ----
    bool inputEnabled = true;
    UiState uiState = UiState::Base;
    UiState previousUiState = UiState::Base;
    bool backKeyBlocked = false;
    // The player state changed while a page was open: closing the main popup saves.
    bool saveOnClose = false;
    bool soundSettingsChanged = false;
    bool menuLocked = false;
    bool popupOpen = false;
    // The main popup's pages (shownPage, currentPage); currentPage is kClosedPage while
    // the popup is closed.
    static constexpr int kSettingsPage = 0;
    static constexpr int kCoinPage = 1;
    static constexpr int kCustomizePage = 2;
    static constexpr int kPrizesPage = 3;
    static constexpr int kClosedPage = 100;
    int shownPage = 0;
    int currentPage = 0;
    Platform::RoutineHandle popupRoutine;
    int comboCoins = 0;
    int freeRewardPulse = 0;

    // ---- resources (scene data) ----
    std::vector<Platform::FontPtr> fonts;
    std::vector<Platform::AnimationCurve> easeCurves;
    std::vector<Platform::Color> palette;
    std::vector<Platform::SpritePtr> indexBoxSprites;
    std::vector<Platform::SpritePtr> popupIcons;
    std::vector<Platform::SpritePtr> hintSprites;
    std::vector<Platform::SpritePtr> rankIcons;
    // The intro template; at creation its live copy under the top bar.
    Platform::Ref<Intro> intro;

    // ---- values fixed at construction ----
    float pageDrop = 0;
    float pageShift = 0;
    Platform::Vector2 arrowShift{180, 0};
    Platform::Vector3 blinkIntervals{0.07f, 1.5f, 2.0f};
    static constexpr Platform::Vector2 popStartScale{0.8f, 0.8f};

    // ---- panels ----
    Platform::Ref<GameCondition> gameCondition;
    Platform::Ref<MissionHud> missionHud;
    Platform::Ref<Prizes> prizes;
    Platform::Ref<MissionMaker> missionMaker;
    Platform::Ref<ShowPrize> showPrize;
    Platform::Ref<CompleteMission> completeMission;
    Platform::Ref<Customize> customize;
    Platform::Ref<SubPopupMaker> subPopupMaker;
    Platform::Ref<ResultFx> resultFx;

    // ---- guides (created on demand; their objects) ----
    Platform::Ref<Platform::GameObject> missionSlotGuide;
    Platform::Ref<Platform::GameObject> exchangeCoinGuide;
    Platform::Ref<Platform::GameObject> control01Guide;
    Platform::Ref<Platform::GameObject> control02Guide;

    // ---- elements found at creation ----
    std::array<UiCanvasG, 2> machineArrows{};
    Platform::Ref<Platform::GameObject> machineNewBadgeObject;
    Platform::Ref<Platform::GameObject> lobbyRoot;
    Platform::Ref<Platform::RectTransform> machineLogoRoot;
    UiImage machineLogoLabel;
    UiImage machineLogo;
    Platform::Ref<Platform::GameObject> playButtonRoot;
    // Where the logo and the play button rest, as the lobby's layout places them: the
    // lobby comes back to these after a machine (neither rests at local y 0).
    float machineLogoHomeY = 0;
    float playButtonHomeY = 0;
    Platform::Ref<Platform::Image> playButtonImage;
    UiCanvasG playButton;
    UiImage fastButton;
    // The play-screen controller ("Canvas_Play/ControllerRoot"): its group and rectangle.
    Platform::Ref<Platform::CanvasGroup> controller;
    Platform::Ref<Platform::RectTransform> controllerRect;
    Platform::Ref<Platform::RectTransform> mainMenuRoot;
    Platform::Ref<Platform::Canvas> mainPopupCanvas;
    // Pages 0..N-1, then "MainPopUpRoot" at rootIndex.
    std::vector<Platform::Ref<Platform::RectTransform>> popupPages;
    int rootIndex = 0;
    std::vector<UiNabTopiaButton> menuButtons;
    std::vector<Platform::Ref<Platform::GameObject>> menuNewBadges;
    std::array<Platform::Ref<Platform::GameObject>, 2> menuLockIcons{};
    UiCanvasG infoButton;
    std::array<UiImage, 2> popupBackgrounds{};
    Platform::Ref<Platform::Text> popupTitle;
    Platform::Ref<Platform::Text> freeRewardTimeText;
    std::array<UiCanvasG, 3> freeRewardGroups{};
    std::array<Platform::Ref<Platform::Text>, 5> coinShopTexts{};
    UiText scoreText;
    ComboWidgets combo;
    UiCanvasG comboCoin;
    Platform::Ref<Platform::Text> comboCoinText;
    Platform::Ref<Platform::Text> coinText;
    Platform::Ref<Platform::RectTransform> topCoin;
    Platform::Ref<Platform::CanvasGroup> topCoinGroup;
    Platform::Ref<Platform::Image> topCoinImage;
    std::array<Platform::Ref<Platform::RectTransform>, 2> transitionRects{};
    std::array<UiCanvasR, 2> transitionRenderers{};
    UiText coinGainText;
    std::vector<Platform::Ref<Platform::GameObject>> languageFlags;
    std::vector<Platform::Ref<Platform::Text>> settingsTexts;
    // Set up by InitializeUi.
    std::vector<Platform::Ref<Platform::Text>> lobbyLabels;
    Platform::Ref<Platform::Image> prizesMenuIcon;
    std::vector<Platform::Ref<Platform::Image>> indexBoxes;

    // ---- what the play screen and the lobby were last asked to show ----
    bool machineNewBadge = false;
    int controllerVisible = 1;
    int fastButtonVisible = 0;
    int comboResults = 0;
    int transition = -1;
    // The look last asked of the main-menu buttons (0 dimmed, 1 normal, 2 normal but the
    // open page, 3 the open page marked).
    int mainMenuButtonsState = 1;

private:
    void FindElements();
    int PageCount() const { return rootIndex; }
    Platform::RectTransform* PopupPage(int page) const;
    void TintPopupBackgrounds(int page);
    void SetPopupTitle(int page, int language);
    void PreparePage(int page);
    void StopFreeRewardPulse();
    // A main popup routine that ends before its last step (killed, failed) leaves the
    // frame settled and gives input and the back key back.
    void SettleCutPopupRoutine(const PopupRoutineGuard& cut);
    friend struct PopupRoutineGuard;
    Platform::Routine ReleaseInputAfterTween(int tween);
    void ReadBackKey();
    bool GiveBackKeyToScreen();
    void ShowGuide(Platform::Ref<Platform::GameObject>& field, const char* templatePath, bool show);
    void FadeControllerTo(float alpha, std::function<void()> done);
    void ApplyMenuButtonColor(int i, int colour, bool tweened);
    int MachineCount() const;
    Platform::SpritePtr MachineIcon(int machine, int icon) const;
    Platform::SpritePtr MachineLabel(int machine, int label) const;
    float MachineLogoPosY(int machine) const;

    static inline UiManager* instance_ = nullptr;
    std::vector<std::string> missingPaths_;
    bool backKeyLatched_ = false;
    // The frame whose Escape press has been taken.
    int64_t backKeyFrame_ = -1;
    // The controller's fade in flight: its tween and the alpha it goes to.
    int controllerTween_ = 0;
    float controllerTarget_ = -1;
    struct BackKeyScreen {
        Platform::Ref<Platform::Component> screen;
        std::function<bool()> isOpen;
        std::function<void()> back;
    };
    std::vector<BackKeyScreen> backKeyScreens_;
    // A press taken by a screen re-arms the key for screens after 0.2 s of its own, so
    // that the interface's block and its delayed release stay untouched.
    double screenKeyRearm_ = -1;
    // Whether the machine was on screen when the popup opened over it.
    bool machineShownBehindPopup_ = true;
};

}  // namespace Nabtopia::Game
