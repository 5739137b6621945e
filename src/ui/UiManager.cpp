/*
 * Binds the interface shell to its widgets and moves them on request. Awake looks the elements up
 * by path and puts them in their hidden starting state; InitializeUi later fills them from the
 * loaded player, and other code then drives lobby, menu bar, controller, score, combo, top coin
 * and transition through small mode numbers. A back key press is latched, taken by a fixed step,
 * offered to the registered screens and then sent where uiState points. inputEnabled and
 * backKeyBlocked are gates shared with the dialogs, so whoever closes one must see that it opens
 * again. Fades and slides run as tweens whose end callbacks finish the job, such as switching an
 * object off or paying coins.
 */
#include "ui/UiManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "controls/ControlManager.h"
#include "controls/NabTopiaButton.h"
#include "core/GameCondition.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "localization/LocalizeTextManager.h"
#include "missions/CompleteMission.h"
#include "missions/Customize.h"
#include "missions/MissionHud.h"
#include "missions/MissionMaker.h"
#include "missions/Prizes.h"
#include "missions/ResultFx.h"
#include "missions/ShowPrize.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/anim/Tween.h"
#include "platform/render/Input.h"
#include "platform/render/Screen.h"
#include "ui/Guide.h"
#include "ui/Intro.h"
#include "ui/SubPopupMaker.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {

// Sound numbers the shell plays.
namespace Sfx {
constexpr int Click = 0;
constexpr int Back = 5;
constexpr int ComboResult = 13;
constexpr int ScoreTick = 15;
constexpr int Transition = 23;
}  // namespace Sfx

// Sub-popups the back key opens.
constexpr int kQuitPopup = 0;
constexpr int kLeaveMachinePopup = 12;

// Main-menu looks (palette indices).
constexpr int kMenuNormal = 9;
constexpr int kMenuOpen = 10;
constexpr int kMenuDimmed = 11;
// These two index the same palette as the menu looks. In SetTopCoinState modes 1 and 3 end on the
// normal colour, modes 2 and 4 on the highlight.
constexpr int kTopCoinNormal = 19;
constexpr int kTopCoinHighlight = 20;

// The largest number that fits the six digits of FormatScore. It limits the text alone:
// CountUpScoreRoutine adds to the stored score without this cap.
constexpr int kMaxScore = 999999;

// Null until a game manager exists, so callers test it. The routines fetch it again after a wait
// instead of keeping the pointer.
User* Player() {
    GameManager* gm = GameManager::Instance();
    return gm ? &gm->user : nullptr;
}

// Without a game manager the lobby is assumed, so the back key would then lead to the quit dialog.
int Screen() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->gameScreen : GameManager::kLobbyScreen;
}

void PlaySound(int number) {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySfx(number);
}

void SetShown(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
void SetShown(const Ref<GameObject>& g, bool on) { SetShown(g.get(), on); }
// Given a component, this switches the whole object that carries it, not the component alone.
template <class T>
void SetShown(const Ref<T>& c, bool on) {
    if (c) c->gameObject().SetActive(on);
}

// Reads the colour back on each call and replaces its alpha alone, so a fade does not undo a tint
// made since the fade began.
void SetAlphaOf(Graphic* g, float a) {
    if (!g) return;
    Color c = g->color();
    c.a = a;
    g->SetColor(c);
}

}  // namespace

void UiManager::Describe(Fields<UiManager>& f) {
    // The two methods are registered because Invoke finds them by these strings; a rename must
    // change the name here and in each Invoke call, including the dialog's call of EnableBackKey.
    f.Field("fonts", &UiManager::fonts)
        .Field("easeCurves", &UiManager::easeCurves)
        .Field("palette", &UiManager::palette)
        .Field("indexBoxSprites", &UiManager::indexBoxSprites)
        .Field("popupIcons", &UiManager::popupIcons)
        .Field("hintSprites", &UiManager::hintSprites)
        .Field("rankIcons", &UiManager::rankIcons)
        .Field("intro", &UiManager::intro)
        .Field("prizes", &UiManager::prizes)
        .Field("missionMaker", &UiManager::missionMaker)
        .Field("showPrize", &UiManager::showPrize)
        .Field("completeMission", &UiManager::completeMission)
        .Field("customize", &UiManager::customize)
        .Field("subPopupMaker", &UiManager::subPopupMaker)
        .Field("resultFx", &UiManager::resultFx)
        .Method("EnableBackKey", &UiManager::EnableBackKey)
        .Method("PlayTransitionSound", &UiManager::PlayTransitionSound);
}

// Off-screen distances follow the screen the shell was made for.
UiManager::UiManager() {
    inputEnabled = true;
    // Half the screen times 2.2 is 1.1 screens: a height of 1000 gives 1100. Something as large as
    // the screen and centred on it is fully outside after such a move, with a tenth to spare.
    pageDrop = static_cast<float>(Platform::Screen::height()) * 0.5f * 2.2f;
    pageShift = static_cast<float>(Platform::Screen::width()) * 0.5f * 2.2f;
}

void UiManager::Awake() {
    instance_ = this;
    FindElements();
}

void UiManager::OnDestroy() {
    // A shell that woke later may already have taken the place; clearing it here unconditionally
    // would drop the newer one.
    if (instance_ == this) instance_ = nullptr;
}

// ---- elements found at creation ----

namespace {

// Looks elements up from a base and keeps the paths that are missing.
class ElementFinder {
public:
    // Holds references to the object and to the list, so a finder must not outlive the call that
    // made it.
    ElementFinder(GameObject& own, std::vector<std::string>& missing) : own_(own), missing_(missing) {}

    // An object with the path that led to it. The object may be null: lookups from such a base
    // quietly give null, so one missing parent makes one report instead of one per descendant.
    struct Base {
        GameObject* go = nullptr;
        std::string path;
    };
    Base Own() { return {&own_, ""}; }
    Base At(const Base& base, const std::string& path) { return {Node(base, path), Join(base.path, path)}; }
    // Finds by position, for elements whose order carries the meaning, such as popup pages and
    // settings rows. An index past the end is reported as, say, "MainPopup/child 5"; a null base
    // is not reported again.
    Base Child(const Base& base, int index) {
        GameObject* g = base.go ? base.go->GetChild(index) : nullptr;
        std::string p = Join(base.path, "child " + std::to_string(index));
        if (base.go && !g) missing_.push_back(p);
        return {g, p};
    }

    GameObject* Node(const Base& base, const std::string& path) {
        if (!base.go) return nullptr;  // the base itself is already reported
        GameObject* g = base.go->Find(path);
        if (!g) missing_.push_back(Join(base.path, path));
        return g;
    }
    // Two different reports are possible: Node records a missing object by its path, while Of
    // records an object that lacks the component by the path with the type in brackets.
    template <class T>
    T* Get(const Base& base, const std::string& path) {
        return Of<T>(Node(base, path), Join(base.path, path));
    }
    // RectTransform has its own branch because it is fetched through rectTransform() instead of
    // GetComponent, and its report is spelled out for the same reason. A null object returns
    // early, as Node has already dealt with it.
    template <class T>
    T* Of(GameObject* g, const std::string& where) {
        if (!g) return nullptr;
        T* c = nullptr;
        if constexpr (std::is_same_v<T, RectTransform>) c = g->rectTransform();
        else c = g->GetComponent<T>();
        if (!c) {
            if constexpr (std::is_same_v<T, RectTransform>) missing_.push_back(where + " (RectTransform)");
            else missing_.push_back(where + " (" + T::TypeName + ")");
        }
        return c;
    }
    template <class T>
    T* Of(const Base& base) {
        return Of<T>(base.go, base.path);
    }
    // Both parts must sit on the same object. They are checked separately, so one may be null
    // while the other is set, and users of the pair test the part they need.
    UiCanvasG CanvasG(const Base& base, const std::string& path) {
        GameObject* g = Node(base, path);
        std::string where = Join(base.path, path);
        return {Of<RectTransform>(g, where), Of<CanvasGroup>(g, where)};
    }
    UiImage ImageAt(const Base& base, const std::string& path) {
        GameObject* g = Node(base, path);
        std::string where = Join(base.path, path);
        return {Of<Image>(g, where), Of<RectTransform>(g, where)};
    }

private:
    // An empty base adds no slash: "" and "Canvas_Play" give "Canvas_Play", while "Canvas_Play"
    // and "Button_Fast" give "Canvas_Play/Button_Fast".
    static std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "/" + b; }
    GameObject& own_;
    std::vector<std::string>& missing_;
};

}  // namespace

void UiManager::FindElements() {
    // The finder appends to this list throughout the method, so it must start empty or an older
    // search would show up in the log at the end.
    missingPaths_.clear();
    ElementFinder find(gameObject(), missingPaths_);
    using Base = ElementFinder::Base;
    const Base own = find.Own();
    const Base lobby = find.At(own, "Canvas_LobbyMain/LobbyMainRoot");
    const Base play = find.At(own, "Canvas_Play");
    const Base menu = find.At(own, "Canvas_MainMenu");
    const Base popup = find.At(own, "Canvas_MainPopup");
    const Base hud = find.At(own, "Canvas_Hud");
    const Base top = find.At(own, "Canvas_Top");

    // Lobby.
    machineArrows[0] = find.CanvasG(lobby, "SelectMachine/ChangeLeft");
    machineArrows[1] = find.CanvasG(lobby, "SelectMachine/ChangeRight");
    machineNewBadgeObject = find.Node(lobby, "SelectMachine/ChangeRight/Image_New");
    lobbyRoot = lobby.go;
    machineLogoRoot = find.Get<RectTransform>(lobby, "SelectMachine/MachineLogo");
    machineLogoLabel = find.ImageAt(lobby, "SelectMachine/MachineLogo/Image_MachineLogo/Image_LogoLabel");
    // Hidden until RefreshLogoLabel decides whether the player's language has a label.
    SetShown(machineLogoLabel.image, false);
    machineLogo = find.ImageAt(lobby, "SelectMachine/MachineLogo/Image_MachineLogo");
    // The resting height is read now, before HideLobby can move the logo away; ShowLobby slides
    // back to this value. The play button's height is kept below for the same reason.
    if (machineLogoRoot) machineLogoHomeY = machineLogoRoot->anchoredPosition.y;
    const Base playRoot = find.At(lobby, "PlayButtonRoot");
    playButtonRoot = playRoot.go;
    if (RectTransform* rect = playButtonRoot ? playButtonRoot->rectTransform() : nullptr)
        playButtonHomeY = rect->anchoredPosition.y;
    playButtonImage = find.Get<Image>(playRoot, "Unlock/Button_Play");
    playButton = find.CanvasG(playRoot, "Unlock");
    // The play button stays invisible and deaf to touches until InitializeUi has a loaded player
    // and sets both back.
    if (playButton.canvasG) {
        playButton.canvasG->SetAlpha(0);
        playButton.canvasG->blocksRaycasts = false;
    }
    // The result is not kept. The lookup puts a missing box parent on the report, since
    // InitializeUi finds the object by itself and just skips the boxes without it.
    find.Node(playRoot, "SelectIndexBox");

    // Play screen.
    fastButton = find.ImageAt(play, "Button_Fast");
    // SetFastButtonVisible fades from whatever alpha the image has, so starting at 0 is what makes
    // the first appearance a fade. Touches stay off until that fade ends.
    if (fastButton.image) {
        fastButton.image->SetColor({1, 1, 1, 0});
        fastButton.image->raycastTarget = false;
        SetShown(fastButton.image, false);
    }
    {
        GameObject* root = find.Node(play, "ControllerRoot");
        controller = find.Of<CanvasGroup>(root, "Canvas_Play/ControllerRoot");
        controllerRect = find.Of<RectTransform>(root, "Canvas_Play/ControllerRoot");
        // Alpha 0 is more than a look here: SetControllerVisible reads the alpha as the
        // controller's state and fades in only from 0.
        if (controller) {
            controller->gameObject().SetActive(true);
            controller->SetAlpha(0);
            controller->blocksRaycasts = false;
            controller->gameObject().SetActive(false);
        }
    }

    // Main-menu bar.
    const Base menuRoot = find.At(menu, "MainMenuRoot");
    mainMenuRoot = find.Of<RectTransform>(menuRoot);
    // Looked up for the missing-element report alone; nothing is stored.
    find.Node(menu, "Image_DialogueButton");

    // Main popup frame and pages.
    mainPopupCanvas = find.Of<Canvas>(popup);
    if (mainPopupCanvas) mainPopupCanvas->SetEnabled(false);
    const Base pagesBase = find.At(popup, "MainPopUpRoot/MainPopup");
    // The order of the children is the page number: page k belongs to menu button k and is what
    // currentPage is compared with. Reordering the children in the scene renumbers the pages.
    popupPages.clear();
    std::vector<Base> pages;
    if (pagesBase.go) {
        for (int k = 0; k < pagesBase.go->childCount(); ++k) {
            pages.push_back(find.Child(pagesBase, k));
            RectTransform* rt = find.Of<RectTransform>(pages.back());
            popupPages.emplace_back(rt);
            SetShown(pages.back().go, false);
        }
    }
    // The index is taken before the popup's root is appended, so it names the entry after the last
    // page: with four pages they are 0 to 3 and the root is 4.
    rootIndex = static_cast<int>(popupPages.size());
    popupPages.emplace_back(find.Get<RectTransform>(popup, "MainPopUpRoot"));

    menuButtons.clear();
    menuNewBadges.clear();
    const Base buttonsBase = find.At(menuRoot, "MainMenuButton");
    // One button per page found, so buttons and pages cannot differ in number. Label and icon are
    // taken as the button's first and second child, which fixes their order in the scene.
    for (int k = 0; k < static_cast<int>(pages.size()); ++k) {
        Base b = find.Child(buttonsBase, k);
        UiNabTopiaButton entry;
        entry.rectT = find.Of<RectTransform>(b);
        entry.button = find.Of<NabTopiaButton>(b);
        entry.label = find.Of<Text>(find.Child(b, 0));
        entry.icon = find.Of<Image>(find.Child(b, 1));
        menuButtons.push_back(entry);
        menuNewBadges.emplace_back(find.Node(b, "Image_New"));
        // Only pages 2 and 3 have a lock icon; they go to slots 0 and 1.
        if (k == 2 || k == 3) menuLockIcons[static_cast<size_t>(k - 2)] = find.Node(b, "Image_Icon_Lock");
    }
    // A page that is absent leaves no failed lookup behind, because the children were simply
    // counted; this entry makes the shortage visible in the log.
    if (pages.size() < 4) missingPaths_.push_back("Canvas_MainPopup/MainPopUpRoot/MainPopup: four pages");

    infoButton = find.CanvasG(popup, "MainPopUpRoot/Button_Info");
    SetShown(infoButton.rectT ? &infoButton.rectT->gameObject() : nullptr, false);
    popupBackgrounds[0] = find.ImageAt(popup, "MainPopUpRoot/Image_Background01");
    popupBackgrounds[1] = find.ImageAt(popup, "MainPopUpRoot/Image_Background02");
    popupTitle = find.Get<Text>(popup, "MainPopUpRoot/Text_Label");

    // A page that does not exist is skipped, so the fixed page numbers below are harmless with a
    // shorter list. Colours come from the palette, which answers white for an index it lacks.
    auto tintPage = [&](size_t page, const char* path, int colour) {
        if (page >= pages.size()) return;
        if (Image* img = find.Get<Image>(pages[page], path)) img->SetColor(PaletteColor(colour));
    };
    tintPage(0, "Menu/Image_Subtitle", 0);
    tintPage(0, "Audio/Image_Subtitle", 0);
    tintPage(1, "FreeCoin/Image_Subtitle", 2);
    tintPage(2, "Top/Image_Subtitle", 4);
    tintPage(3, "Top/Image_Subtitle", 6);

    if (pages.size() > 1) {
        const Base coins = pages[1];
        freeRewardTimeText = find.Get<Text>(coins, "FreeCoin/FreeReward/Button_Inactive/Text_Time");
        freeRewardGroups[0] = find.CanvasG(coins, "FreeCoin/FreeReward/Button_Inactive");
        freeRewardGroups[1] = find.CanvasG(coins, "FreeCoin/FreeReward/Button_Active");
        freeRewardGroups[2] = find.CanvasG(coins, "FreeCoin/FreeReward/Image_Active");
        // The order is the word number: ApplyLanguage writes coin shop word i into text i, so a
        // new text must be added at the place its word has in the table.
        const char* texts[5] = {"FreeCoin/FreeReward/Text_Label", "FreeCoin/FreeReward/Button_Active/Text_Label",
                                "FreeCoin/WatchingAds/Text_Label", "FreeCoin/WatchingAds/Button_WatchingAds/Text_Label",
                                "FreeCoin/Image_Subtitle/Text_Subtitle"};
        for (size_t i = 0; i < 5; ++i) coinShopTexts[i] = find.Get<Text>(coins, texts[i]);
    }

    // HUD.
    missionHud = find.Get<MissionHud>(hud, "MissionHudRoot");
    scoreText.rectT = find.Get<RectTransform>(hud, "ScoreRoot");
    scoreText.text = find.Get<Text>(hud, "ScoreRoot/Text_Score");
    SetShown(scoreText.rectT ? &scoreText.rectT->gameObject() : nullptr, true);
    combo.root = find.Node(hud, "Combo");
    SetShown(combo.root, false);
    combo.comboRect = find.Get<RectTransform>(hud, "Combo/Combo_Root");
    combo.comboGroup = find.Get<CanvasGroup>(hud, "Combo/Combo_Root");
    combo.countText.text = find.Get<Text>(hud, "Combo/Combo_Root/Text_Combo");
    combo.countText.rectT = combo.countText.text ? &combo.countText.text->rectTransform() : nullptr;
    combo.resultText.rectT = find.Get<RectTransform>(hud, "Combo/Combo_Result");
    combo.resultText.text = find.Get<Text>(hud, "Combo/Combo_Result/Text_Result");
    combo.resultGroup = find.Get<CanvasGroup>(hud, "Combo/Combo_Result");
    // The result text has its own object beside Combo_Root, not under it. That is why
    // PlayComboResult can fade the count away while the result slides in.
    SetShown(combo.resultGroup, false);
    combo.badgeRect = find.Get<RectTransform>(hud, "Combo/Combo_Root/Image_ComboX");
    combo.badge = combo.badgeRect ? &combo.badgeRect->gameObject() : nullptr;
    SetShown(combo.badge, false);
    comboCoin = find.CanvasG(hud, "Combo/Combo_Coin");
    SetShown(comboCoin.canvasG, false);
    comboCoinText = find.Get<Text>(hud, "Combo/Combo_Coin/Text_Coin");

    // Top bar.
    gameCondition = find.Get<GameCondition>(top, "GameCondition");
    // The field may point at an object that is not live in the scene. Then a copy is made under
    // the top bar and the field is turned to the copy, so later users reach the one on screen. An
    // intro that is already live is left alone.
    if (intro && !intro->gameObject().isLive() && top.go) {
        intro = Instantiate(*intro, top.go);
        if (intro) {
            intro->transform().SetLocalPosition(Vector3::Zero());
            intro->transform().SetLocalScale(Vector3::One());
        }
    }
    coinText = find.Get<Text>(top, "CoinRoot/Coin/Text_Coin");
    {
        GameObject* coin = find.Node(top, "CoinRoot/Coin");
        topCoin = find.Of<RectTransform>(coin, "Canvas_Top/CoinRoot/Coin");
        topCoinGroup = find.Of<CanvasGroup>(coin, "Canvas_Top/CoinRoot/Coin");
        topCoinImage = find.Of<Image>(coin, "Canvas_Top/CoinRoot/Coin");
        if (topCoinImage) topCoinImage->SetColor(PaletteColor(kTopCoinNormal));
    }
    transitionRects[0] = find.Get<RectTransform>(top, "Transition");
    transitionRects[1] = find.Get<RectTransform>(top, "Transition/Image_Logo");
    SetShown(transitionRects[0] ? &transitionRects[0]->gameObject() : nullptr, false);
    // The logo waits one pageShift to the left, out of sight, where phase 0 of PlayTransition
    // starts it.
    if (transitionRects[1]) transitionRects[1]->SetAnchoredPosition({-pageShift, 0});
    for (size_t i = 0; i < 2; ++i) {
        const char* path = i == 0 ? "Transition/Image_Background" : "Transition/Image_Logo";
        GameObject* g = find.Node(top, path);
        transitionRenderers[i] = {find.Of<RectTransform>(g, std::string("Canvas_Top/") + path),
                                  find.Of<CanvasRenderer>(g, std::string("Canvas_Top/") + path)};
    }
    if (transitionRenderers[0].canvasR) transitionRenderers[0].canvasR->SetAlpha(0);
    coinGainText.rectT = find.Get<RectTransform>(top, "CoinRoot/Coin/Text_Coin_Add");
    coinGainText.text = find.Get<Text>(top, "CoinRoot/Coin/Text_Coin_Add");
    if (coinGainText.text) {
        // White with alpha 0, then inactive: ShowCoinGain changes the alpha alone, so the white
        // set here stays the colour of the text.
        coinGainText.text->SetColor({1, 1, 1, 0});
        SetShown(coinGainText.text, false);
    }

    // The dialog stays hidden until a caller shows one.
    if (subPopupMaker) subPopupMaker->gameObject().SetActive(false);

    // Language marks.
    languageFlags.clear();
    // Mark i is the first child of flag i, and i is the language number; the dialog's
    // ShowLanguageMarks relies on the same nesting.
    const Base languages = find.At(own, "Canvas_SubPopup/SubPopup/Common/Language");
    if (languages.go)
        for (int i = 0; i < languages.go->childCount(); ++i)
            languageFlags.emplace_back(find.Child(find.Child(languages, i), 0).go);

    // Settings texts: one per row of the list, then the audio and subtitle labels.
    settingsTexts.clear();
    if (!pages.empty()) {
        const Base rows = find.At(pages[0], "Setting/ScrollView/Viewport/Content");
        if (rows.go)
            for (int i = 0; i < rows.go->childCount(); ++i)
                settingsTexts.emplace_back(find.Get<Text>(find.Child(rows, i), "Text_Label"));
        // These follow the rows and so take the next word keys. With 8 rows, Text_Music gets key 8
        // and the audio subtitle key 11; a row added to the list moves them up by one.
        for (const char* path : {"Audio/Button/Text_Music", "Audio/Button/Text_Sound", "Menu/Image_Subtitle/Text_Subtitle",
                                 "Audio/Image_Subtitle/Text_Subtitle"})
            settingsTexts.emplace_back(find.Get<Text>(pages[0], path));
    }

    // The log names the first path and the count, while the full list stays in missingPaths_. A
    // shell without children logs nothing, even though the lookups fail there too.
    if (!missingPaths_.empty() && gameObject().childCount() > 0)
        Log::Error("interface shell: ", missingPaths_.size(), " elements missing, first \"", missingPaths_.front(), "\"");
}

// ---- set-up for the loaded player state ----

void UiManager::InitializeUi() {
    // Needs the player already loaded, as machine, flags and language are read from it. It may run
    // again after another load, so the steps below replace what an earlier run left.
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    User& user = gm->user;
    const int machine = user.currMachineId;

    if (prizes) prizes->Init();
    if (missionHud) missionHud->Init();
    RefreshCoinAndScore();

    if (menuButtons.size() > 3 && menuButtons[3].rectT)
        if (GameObject* icon = menuButtons[3].rectT->gameObject().Find("Image_Icon_Prizes"))
            prizesMenuIcon = icon->GetComponent<Image>();
    if (prizesMenuIcon) {
        // Each machine carries its pictures by number: 0 is the logo, 4 the prizes button's icon,
        // 5 the play button.
        prizesMenuIcon->sprite = MachineIcon(machine, 4);
        prizesMenuIcon->SetNativeSize();
    }
    if (playButtonImage) playButtonImage->sprite = MachineIcon(machine, 5);

    if (missionMaker) missionMaker->Init();
    if (showPrize) showPrize->Init();
    if (completeMission) completeMission->Init();
    if (customize) {
        customize->Init();
        customize->Refresh();
    }
    if (subPopupMaker) subPopupMaker->BindWidgets();

    // Index boxes, one per machine; a second run (a cloud load) replaces the first's.
    for (auto& box : indexBoxes)
        if (box) Engine::Require().DestroyImmediate(&box->gameObject());
    // The old boxes were destroyed at once, not at the end of the frame, so they do not stand
    // beside the new ones. The list is cleared after that, before it is filled again.
    indexBoxes.clear();
    GameObject* boxParent = lobbyRoot ? lobbyRoot->Find("PlayButtonRoot/SelectIndexBox") : nullptr;
    const GameObject* boxTemplate = Resources::Load("Prefabs/Ui/IndexBox");
    const int n = MachineCount();
    if (boxParent && boxTemplate) {
        // Centres the row at a spacing of 30. With four machines x0 is 3 * -30 / 2 = -45 and the
        // boxes stand at -45, -15, 15 and 45; a single box stands at 0.
        const float x0 = n >= 2 ? (n - 1) * -30.0f / 2.0f : 0.0f;
        for (int i = 0; i < n; ++i) {
            GameObject* box = Instantiate(*boxTemplate, boxParent);
            box->transform().SetLocalPosition({x0 + 30.0f * i, 0, 0});
            box->transform().SetLocalScale(Vector3::One());
            indexBoxes.emplace_back(box->GetComponent<Image>());
        }
    }

    for (int i = 0; i < static_cast<int>(menuButtons.size()); ++i) SetMenuButtonColor(i, kMenuNormal);

    SetShopButtonsLocked(false);
    if (playButton.canvasG) {
        playButton.canvasG->SetAlpha(1);
        playButton.canvasG->blocksRaycasts = true;
    }
    // Slot 0 exists even when the label is not found, and then holds null. It must be filled
    // before ApplyLanguage at the end, which writes the play label through it.
    lobbyLabels.assign(1, nullptr);
    if (playButton.rectT)
        if (GameObject* label = playButton.rectT->gameObject().Find("Button_Play/Text_Label"))
            lobbyLabels[0] = label->GetComponent<Text>();

    // With false, the guide is copied from its template and kept hidden, so showing it later costs
    // no loading. A tutorial the player has finished is not prepared.
    if (!user.tutorial) ShowControl01Tutorial(false);
    if (!user.control02Tutorial) ShowControl02Tutorial(false);
    if (!user.prizeShopTutorial) ShowMissionSlotTutorial(false);
    if (!user.exchangeCoinTutorial) ShowExchangeCoinTutorial(false);

    RefreshNewBadges(2);
    SelectMachineIndex(machine);

    if (machineLogo.image) {
        machineLogo.image->sprite = MachineIcon(machine, 0);
        if (machineLogo.image->sprite) machineLogo.image->SetNativeSize();
        machineLogo.rectT->SetLocalScale(Vector3::One());
        machineLogo.rectT->SetAnchoredPosition({0, MachineLogoPosY(machine)});
    }

    // The toggles show the state just loaded, not the one at creation.
    for (NabTopiaButton* b : gameObject().GetComponentsInChildren<NabTopiaButton>(true))
        if (b->IsToggle()) b->RefreshToggleFromUser();

    // Last, because it writes into the labels gathered above and passes language and font on to
    // the panels that were initialised earlier in this method.
    ApplyLanguage();
}

// ---- overlay state ----

void UiManager::SetUiState(UiState state) {
    // Remembers a single step back. Two calls in a row lose the state before the first: from Base
    // to MainPopup to SubPopup, the way back knows MainPopup but not Base.
    previousUiState = uiState;
    uiState = state;
}

void UiManager::RestorePreviousUiState() {
    uiState = previousUiState;
    // The one remembered step is now used up, so a second restore without a new SetUiState lands
    // on Base.
    previousUiState = UiState::Base;
}

void UiManager::ResolveBackUiState() {
    // The way back when a dialog closes over the prize viewer, which has a parent of its own. In
    // the lobby a CollectionPrize viewer becomes current again with MainPopup behind it, so
    // closing the viewer next leads to the popup. RestorePreviousUiState would put Base there
    // instead.
    uiState = previousUiState;
    const int screen = Screen();
    if (screen == GameManager::kLobbyScreen) {
        previousUiState = UiState::MainPopup;
    } else if (screen == GameManager::kMissionMakerScreen || screen == GameManager::kMachineScreen) {
        // Off the lobby the state beneath depends on the viewer: a collection prize was opened
        // from the popup, a won prize lies over the plain screen. For other states the remembered
        // one is kept.
        if (uiState == UiState::CollectionPrize) previousUiState = UiState::MainPopup;
        else if (uiState == UiState::WonPrize) previousUiState = UiState::Base;
    }
}

// Unlike SetUiState this leaves previousUiState untouched. The cloud dialogs use it when they
// slide out.
void UiManager::MarkMainPopupState() { uiState = UiState::MainPopup; }

// ---- back key ----

// A press seen in a frame is latched until a fixed step takes it: a frame can run no
// fixed step at all, and the press must not be lost then.
void UiManager::LatchBackKey() { backKeyLatched_ = true; }

// The first fixed step of the press's frame takes it; a frame without one leaves it
// latched for the next frame's step.
void UiManager::FixedUpdate() {
    // The frame number lets one press count once, although Update and several fixed steps of the
    // same frame can see the same key-down. Without it, the second step would latch again what the
    // first had just taken.
    if (Input::GetKeyDown(KeyCode::Escape) && backKeyFrame_ != Time::frameCount()) {
        backKeyFrame_ = Time::frameCount();
        LatchBackKey();
    }
    ReadBackKey();
}

void UiManager::Update() {
    // Covers frames in which no fixed step runs. If a step of this frame has already seen the
    // press, the frame numbers match and nothing is latched twice.
    if (Input::GetKeyDown(KeyCode::Escape) && backKeyFrame_ != Time::frameCount()) {
        backKeyFrame_ = Time::frameCount();
        LatchBackKey();
    }
}

void UiManager::ReadBackKey() {
    if (!backKeyLatched_) return;
    // Taken by this step whatever happens: a press that finds the key blocked is dropped.
    backKeyLatched_ = false;
    // Registered screens come before the two gates below, so they get the key even while
    // backKeyBlocked is set or input is off.
    if (GiveBackKeyToScreen()) return;
    if (backKeyBlocked || !inputEnabled) return;
    // Holds further presses off for 0.2 s while the action starts. Code that needs the key blocked
    // for longer must also deal with this pending release, or it would unblock the key early.
    backKeyBlocked = true;
    Invoke("EnableBackKey", 0.2f);
    switch (uiState) {
    case UiState::MainPopup:
        PlaySound(Sfx::Click);
        ToggleMainPopup(false);
        break;
    case UiState::SubPopup:
        PlaySound(Sfx::Back);
        if (SubPopupMaker* p = subPopupMaker ? subPopupMaker.get() : SubPopupMaker::Instance()) p->Close();
        break;
    case UiState::CollectionPrize:
    case UiState::WonPrize:
        PlaySound(Sfx::Back);
        if (showPrize) showPrize->Close();
        break;
    case UiState::PrizeDetail:
        if (prizes) prizes->CloseNameLabel();
        break;
    // With nothing open, the lobby asks about quitting and the machine screen about leaving. On
    // other screens the press does nothing, apart from the 0.2 s block.
    case UiState::Base: {
        const int screen = Screen();
        SubPopupMaker* p = subPopupMaker ? subPopupMaker.get() : SubPopupMaker::Instance();
        if (screen == GameManager::kLobbyScreen) {
            PlaySound(Sfx::Back);
            if (p) p->Show(kQuitPopup);
        } else if (screen == GameManager::kMachineScreen) {
            PlaySound(Sfx::Back);
            if (p) p->Show(kLeaveMachinePopup);
        }
        break;
    }
    }
}

void UiManager::EnableBackKey() { backKeyBlocked = false; }

void UiManager::RouteBackKeyTo(Component& screen, std::function<bool()> isOpen, std::function<void()> back) {
    UiManager* ui = Instance();
    if (!ui) return;
    auto& list = ui->backKeyScreens_;
    // Registering a screen again replaces its old entry, and entries of destroyed screens go at
    // the same time. The new entry lands at the end of the list, which makes it the first to be
    // asked.
    std::erase_if(list, [&](const BackKeyScreen& s) { return !s.screen || s.screen.get() == &screen; });
    list.push_back({&screen, std::move(isOpen), std::move(back)});
}

bool UiManager::GiveBackKeyToScreen() {
    // Runs from the newest entry to the oldest. Erasing entry i shifts only entries already
    // visited, so none is skipped.
    for (size_t i = backKeyScreens_.size(); i-- > 0;) {
        BackKeyScreen& s = backKeyScreens_[i];
        // A closed screen loses its entry here, not just its turn, so a screen has to register
        // again when it opens.
        if (!s.screen || !s.isOpen || !s.isOpen()) {
            backKeyScreens_.erase(backKeyScreens_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // An open screen keeps the press from what lies beneath, also when it comes too soon.
        if (Time::timeAsDouble() < screenKeyRearm_) return true;
        // Two presses handled by screens are at least 0.2 s apart. This is kept separately from
        // backKeyBlocked, which such presses neither read nor set.
        screenKeyRearm_ = Time::timeAsDouble() + 0.2;
        PlaySound(Sfx::Back);
        // The call may open or close screens: it runs on its own copy.
        std::function<void()> back = s.back;
        if (back) back();
        return true;
    }
    return false;
}

// ---- guides ----

void UiManager::ShowGuide(Ref<GameObject>& field, const char* templatePath, bool show) {
    // The copy is made once and kept in the field. If the template or the canvas is not there, the
    // field stays empty and the next call tries again.
    if (!field) {
        const GameObject* tpl = Resources::Load(templatePath);
        GameObject* parent = gameObject().Find("Canvas_SubPopup");
        if (!tpl || !parent) return;
        GameObject* copy = Instantiate(*tpl, parent);
        copy->transform().SetLocalPosition(Vector3::Zero());
        copy->transform().SetLocalScale(Vector3::One());
        // Last among its siblings, so the guide is drawn over the dialog that shares its canvas.
        copy->transform().SetAsLastSibling();
        copy->SetActive(false);
        field = copy;
    }
    // False prepares the guide without hiding one that is already open.
    if (show) field->SetActive(true);
}

void UiManager::ShowMissionSlotTutorial(bool show) { ShowGuide(missionSlotGuide, "Prefabs/Ui/MissionSlotTutorial", show); }
void UiManager::ShowExchangeCoinTutorial(bool show) { ShowGuide(exchangeCoinGuide, "Prefabs/Ui/ExchangeCoinTutorial", show); }
void UiManager::ShowControl01Tutorial(bool show) { ShowGuide(control01Guide, "Prefabs/Ui/Control01Tutorial", show); }
void UiManager::ShowControl02Tutorial(bool show) { ShowGuide(control02Guide, "Prefabs/Ui/Control02Tutorial", show); }

Guide* UiManager::GuideOf(GuideKind kind) const {
    const Ref<GameObject>* field = nullptr;
    switch (kind) {
    case GuideKind::MissionSlot: field = &missionSlotGuide; break;
    case GuideKind::ExchangeCoin: field = &exchangeCoinGuide; break;
    case GuideKind::Control01: field = &control01Guide; break;
    case GuideKind::Control02: field = &control02Guide; break;
    }
    // Gives null for a guide that ShowGuide has not created yet.
    GameObject* g = field ? field->get() : nullptr;
    return g ? g->GetComponent<Guide>() : nullptr;
}

// ---- helpers ----

// A pop-in gives input back when its tween ends, however it ends: a tween cancelled by
// something else must not leave the interface locked.
Routine UiManager::ReleaseInputAfterTween(int tween) {
    co_await WaitUntil([tween] { return !Tweens::IsRunning(tween); });
    inputEnabled = true;
}

void UiManager::PopIn(RectTransform& rect) {
    // The small scale is set before the object is switched on, so it is not seen at full size
    // first. Input is only given back here, when the tween is over; holding it beforehand is up to
    // the caller.
    rect.SetLocalScale({popStartScale.x, popStartScale.y, 1});
    rect.gameObject().SetActive(true);
    auto t = Tweens::Scale(rect, Vector3::One(), 0.28f);
    if (!easeCurves.empty()) t.SetEase(easeCurves[0]);
    Routines::Start(ReleaseInputAfterTween(t.id()), Phase::Frame, *this);
}

void UiManager::PopInWithChild(RectTransform& rect, GameObject& object, Transform& child) {
    Tweens::Cancel(rect.gameObject());
    rect.SetLocalScale({popStartScale.x, popStartScale.y, 1});
    // The child's scale at the time of the call is taken as its final one, and it grows there from
    // 80 percent. It should therefore be at rest: read in the middle of another scale tween, the
    // passing value would become the final size.
    const Vector3 s = child.localScale();
    child.SetLocalScale(s * 0.8f);
    object.SetActive(true);
    child.gameObject().SetActive(true);
    if (ControlManager* cm = ControlManager::Instance(); cm && cm->previewRig) cm->previewRig->SetActive(true);
    auto c = Tweens::Scale(child, s, 0.26f);
    auto r = Tweens::Scale(rect, Vector3::One(), 0.26f);
    if (!easeCurves.empty()) {
        c.SetEase(easeCurves[0]);
        r.SetEase(easeCurves[0]);
    }
    // Both tweens last 0.26 s, so waiting for the panel's covers the child's as well.
    Routines::Start(ReleaseInputAfterTween(r.id()), Phase::Frame, *this);
}

void UiManager::SetGroupVisible(CanvasGroup& group, bool on) {
    // Alpha and touches change together, since a group with alpha 0 would otherwise still catch
    // touches meant for what lies beneath.
    group.SetAlpha(on ? 1.0f : 0.0f);
    group.blocksRaycasts = on;
}

std::string UiManager::FormatPlusNumber(int n) { return "+" + std::to_string(n); }
// Expects the amount without its sign: 5 gives "-5", but -5 would give "--5".
std::string UiManager::FormatMinusNumber(int n) { return "-" + std::to_string(n); }

void UiManager::SetFractionText(Text& text, int a, int b) { text.SetText(std::to_string(a) + "/" + std::to_string(b)); }

float UiManager::GetGridContentHeight(int n) {
    // Three items per row, 320 per row and 50 on top. Seven items need three rows, so 3 * 320 + 50
    // = 1010; an empty grid still gets 50.
    return static_cast<float>(std::ceil(static_cast<double>(n) / 3.0)) * 320.0f + 50.0f;
}

std::string UiManager::FormatScore(long long score) {
    char buf[16];
    // Clamping first keeps the text at exactly six characters, well inside the buffer: 42 gives
    // "000042", -5 gives "000000" and 1234567 gives "999999".
    std::snprintf(buf, sizeof buf, "%06lld", std::clamp<long long>(score, 0, kMaxScore));
    return buf;
}

Color UiManager::PaletteColor(int index) const {
    // White stands in for an index outside the palette, so a short palette shows as missing tint
    // and not as a bad read.
    if (index < 0 || index >= static_cast<int>(palette.size())) return {1, 1, 1, 1};
    return palette[static_cast<size_t>(index)];
}

int UiManager::MachineCount() const {
    GameManager* gm = GameManager::Instance();
    return gm ? static_cast<int>(gm->machines.size()) : 0;
}

SpritePtr UiManager::MachineIcon(int machine, int icon) const {
    GameManager* gm = GameManager::Instance();
    // Null for an unknown machine, an unknown icon number or an empty slot. The logo code tests
    // the sprite before taking its native size for that reason.
    if (!gm || machine < 0 || machine >= static_cast<int>(gm->machines.size())) return nullptr;
    const auto& icons = gm->machines[static_cast<size_t>(machine)].Icon;
    if (icon < 0 || icon >= static_cast<int>(icons.size()) || !icons[static_cast<size_t>(icon)]) return nullptr;
    return icons[static_cast<size_t>(icon)];
}

SpritePtr UiManager::MachineLabel(int machine, int label) const {
    GameManager* gm = GameManager::Instance();
    if (!gm || machine < 0 || machine >= static_cast<int>(gm->machines.size())) return nullptr;
    const auto& labels = gm->machines[static_cast<size_t>(machine)].label;
    if (label < 0 || label >= static_cast<int>(labels.size()) || !labels[static_cast<size_t>(label)]) return nullptr;
    return labels[static_cast<size_t>(label)];
}

float UiManager::MachineLogoPosY(int machine) const {
    GameManager* gm = GameManager::Instance();
    if (!gm || machine < 0 || machine >= static_cast<int>(gm->machines.size())) return 0;
    return gm->machines[static_cast<size_t>(machine)].logoPosY;
}

// ---- lobby ----

void UiManager::SelectMachineIndex(int n) {
    for (size_t i = 0; i < indexBoxes.size(); ++i)
        if (indexBoxes[i] && indexBoxSprites.size() >= 2)
            indexBoxes[i]->sprite = indexBoxSprites[static_cast<int>(i) == n ? 0 : 1];
    // No arrow where there is nothing to go to: of three machines, index 0 has no left arrow and
    // index 2 no right one, as 2 + 1 equals the count.
    const bool left = n != 0;
    const bool right = n + 1 != MachineCount();
    for (size_t a = 0; a < 2; ++a) {
        // The arrow that is not wanted is just passed over. HideMachineArrows or
        // SetMachineIndexInstant is what hides it.
        if (!(a == 0 ? left : right)) continue;
        CanvasGroup* group = machineArrows[a].canvasG.get();
        if (!group) continue;
        Ref<CanvasGroup> ref = group;
        // Touches are accepted only once the fade has finished, 0.6 s after the call, so an arrow
        // cannot be pressed while it is still appearing.
        Tweens::Value(group->gameObject(), 0.0f, 1.0f, 0.15f)
            .SetDelay(0.45f)
            .SetEase(Ease::InOutSine)
            .OnUpdate([ref](float v) {
                if (ref) ref->SetAlpha(v);
            })
            .OnComplete([ref] {
                if (ref) ref->blocksRaycasts = true;
            });
    }
}

void UiManager::SetMachineIndexInstant(int n) {
    for (size_t i = 0; i < indexBoxes.size(); ++i)
        if (indexBoxes[i] && indexBoxSprites.size() >= 2)
            indexBoxes[i]->sprite = indexBoxSprites[static_cast<int>(i) == n ? 0 : 1];
    // Unlike SelectMachineIndex, this sets both arrows, including the one to hide, and needs no
    // earlier call of HideMachineArrows.
    if (machineArrows[0].canvasG) SetGroupVisible(*machineArrows[0].canvasG, n != 0);
    if (machineArrows[1].canvasG) SetGroupVisible(*machineArrows[1].canvasG, n + 1 != MachineCount());
}

void UiManager::HideMachineArrows() {
    for (auto& arrow : machineArrows) {
        CanvasGroup* group = arrow.canvasG.get();
        // blocksRaycasts serves as the mark of a fully shown arrow. Skipping the others keeps a
        // repeated call from starting the fade at alpha 1 again, which would flash a hidden arrow.
        if (!group || !group->blocksRaycasts) continue;
        group->blocksRaycasts = false;
        Tweens::Cancel(group->gameObject());
        Tweens::Alpha(*group, 0.0f, 0.15f).From(1.0f).SetEase(Ease::InOutSine);
    }
}

void UiManager::SetMachineNewBadge(bool on) {
    machineNewBadge = on;
    SetShown(machineNewBadgeObject, on);
}

void UiManager::RefreshMachineLogo() {
    User* user = Player();
    const int machine = user ? user->currMachineId : 0;
    RefreshLogoLabel(machine, user ? user->language : 1);
    if (!machineLogo.image) return;
    machineLogo.image->sprite = MachineIcon(machine, 0);
    if (machineLogo.image->sprite) machineLogo.image->SetNativeSize();
    machineLogo.rectT->SetAnchoredPosition({0, MachineLogoPosY(machine)});
    // The new picture, size and position are in place before the logo grows from nothing, so the
    // change itself is not seen. HideMachineLogo is the counterpart that shrinks the old logo to
    // zero.
    machineLogo.rectT->SetLocalScale(Vector3::Zero());
    auto t = Tweens::Scale(*machineLogo.rectT, Vector3::One(), 0.27f);
    if (!easeCurves.empty()) t.SetEase(easeCurves[0]);
}

void UiManager::RefreshLogoLabel(int machine, int language) {
    if (!machineLogoLabel.image) return;
    // Only languages 0 and 2 have a picture label; they use the machine's label 0 and label 1. For
    // the others the object is switched off.
    if (language != 0 && language != 2) {
        machineLogoLabel.image->gameObject().SetActive(false);
        return;
    }
    GameManager* gm = GameManager::Instance();
    float y = 0;
    if (gm && machine >= 0 && machine < static_cast<int>(gm->machines.size()))
        y = gm->machines[static_cast<size_t>(machine)].labelPosY;
    machineLogoLabel.rectT->SetAnchoredPosition({0, y});
    machineLogoLabel.image->gameObject().SetActive(true);
    machineLogoLabel.image->sprite = MachineLabel(machine, language == 0 ? 0 : 1);
    if (machineLogoLabel.image->sprite) machineLogoLabel.image->SetNativeSize();
}

void UiManager::HideMachineLogo() {
    if (machineLogo.rectT) Tweens::Scale(*machineLogo.rectT, Vector3::Zero(), 0.2f).SetEase(Ease::InQuart);
}

void UiManager::SetPlayButtonHidden(bool hide) {
    CanvasGroup* group = playButton.canvasG.get();
    if (!group) return;
    // Touches change at once and do not wait for the fade, so a button on its way out can no
    // longer be pressed.
    group->blocksRaycasts = !hide;
    Tweens::Cancel(group->gameObject());
    Tweens::Alpha(*group, hide ? 0.0f : 1.0f, 0.15f).From(hide ? 1.0f : 0.0f).SetEase(Ease::InOutSine);
}

void UiManager::HideLobby(float time) {
    if (machineLogoRoot) Tweens::MoveLocalY(*machineLogoRoot, pageDrop, time).SetEase(Ease::InQuint);
    // Only a fully visible arrow is moved out. One hidden by its alpha stays where it is, and
    // ShowLobby applies the same test when it brings them back.
    if (machineArrows[1].canvasG && machineArrows[1].canvasG->alpha() == 1.0f)
        Tweens::MoveAnchored(*machineArrows[1].rectT, arrowShift, time).SetEase(Ease::InQuint);
    if (machineArrows[0].canvasG && machineArrows[0].canvasG->alpha() == 1.0f)
        Tweens::MoveAnchored(*machineArrows[0].rectT, -arrowShift, time).SetEase(Ease::InQuint);
    if (!playButtonRoot) return;
    // The slides here share one duration, so the end of the play button's slide is taken as the
    // end for the whole lobby. Without a play button root the lobby object stays active.
    Ref<GameObject> root = lobbyRoot;
    Tweens::MoveLocalY(playButtonRoot->transform(), -pageShift, time).SetEase(Ease::InQuint).OnComplete([root] {
        if (root) root->SetActive(false);
    });
}

void UiManager::ShowLobby(float time) {
    // First of all, because the slide that hid the lobby switched its root off at the end. The
    // elements then return with a delay of 0.23 s.
    SetShown(lobbyRoot.get(), true);
    User* user = Player();
    if (machineLogo.rectT) machineLogo.rectT->SetAnchoredPosition({0, MachineLogoPosY(user ? user->currMachineId : 0)});
    if (machineLogoRoot)
        Tweens::MoveAnchoredY(*machineLogoRoot, machineLogoHomeY, time).SetDelay(0.23f).SetEase(Ease::OutQuint);
    for (auto& arrow : machineArrows)
        if (arrow.canvasG && arrow.canvasG->alpha() == 1.0f)
            Tweens::MoveAnchored(*arrow.rectT, {0, 0}, time).SetDelay(0.23f).SetEase(Ease::OutQuint);
    if (RectTransform* rect = playButtonRoot ? playButtonRoot->rectTransform() : nullptr)
        Tweens::MoveAnchoredY(*rect, playButtonHomeY, time).SetDelay(0.23f).SetEase(Ease::OutQuint);
}

// ---- main-menu bar ----

void UiManager::SlideMainMenu(int mode) {
    // Mode 1 slides the bar in, mode 0 slides it 350 below its rest, and mode 2 puts it at rest
    // without a tween. Other values do nothing.
    if (!mainMenuRoot) return;
    // Heights from the menu's resting place at the bottom edge, as mode 2 sets it (its
    // local position is measured from the canvas's centre).
    if (mode == 1) Tweens::MoveAnchoredY(*mainMenuRoot, 0.0f, 0.25f).SetEase(Ease::OutQuint);
    else if (mode == 0) Tweens::MoveAnchoredY(*mainMenuRoot, -350.0f, 0.25f).SetEase(Ease::InQuint);
    else if (mode == 2) mainMenuRoot->SetAnchoredPosition({0, 0});
}

void UiManager::ApplyMenuButtonColor(int i, int colour, bool tweened) {
    // An index without a button is ignored, so callers may use fixed numbers whatever the count of
    // pages.
    if (i < 0 || i >= static_cast<int>(menuButtons.size())) return;
    const Color c = PaletteColor(colour);
    for (Graphic* g : {static_cast<Graphic*>(menuButtons[static_cast<size_t>(i)].label.get()),
                       static_cast<Graphic*>(menuButtons[static_cast<size_t>(i)].icon.get())}) {
        if (!g) continue;
        if (tweened) Tweens::Tint(*g, c, 0.1f);
        else g->SetColor(c);
    }
}

void UiManager::TweenMenuButtonColor(int i, int colour) { ApplyMenuButtonColor(i, colour, true); }
void UiManager::SetMenuButtonColor(int i, int colour) { ApplyMenuButtonColor(i, colour, false); }
void UiManager::TweenMenuButtonPairColor(int i, int j, int colour) {
    TweenMenuButtonColor(i, colour);
    TweenMenuButtonColor(j, colour);
}

void UiManager::SetMainMenuButtonsState(int mode) {
    // Mode 0 dims, 1 and 2 return to the normal look, 3 marks the open page and dims the rest.
    // Apart from that open page, locked buttons keep the colour that SetShopButtonsLocked gave
    // them.
    mainMenuButtonsState = mode;
    for (int i = 0; i < static_cast<int>(menuButtons.size()); ++i) {
        NabTopiaButton* b = menuButtons[static_cast<size_t>(i)].button.get();
        if (!b) continue;
        switch (mode) {
        case 0:
            if (!b->IsLocked()) TweenMenuButtonColor(i, kMenuDimmed);
            break;
        case 1:
        case 2:
            if (mode == 2 && i == currentPage) break;
            // Buttons blocked by LockMainMenuButtons stay dimmed here, so their look keeps
            // matching the fact that they do not react.
            if (!b->IsLocked() && !b->inputBlocked) TweenMenuButtonColor(i, kMenuNormal);
            break;
        case 3:
            if (i == currentPage) {
                TweenMenuButtonColor(i, kMenuOpen);
            } else if (!b->IsLocked()) {
                // Clears the pressed state of the pages that are not open, so that one button at
                // most stands as switched on.
                b->toggleOn = false;
                TweenMenuButtonColor(i, kMenuDimmed);
            }
            break;
        default: break;
        }
    }
}

void UiManager::LockMainMenuButtons(bool lock) {
    for (int i = 0; i < static_cast<int>(menuButtons.size()); ++i) {
        NabTopiaButton* b = menuButtons[static_cast<size_t>(i)].button.get();
        if (!b) continue;
        if (lock) {
            // Locking stops buttons 0 and 2 and leaves 1 and 3 usable. Unlocking frees them but
            // leaves the bar dimmed; a later SetMainMenuButtonsState brings the normal look back.
            const bool blocked = i == 0 || i == 2;
            b->inputBlocked = blocked;
            SetMenuButtonColor(i, blocked ? kMenuDimmed : kMenuNormal);
        } else {
            b->inputBlocked = false;
            TweenMenuButtonColor(i, kMenuDimmed);
        }
    }
    menuLocked = lock;
}

void UiManager::SetShopButtonsLocked(bool locked) {
    // This lock is the button's own and separate from inputBlocked, which LockMainMenuButtons
    // sets. A button can carry both, and clearing one leaves the other.
    for (int i : {2, 3}) {
        if (i >= static_cast<int>(menuButtons.size())) continue;
        TweenMenuButtonColor(i, locked ? kMenuDimmed : kMenuNormal);
        if (NabTopiaButton* b = menuButtons[static_cast<size_t>(i)].button.get()) b->SetLocked(locked);
    }
}

void UiManager::RefreshNewBadges(int kind) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const int m = gm->user.currMachineId;
    // Null when the current machine has no saved data. The badges of buttons 2 and 3 then stay as
    // they are instead of being cleared.
    const SaveMachineData* data =
        m >= 0 && m < static_cast<int>(gm->user.myMachineData.size()) ? &gm->user.myMachineData[static_cast<size_t>(m)] : nullptr;
    auto anyNew = [](const std::vector<bool>& v) { return std::find(v.begin(), v.end(), true) != v.end(); };
    auto badge = [&](int i, bool on) {
        if (i < static_cast<int>(menuNewBadges.size())) SetShown(menuNewBadges[static_cast<size_t>(i)].get(), on);
    };
    // Kind 0 refreshes the customize badges on button 2, kind 1 the prize badges on button 3, kind
    // 3 the free reward on button 1, and kind 2 does all three.
    if ((kind == 0 || kind == 2) && data) {
        const bool claw = anyNew(data->newClaw), box = anyNew(data->newClawBox), colour = anyNew(data->newColor);
        if (customize) customize->SetTabNewBadges({claw, box, colour});
        badge(2, claw || box || colour);
    }
    if ((kind == 1 || kind == 2) && data) {
        const bool shop = anyNew(data->newPrize), book = anyNew(data->newCollection);
        if (prizes) prizes->SetTabNewBadges({shop, book});
        badge(3, shop || book);
    }
    if (kind == 3 || kind == 2) badge(1, gm->freeRewardReady);
}

// ---- play screen ----

// The controller's alpha is its state. A fade in flight counts as already being at the
// alpha it goes to, so a request for the other state cancels the fade and turns back
// instead of being dropped.
void UiManager::FadeControllerTo(float alpha, std::function<void()> done) {
    CanvasGroup* group = controller.get();
    if (!group) return;
    Tweens::Cancel(group->gameObject());
    controllerTarget_ = alpha;
    Ref<UiManager> self = this;
    controllerTween_ = Tweens::Alpha(*group, alpha, 0.15f).SetEase(Ease::InOutSine).OnComplete([self, done] {
        if (!self) return;
        // The target is cleared before the callback runs, so a callback that starts another fade
        // would not have its new target wiped. The value -1 means that no fade is under way.
        self->controllerTarget_ = -1;
        if (done) done();
    });
}

void UiManager::SetControllerVisible(int mode) {
    controllerVisible = mode;
    CanvasGroup* group = controller.get();
    if (!group) return;
    // The running test is needed besides the target, because a tween cancelled elsewhere can leave
    // its target behind; the real alpha then counts again.
    const bool fading = controllerTarget_ >= 0 && Tweens::IsRunning(controllerTween_);
    const float state = fading ? controllerTarget_ : group->alpha();
    Ref<UiManager> self = this;
    if (mode == 0) {
        // A request for the state already reached ends here, so the menu bar and the gates are not
        // changed a second time.
        if (state != 1.0f) return;
        SlideMainMenu(0);
        SetMainMenuButtonsState(0);
        if (ControlManager* cm = ControlManager::Instance()) cm->controllerHidden = true;
        // Stays blocked for as long as the controller is away. The end of the fade in mode 1 below
        // releases it.
        backKeyBlocked = true;
        group->blocksRaycasts = false;
        FadeControllerTo(0.0f, nullptr);
    } else if (mode == 1) {
        if (state != 0.0f) return;
        SlideMainMenu(1);
        SetMainMenuButtonsState(1);
        // A controller switched off (the popup hides it at once) comes back to fade in.
        group->gameObject().SetActive(true);
        FadeControllerTo(1.0f, [self] {
            if (!self) return;
            if (self->controller) self->controller->blocksRaycasts = true;
            if (ControlManager* cm = ControlManager::Instance()) cm->controllerHidden = false;
            GameManager* gm = GameManager::Instance();
            // After completed missions or during a gift box the key stays blocked; the code
            // running those has to free it. Input itself comes back either way.
            if (!gm || (!gm->missionsCompleted && !gm->giftBoxBusy)) self->backKeyBlocked = false;
            self->inputEnabled = true;
        });
    } else if (mode == 2) {
        // Mode 2 brings back the look alone: touches, the menu bar, the back key and the control
        // manager's flag are left as they are.
        if (state != 0.0f) return;
        group->gameObject().SetActive(true);
        FadeControllerTo(1.0f, nullptr);
    }
}

void UiManager::FadeController(int mode) {
    // Fades the controller without sliding the menu bar and without touching the back key or
    // input. The alpha is set to the starting end first, so the fade runs in full whatever the
    // state was.
    CanvasGroup* group = controller.get();
    if (mode == 1) {
        SetMainMenuButtonsState(1);
        if (!group) return;
        group->SetAlpha(0);
        Ref<UiManager> self = this;
        FadeControllerTo(1.0f, [self] {
            if (self && self->controller) self->controller->blocksRaycasts = true;
        });
    } else if (mode == 0) {
        if (group) group->blocksRaycasts = false;
        SetMainMenuButtonsState(0);
        if (!group) return;
        group->SetAlpha(1);
        FadeControllerTo(0.0f, nullptr);
    }
}

void UiManager::SwitchController(int mode) {
    CanvasGroup* group = controller.get();
    if (!group) return;
    Ref<UiManager> self = this;
    if (mode == 2) {
        Tweens::Cancel(group->gameObject());
        // The fade was cancelled, so its target must go too; SetControllerVisible then reads the
        // alpha of 0 set below.
        controllerTarget_ = -1;
        group->blocksRaycasts = false;
        group->SetAlpha(0);
        group->gameObject().SetActive(false);
    } else if (mode == 1) {
        group->gameObject().SetActive(true);
        group->SetAlpha(0);
        FadeControllerTo(1.0f, [self] {
            if (self && self->controller) self->controller->blocksRaycasts = true;
            if (ControlManager* cm = ControlManager::Instance()) cm->controllerHidden = false;
        });
    } else if (mode == 0) {
        if (ControlManager* cm = ControlManager::Instance()) cm->controllerHidden = true;
        group->blocksRaycasts = false;
        FadeControllerTo(0.0f, [self] {
            if (self && self->controller) self->controller->gameObject().SetActive(false);
        });
    }
}

void UiManager::SetFastButtonVisible(int show) {
    fastButtonVisible = show;
    Image* image = fastButton.image.get();
    // Comes before the image test, so the game returns to normal speed even without a button to
    // hide.
    if (show == 0) Time::SetTimeScale(1.0f);
    if (!image) return;
    Tweens::Cancel(image->gameObject());
    Ref<Image> ref = image;
    if (show != 0) {
        image->gameObject().SetActive(true);
        // Starts from the present alpha, so showing the button in the middle of its fade-out turns
        // it round without a jump.
        Tweens::Value(image->gameObject(), image->color().a, 1.0f, 0.1f)
            .SetDelay(0.15f)
            .OnUpdate([ref](float a) { SetAlphaOf(ref.get(), a); })
            .OnComplete([ref] {
                if (ref) ref->raycastTarget = true;
            });
    } else {
        fastButton.rectT->SetLocalScale(Vector3::One());
        image->raycastTarget = false;
        Tweens::Value(image->gameObject(), image->color().a, 0.0f, 0.1f)
            .OnUpdate([ref](float a) { SetAlphaOf(ref.get(), a); })
            .OnComplete([ref] {
                if (ref) ref->gameObject().SetActive(false);
            });
    }
}

// ---- HUD and top bar ----

void UiManager::RefreshCoinAndScore() {
    User* user = Player();
    if (!user) return;
    if (coinText) coinText->SetText(std::to_string(user->coin));
    if (scoreText.text) scoreText.text->SetText(FormatScore(user->score));
}

Routine UiManager::CountUpScoreRoutine(int amount) {
    // Counts on screen first and adds to the player's score once, after the loop. An amount of 20
    // takes 20 * 0.06 = 1.2 s, and a routine stopped before that leaves the stored score
    // unchanged.
    for (int k = 1; k <= amount; ++k) {
        PlaySound(Sfx::ScoreTick);
        if (User* user = Player(); user && scoreText.text)
            scoreText.text->SetText(FormatScore(static_cast<long long>(user->score) + k));
        co_await WaitForSeconds(0.06f);
    }
    if (User* user = Player()) user->score += amount;
}

void UiManager::SetScoreVisible(int mode) {
    RectTransform* rt = scoreText.rectT.get();
    if (!rt) return;
    // Mode 0 parks the score 100 above its place and switches it off; mode 1 slides it down from
    // there, and mode 2 sets it in place at once.
    if (mode == 2) {
        rt->gameObject().SetActive(true);
        rt->SetAnchoredPosition({0, 0});
    } else if (mode == 1) {
        rt->gameObject().SetActive(true);
        Tweens::MoveAnchored(*rt, {0, 0}, 0.2f).SetEase(Ease::OutSine);
    } else if (mode == 0) {
        rt->SetAnchoredPosition({0, 100});
        rt->gameObject().SetActive(false);
    }
}

void UiManager::SetTopCoinState(int mode, bool fast) {
    CanvasGroup* group = topCoinGroup.get();
    Image* image = topCoinImage.get();
    if (!group || !image) return;
    const float fade = fast ? 0.1f : 0.15f;
    const float tint = fast ? 0.1f : 0.28f;
    // Modes 0 to 2 fade the coin out or in, while 3 and 4 only change the colour of a visible
    // coin. Each tween sets its own starting value, so the mode has to fit what is on screen: 3
    // expects the highlight. Other values, such as the dialogs' -1, leave the coin as it is.
    switch (mode) {
    case 0: Tweens::Alpha(*group, 0.0f, fade).From(1.0f).SetEase(Ease::InOutSine); break;
    case 1:
    case 2:
        image->SetColor(PaletteColor(mode == 1 ? kTopCoinNormal : kTopCoinHighlight));
        Tweens::Alpha(*group, 1.0f, fade).From(0.0f).SetEase(Ease::InOutSine);
        break;
    case 3:
        Tweens::Tint(*image, PaletteColor(kTopCoinNormal), tint).From(PaletteColor(kTopCoinHighlight)).SetEase(Ease::InOutSine);
        break;
    case 4:
        Tweens::Tint(*image, PaletteColor(kTopCoinHighlight), tint).From(PaletteColor(kTopCoinNormal)).SetEase(Ease::InOutSine);
        break;
    default: break;
    }
}

void UiManager::SetCoinHighlight(int mode) {
    CanvasGroup* group = topCoinGroup.get();
    Image* image = topCoinImage.get();
    if (!group || !image) return;
    // The same looks without a fade: 0 hides the coin, 1 shows it normal, and other values show it
    // highlighted.
    if (mode == 0) {
        group->SetAlpha(0);
    } else {
        image->SetColor(PaletteColor(mode == 1 ? kTopCoinNormal : kTopCoinHighlight));
        group->SetAlpha(1);
    }
}

void UiManager::ShowCoinGain(const std::string& text) {
    Text* t = coinGainText.text.get();
    if (!t) return;
    t->SetText(text);
    coinGainText.rectT->SetAnchoredPosition({79, -62});
    t->gameObject().SetActive(true);
    // Drops the tweens of an earlier gain. Otherwise a second gain within the same second would be
    // faded and switched off by the first one's end.
    Tweens::Cancel(t->gameObject());
    Ref<Text> ref = t;
    Tweens::Value(t->gameObject(), 0.0f, 1.0f, 0.1f).OnUpdate([ref](float a) { SetAlphaOf(ref.get(), a); });
    // The text is in after 0.1 s, stays until 0.9 s and is switched off at 1.0 s.
    Tweens::Value(t->gameObject(), 1.0f, 0.0f, 0.1f)
        .SetDelay(0.9f)
        .SetEase(Ease::InOutSine)
        .OnUpdate([ref](float a) { SetAlphaOf(ref.get(), a); })
        .OnComplete([ref] {
            if (ref) ref->gameObject().SetActive(false);
        });
}

// ---- combo ----

int UiManager::ComboBonus(int c) {
    // Tested from the highest step down, so the first match is the right one: 16 and more give 9,
    // 11 to 15 give 6, 6 to 10 give 3, 3 to 5 give 1, and less gives 0.
    if (c >= 16) return 9;
    if (c >= 11) return 6;
    if (c >= 6) return 3;
    if (c >= 3) return 1;
    return 0;
}

void UiManager::StartComboDisplay() {
    // Grants the combo one pass: the next CheckComboBonusPending uses the flag up and does not end
    // the combo.
    if (GameManager* gm = GameManager::Instance()) gm->comboBonusPending = true;
    SetShown(combo.root.get(), true);
    if (combo.countText.rectT) {
        combo.countText.rectT->SetAnchoredPosition({66.8f, 41.7f});
        combo.countText.rectT->SetPivot({0.82f, -0.3f});
    }
    SetShown(combo.badge.get(), false);
    if (combo.comboGroup) combo.comboGroup->SetAlpha(1);
    // FadeOutCombo and PlayComboResult leave the count at alpha 0, so the alphas are restored
    // before a new display slides in.
    if (combo.resultGroup) combo.resultGroup->SetAlpha(1);
    // The display opens at the second hit, and the number is written without reading the combo.
    // UpdateComboDisplay supplies the later ones.
    if (combo.countText.text) combo.countText.text->SetText("2");
    if (combo.resultText.rectT) combo.resultText.rectT->SetAnchoredPosition({-217, 51});
    if (combo.comboRect) {
        combo.comboRect->SetAnchoredPosition({-145, 0});
        Tweens::MoveAnchoredX(*combo.comboRect, 0.0f, 0.1f).SetEase(Ease::InOutSine);
    }
    // The opening is worth one coin, although ComboBonus(2) would give 0.
    AddComboCoins(1);
}

void UiManager::UpdateComboDisplay() {
    GameManager* gm = GameManager::Instance();
    const int c = gm ? gm->combo : 0;
    // The bonus is added on each call, so this must run once per count. From the opening coin to a
    // combo of 6 that makes 1 + 1 + 1 + 1 + 3 = 7 coins.
    AddComboCoins(ComboBonus(c));
    const bool oneDigit = c >= 0 && c < 10;
    if (combo.countText.rectT) {
        combo.countText.rectT->SetAnchoredPosition({oneDigit ? 66.8f : 55.0f, 41.7f});
        combo.countText.rectT->SetPivot({oneDigit ? 0.82f : 0.67f, -0.3f});
        Tweens::Scale(*combo.countText.rectT, Vector3(1.4f, 1.4f, 1.4f), 0.3f).SetEase(Ease::Punch);
    }
    if (combo.countText.text) combo.countText.text->SetText(std::to_string(c));
}

void UiManager::AddComboCoins(int n) {
    RectTransform* rt = comboCoin.rectT.get();
    // An active coin panel means the total is still being collected. With the panel off, a new
    // total begins and any old number is overwritten.
    if (rt && rt->gameObject().activeSelf()) {
        comboCoins += n;
    } else {
        comboCoins = n;
        if (rt) {
            rt->gameObject().SetActive(true);
            Tweens::MoveAnchoredX(*rt, 0.0f, 0.1f).SetEase(Ease::InSine);
        }
    }
    if (comboCoinText) comboCoinText->SetText("+" + std::to_string(comboCoins));
}

void UiManager::CollectComboCoins() {
    // Runs after the fade and reads the total at that moment, so coins added during the 0.2 s are
    // paid as well. It then parks the panel to the left and restores its alpha, ready for the next
    // slide in.
    auto pay = [](UiManager& ui) {
        if (GameManager* gm = GameManager::Instance()) gm->AddCoin(ui.comboCoins);
        ui.comboCoins = 0;
        if (RectTransform* rt = ui.comboCoin.rectT.get()) {
            rt->gameObject().SetActive(false);
            rt->SetAnchoredPosition({-145, -50});
        }
        if (ui.comboCoin.canvasG) ui.comboCoin.canvasG->SetAlpha(1);
    };
    CanvasGroup* group = comboCoin.canvasG.get();
    if (!group) {
        pay(*this);
        return;
    }
    Ref<UiManager> self = this;
    Tweens::Alpha(*group, 0.0f, 0.2f).OnComplete([self, pay] {
        if (self) pay(*self);
    });
}

bool UiManager::CheckComboBonusPending() {
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->combo <= 0) return false;
    // The pending flag buys one call. The first returns true and clears it; the next, if nothing
    // has set the flag again, sets the combo to 0 and returns false.
    if (gm->comboBonusPending) {
        gm->comboBonusPending = false;
        return true;
    }
    gm->combo = 0;
    return false;
}

void UiManager::PlayComboResult() {
    ++comboResults;
    PlaySound(Sfx::ComboResult);
    GameManager* gm = GameManager::Instance();
    if (combo.badgeRect) {
        const bool oneChar = combo.countText.text && combo.countText.text->text.size() == 1;
        combo.badgeRect->SetAnchoredPosition({oneChar ? 76.7f : 75.9f, 54.7f});
        combo.badgeRect->gameObject().SetActive(true);
        Tweens::Scale(*combo.badgeRect, Vector3(1.2f, 1.2f, 1.2f), 0.2f).SetEase(Ease::Punch);
    }
    if (combo.resultText.text) {
        // Reads the combo as it is now, so the result must play before CheckComboBonusPending
        // zeroes it, or the text would be "+0".
        combo.resultText.text->SetText(FormatPlusNumber(gm ? gm->combo : 0));
        combo.resultText.rectT->gameObject().SetActive(true);
    }
    // The count drops and fades from 0.2 s to 0.4 s, and the result slides in right after, ending
    // at 0.52 s, so the two are not mixed.
    if (combo.comboRect) Tweens::MoveAnchoredY(*combo.comboRect, -100.0f, 0.2f).SetDelay(0.2f).SetEase(Ease::InSine);
    if (combo.comboGroup) Tweens::Alpha(*combo.comboGroup, 0.0f, 0.2f).SetDelay(0.2f);
    if (combo.resultText.rectT)
        Tweens::MoveAnchoredX(*combo.resultText.rectT, 0.0f, 0.12f).SetDelay(0.4f).SetEase(Ease::InSine);
}

void UiManager::FadeOutCombo() {
    // Hides the parts only when the fade is over. The alpha is left at 0, which StartComboDisplay
    // puts right.
    auto hide = [](UiManager& ui) {
        SetShown(ui.combo.badge.get(), false);
        if (ui.combo.resultText.rectT) ui.combo.resultText.rectT->gameObject().SetActive(false);
        SetShown(ui.combo.root.get(), false);
    };
    if (!combo.comboGroup) {
        hide(*this);
        return;
    }
    Ref<UiManager> self = this;
    Tweens::Alpha(*combo.comboGroup, 0.0f, 0.2f).OnComplete([self, hide] {
        if (self) hide(*self);
    });
}

void UiManager::SlideCombo(bool show) {
    if (!combo.comboRect) return;
    if (show) {
        SetShown(combo.root.get(), true);
        Tweens::MoveAnchoredX(*combo.comboRect, 0.0f, 0.15f).SetEase(Ease::InOutSine);
    } else {
        // The object is switched off after the slide, as doing it at once would cut the movement.
        // Showing does the reverse and switches it on first.
        Ref<GameObject> root = combo.root;
        Tweens::MoveAnchoredX(*combo.comboRect, -145.0f, 0.15f).SetEase(Ease::InOutSine).OnComplete([root] {
            if (root) root->SetActive(false);
        });
    }
}

// ---- transition ----

void UiManager::PlayTransitionSound() { PlaySound(Sfx::Transition); }

void UiManager::PlayTransition(int phase) {
    transition = phase;
    RectTransform* root = transitionRects[0].get();
    RectTransform* logo = transitionRects[1].get();
    CanvasRenderer* background = transitionRenderers[0].canvasR.get();
    CanvasRenderer* logoRenderer = transitionRenderers[1].canvasR.get();
    // The four parts work together, so with one missing the transition does nothing beyond storing
    // its phase.
    if (!root || !logo || !background || !logoRenderer) return;
    Ref<CanvasRenderer> bg = background;
    Ref<GameObject> rootObject = &root->gameObject();
    // Captures by reference are fine in here because it is called only within this method. The
    // callbacks it starts outlive the method and therefore hold their own Refs.
    auto fadeBackground = [&](float from, float to, float duration, float delay, bool hideAtEnd) {
        auto t = Tweens::Value(background->gameObject(), from, to, duration)
                     .SetDelay(delay)
                     .SetEase(Ease::InOutSine)
                     .OnUpdate([bg](float a) {
                         if (bg) bg->SetAlpha(a);
                     });
        if (hideAtEnd)
            t.OnComplete([rootObject] {
                if (rootObject) rootObject->SetActive(false);
            });
    };
    switch (phase) {
    case 0:
    case 3:
        Tweens::Cancel(logo->gameObject());
        Tweens::Cancel(background->gameObject());
        // Phase 2 fades the logo to 0, so a new cover has to make it visible again.
        logoRenderer->SetAlpha(1);
        logo->SetAnchoredPosition({phase == 0 ? -pageShift : pageShift, 0});
        root->gameObject().SetActive(true);
        Invoke("PlayTransitionSound", phase == 0 ? 0.151f : 0.23f);
        // The cover takes 0.35 s: the background fades in up to 0.2 s, then the logo slides to the
        // centre. Phase 0 comes from the left, phase 3 from the right.
        fadeBackground(0.0f, 1.0f, 0.2f, 0.0f, false);
        Tweens::MoveLocalX(*logo, 0.0f, 0.15f).SetDelay(0.2f).SetEase(Ease::InOutSine);
        break;
    case 1:
    case 4:
        if (phase == 1) Invoke("PlayTransitionSound", 0.15f);
        // The logo goes first and leaves on the side opposite to where it came from: 0 pairs with
        // 1, 3 with 4. The background fades from 0.2 s to 0.4 s and then switches the root off.
        Tweens::MoveLocalX(*logo, phase == 1 ? pageShift : -pageShift, 0.15f).SetEase(Ease::InOutSine);
        fadeBackground(1.0f, 0.0f, 0.2f, 0.2f, true);
        break;
    case 2: {
        // Here the background must not switch the root off at its end, 0.6 s, because the logo is
        // still shown; it fades from 1.0 s to 1.7 s and does that itself.
        fadeBackground(1.0f, 0.0f, 0.4f, 0.2f, false);
        Ref<CanvasRenderer> lr = logoRenderer;
        Ref<RectTransform> logoRef = logo;
        Tweens::Value(logoRenderer->gameObject(), 1.0f, 0.0f, 0.7f)
            .SetDelay(1.0f)
            .SetEase(Ease::InOutSine)
            .OnUpdate([lr](float a) {
                if (lr) lr->SetAlpha(a);
            })
            .OnComplete([rootObject, logoRef] {
                if (rootObject) rootObject->SetActive(false);
                if (logoRef) Tweens::Cancel(logoRef->gameObject());
            });
        break;
    }
    default: break;
    }
}

// ---- language ----

int UiManager::FontSlot(int language) { return language >= 0 && language <= 2 ? language : 3; }

FontPtr UiManager::FontFor(int language) const {
    // Languages 0 to 2 have a font slot each and the rest share slot 3. Null when that slot was
    // not supplied; ApplyLanguage then leaves the fonts of its own labels as they are.
    const int slot = FontSlot(language);
    return slot < static_cast<int>(fonts.size()) ? fonts[static_cast<size_t>(slot)] : nullptr;
}

void UiManager::ApplyLanguage() {
    User* user = Player();
    if (!user) return;
    // An unknown saved language is brought into range, so the tables below are not asked for one
    // they lack.
    const int L = std::clamp(user->language, 0, kLanguageCount - 1);
    const int m = user->currMachineId;
    const FontPtr F = FontFor(L);
    // The regional CJK face follows the interface's language (Japanese and both Chinese
    // scripts draw the same characters differently).
    Text::SetInterfaceLanguage(L);
    LocalizeTextManager* words = LocalizeTextManager::Instance();
    auto put = [&](Text* t, const std::string& s) {
        if (!t) return;
        t->SetText(s);
        if (F) t->font = F;
    };
    Text* playLabel = lobbyLabels.empty() ? nullptr : lobbyLabels[0].get();
    // Menu words 0 to 3 belong to the four menu buttons and word 4 to the play button. Without the
    // word tables the texts stay, but label, font and panels are still updated.
    if (words && playLabel) playLabel->SetText(words->menuWords(L, 4));
    RefreshLogoLabel(m, L);
    if (playLabel && F) playLabel->font = F;
    if (words) {
        for (size_t i = 0; i < coinShopTexts.size(); ++i) put(coinShopTexts[i].get(), words->coinShopWords(L, i));
        for (size_t i = 0; i < menuButtons.size() && i < 4; ++i) put(menuButtons[i].label.get(), words->menuWords(L, i));
        put(popupTitle.get(), words->menuWords(L, 0));
        // The rows take keys 0..C-1 and the four audio and subtitle labels C..C+3.
        for (size_t i = 0; i < settingsTexts.size() && i < 16; ++i) put(settingsTexts[i].get(), words->settingsWords(L, i));
    }
    if (gameCondition) gameCondition->SetFont(F);
    if (customize) customize->SetLanguage(L, F);
    if (prizes) prizes->SetLanguage(L, F);
    if (showPrize) showPrize->SetLanguage(L, F);
    if (missionMaker) missionMaker->ApplyLanguage(L, F);
    // The mission HUD is updated on the machine screen alone, while the other panels take the
    // language whatever the screen is.
    if (missionHud && Screen() == GameManager::kMachineScreen) missionHud->ApplyLanguage(L, F);
    if (subPopupMaker) subPopupMaker->SetLanguage(L, F);
    if (completeMission) completeMission->ApplyLanguage(L, F);
}

}  // namespace Nabtopia::Game
