// The game button on the game's own scene: click sounds and actions by group and kind,
// the interface lock it takes and gives back, the hold and fast-forward buttons, toggles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/ControlManager.h"
#include "controls/NabTopiaButton.h"
#include "missions/Customize.h"
#include "missions/MissionMaker.h"
#include "missions/Prizes.h"
#include "missions/ShowPrize.h"
#include "platform/Time.h"
#include "ui/Guide.h"
#include "ui/ShellScene.h"
#include "ui/SubPopupMaker.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::ShellScene;

// Sets up the shell scene once per test and gives each test buttons whose fields it chooses. The
// tests call the pointer handlers and Click() directly, then let time run and look at the dialogs,
// the sounds and ui->inputEnabled. That flag is the interface lock: false means locked, and a
// click made then is ignored, so tests wait or call Reset() before the next click.
class NabTopiaButtonTest : public ShellScene {
protected:
    NabTopiaButtonTest() { Initialize(); }

    // A button of its own on the main menu's canvas.
    NabTopiaButton* MakeButton(ButtonGroup group, int kind, int index = 0, int subIndex = 0) {
        // The object stays inactive until its fields are set, so whatever runs on activation finds
        // the final group, kind and indexes and not the defaults.
        GameObject* parent = engine.Find("UiCamera/Canvas/Canvas_MainMenu");
        GameObject* g = GameObject::Create("TestButton", parent, true);
        g->SetActive(false);
        g->AddComponent<Image>();
        auto* b = g->AddComponent<NabTopiaButton>();
        b->group = group;
        b->kind = kind;
        b->index = index;
        b->subIndex = subIndex;
        g->SetActive(true);
        return b;
    }
    // Goes through OneShotClip because a sound number is not itself an index into clips. Expects a
    // number from 0 up; callers handle -1 themselves.
    std::string Clip(int number) const {
        return sound->clips[static_cast<size_t>(SoundManager::OneShotClip(number))]->Name();
    }
    // Brings the interface back to a known start between cases. It leaves playState, the coins and
    // the buttons already made as they are.
    void Reset() {
        ui->subPopupMaker->Close();
        Run(1.0);  // the dialog slides away
        // Set after the second has run, so nothing the closing dialog does in that time can change
        // the lock or the state again.
        ui->inputEnabled = true;
        ui->uiState = UiState::Base;
        // The result is dropped on purpose: the call empties the record, and the next Played()
        // lists just what the press under test played.
        Played();
    }
    PointerEventData data;
};

TEST_F(NabTopiaButtonTest, ClickSoundsFollowGroupAndKind) {
    struct Case {
        ButtonGroup group;
        int kind, sound;  // -1: none
    };
    using G = ButtonGroup;
    // Each row is group, kind, expected sound number. The same kind means different things in
    // different groups: kind 1 gives 0 for CustomizeItems, 2 for PrizeBook and 30 for PrizeViewer.
    const Case cases[] = {
        {G::None, 0, -1},        {G::CustomizeItems, 0, 2}, {G::CustomizeItems, 3, 32}, {G::CustomizeItems, 1, 0},
        {G::PrizeBook, 1, 2},    {G::PrizeBook, 0, 0},      {G::MachineActions, 0, 31}, {G::MachineActions, 1, 1},
        {G::MachineActions, 2, 2}, {G::MachineActions, 3, 31}, {G::MachineSelect, 0, 2}, {G::MachineSelect, 1, 3},
        {G::MainMenuTab, 2, 0},  {G::PrizeViewer, 0, 5},    {G::PrizeViewer, 1, 30},   {G::PrizeViewer, 3, 0},
        {G::Settings, 4, 0},     {G::Popup, 0, 5},          {G::Popup, 1, 4},          {G::Popup, 2, 0},
        {G::Popup, 4, 4},        {G::Mission, 0, 4},        {G::Mission, 1, 5},        {G::Mission, 2, 36},
        {G::Mission, 3, -1},     {G::CoinShop, 1, 0},       {G::GuidePages, 0, 5},     {G::GuidePages, 2, 4},
        {G::GuidePages, 1, 0},   {G::Other, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << static_cast<int>(c.group) << " kind " << c.kind);
        // The mapping is checked by itself first, so a failure here tells a wrong number from a
        // press that plays the wrong clip.
        EXPECT_EQ(NabTopiaButton::ClickSound(c.group, c.kind), c.sound);
        NabTopiaButton* b = MakeButton(c.group, c.kind);
        // Comes after MakeButton so that a sound made while the button is created is not counted
        // as the click's.
        Reset();
        // Only the press is sent, never Click(), so the sound is tested without running the action
        // behind it.
        b->OnPointerDown(data);
        const auto played = Played();
        if (c.sound < 0) EXPECT_TRUE(played.empty());
        else EXPECT_EQ(played, std::vector<std::string>{Clip(c.sound)});
        // The press pulses whatever the group.
        Run(0.05);
        // The press grows the target by 3 percent within 0.05 s, and the release takes it back to
        // 1 in the same time.
        EXPECT_NEAR(b->scaleTarget->localScale().x, 1.03f, 1e-4f);
        b->OnPointerUp(data);
        Run(0.05);
        EXPECT_NEAR(b->scaleTarget->localScale().x, 1.0f, 1e-4f);
        engine.DestroyImmediate(&b->gameObject());
    }
}

// Two ways to refuse a click that differ in what the player sees: a locked interface still lets
// the button pulse, a blocked button does not move at all.
TEST_F(NabTopiaButtonTest, LockedInputAndBlockedButtonsIgnoreClicks) {
    // Settings kind 12 opens the quit dialog when input is free, so a closed popup maker below
    // shows that the click was really refused.
    NabTopiaButton* b = MakeButton(ButtonGroup::Settings, 12);
    Reset();
    ui->inputEnabled = false;
    b->OnPointerDown(data);
    EXPECT_TRUE(Played().empty());  // no sound, but the pulse
    Run(0.05);
    EXPECT_NEAR(b->scaleTarget->localScale().x, 1.03f, 1e-4f);
    EXPECT_EQ(b->Click(), ClickOutcome::Ignored);
    EXPECT_FALSE(ui->subPopupMaker->IsOpen());

    Reset();
    b->OnPointerUp(data);
    b->inputBlocked = true;
    // Lets the pulse of the first press run back to 1; otherwise the scale check below could see
    // what was left of it.
    Run(0.05);
    b->OnPointerDown(data);
    EXPECT_TRUE(Played().empty());
    Run(0.05);
    EXPECT_NEAR(b->scaleTarget->localScale().x, 1.0f, 1e-4f);  // no pulse either
    EXPECT_EQ(b->Click(), ClickOutcome::Ignored);
    // An ignored click must not take the lock, since nothing would follow to give it back.
    EXPECT_TRUE(ui->inputEnabled);
}

// Released means the click gives input back itself; Pending means that what it started does so
// later.
TEST_F(NabTopiaButtonTest, ClicksRunTheirActionsAndGiveInputBackUnlessASequenceTakesIt) {
    using G = ButtonGroup;
    struct Case {
        const char* name;
        G group;
        int kind, index;
        int popup;  // the dialog opened, -1 none
        ClickOutcome outcome;
    };
    // Rows with popup -1 cover clicks that open no dialog: kinds without an action, guides that
    // cannot be turned and an entry that is refused.
    const Case dialogs[] = {
        {"cloud save", G::Settings, 1, 0, 21, ClickOutcome::Pending},
        {"language", G::Settings, 3, 0, 7, ClickOutcome::Pending},
        {"share", G::Settings, 6, 0, 3, ClickOutcome::Pending},
        {"credits", G::Settings, 7, 0, 11, ClickOutcome::Pending},
        {"rating", G::Settings, 8, 0, 4, ClickOutcome::Pending},
        {"record", G::Settings, 9, 0, 10, ClickOutcome::Pending},
        {"quit", G::Settings, 12, 0, 0, ClickOutcome::Pending},
        {"free gift", G::CoinShop, 0, 0, 9, ClickOutcome::Pending},
        {"unlisted settings kind", G::Settings, 11, 0, -1, ClickOutcome::Released},
        {"unlisted mission kind", G::Mission, 5, 0, -1, ClickOutcome::Released},
        // Without a machine to enter the entry is refused and gives input back itself.
        {"machine entry refused", G::MachineSelect, 1, 0, -1, ClickOutcome::Pending},
        {"guide out of range", G::GuidePages, 1, 7, -1, ClickOutcome::Released},
        {"guide not created", G::GuidePages, 0, 1, -1, ClickOutcome::Released},
        {"no action", G::Other, 0, 0, -1, ClickOutcome::Released},
    };
    for (const Case& c : dialogs) {
        SCOPED_TRACE(c.name);
        NabTopiaButton* b = MakeButton(c.group, c.kind, c.index);
        Reset();
        EXPECT_EQ(b->Click(), c.outcome);
        // Checked before any frame runs, so the dialog has to open within Click() itself.
        EXPECT_EQ(ui->subPopupMaker->IsOpen(), c.popup >= 0);
        if (c.popup >= 0) {
            EXPECT_EQ(ui->subPopupMaker->kind, c.popup);
        }
        // Every click ends with input given back, at once or by what it opened (a dialog
        // once it is in, the gift once it has opened).
        Run(3.5);
        EXPECT_TRUE(ui->inputEnabled);
        engine.DestroyImmediate(&b->gameObject());
    }

    // Panels reached with the button's arguments.
    Reset();
    // Index 1 becomes the prize book page stored for the current machine. The runs between these
    // clicks let one panel finish before the next button is pressed.
    MakeButton(G::PrizeBook, 1, 1)->Click();
    engine.RunFor(0.7, 1.0 / 60);
    EXPECT_EQ(ui->prizes->pageOfMachine[static_cast<size_t>(gm->user.currMachineId)], 1);
    MakeButton(G::CustomizeItems, 0, 2)->Click();
    engine.RunFor(0.7, 1.0 / 60);
    EXPECT_EQ(ui->customize->props.tempValues[static_cast<size_t>(gm->user.currMachineId)].prevContentId, 2);
    // Index 4 is the prize shown, so the viewer must hold 4 as soon as the click returns.
    MakeButton(G::PrizeViewer, 2, 4, 1)->Click();
    EXPECT_EQ(ui->showPrize->prize, 4);
    EXPECT_EQ(ui->uiState, UiState::CollectionPrize);
    engine.RunFor(0.5, 1.0 / 60);  // the viewer pops in before it takes a press
    MakeButton(G::PrizeViewer, 0)->Click();
    EXPECT_FALSE(ui->showPrize->IsOpen());
    MakeButton(G::Mission, 2)->Click();
    // No slot machine of this scene can spin before its set-up: the press gives input back.
    EXPECT_FALSE(ui->missionMaker->spinRunning);
    EXPECT_TRUE(ui->inputEnabled);
}

// Coins decide only in play state 1: with 10 the click opens dialog 1, with 500 dialog 19. State 2
// opens 20 and state 0 opens nothing.
TEST_F(NabTopiaButtonTest, RefillAsksByPlayStateAndCoins) {
    NabTopiaButton* b = MakeButton(ButtonGroup::MachineActions, 3);
    struct Case {
        int playState, coin, popup;
    };
    for (Case c : {Case{1, 10, 1}, Case{1, 500, 19}, Case{2, 500, 20}, Case{0, 500, -1}}) {
        SCOPED_TRACE(c.playState);
        Reset();
        // Set after Reset(), whose second of running frames could otherwise act on the new play
        // state.
        gm->playState = c.playState;
        gm->user.coin = c.coin;
        b->Click();
        EXPECT_EQ(ui->subPopupMaker->IsOpen(), c.popup >= 0);
        if (c.popup >= 0) {
            EXPECT_EQ(ui->subPopupMaker->kind, c.popup);
        }
        Run(0.5);
        EXPECT_TRUE(ui->inputEnabled);
    }
}

TEST_F(NabTopiaButtonTest, GrabPressRefusedOutsidePlayGivesInputBack) {
    NabTopiaButton* grab = MakeButton(ButtonGroup::MachineActions, 0);
    Reset();
    gm->playState = 0;
    // No time runs between the click and the next check, so a refused grab has to unlock input
    // before Click() returns.
    EXPECT_EQ(grab->Click(), ClickOutcome::Released);
    EXPECT_TRUE(ui->inputEnabled);
}

TEST_F(NabTopiaButtonTest, MenuTabOpensAndClosesItsPage) {
    NabTopiaButton& tab = *ui->menuButtons[1].button;
    Reset();
    tab.Click();
    EXPECT_TRUE(tab.toggleOn);
    EXPECT_TRUE(ui->popupOpen);
    EXPECT_EQ(ui->shownPage, 1);
    EXPECT_EQ(ui->uiState, UiState::MainPopup);
    EXPECT_TRUE(ui->popupPages[1]->gameObject().activeSelf());
    // A tab pressed while the page slides in is ignored.
    EXPECT_TRUE(ui->popupRoutine.IsRunning());
    // Unlocked by hand so that the second press gets past the lock and only the running popup
    // routine can turn it away.
    ui->inputEnabled = true;
    tab.Click();
    EXPECT_TRUE(tab.toggleOn);
    Run(0.7);
    EXPECT_TRUE(ui->popupOpen);
    EXPECT_TRUE(ui->inputEnabled);
    // With the page fully in, pressing its own tab again closes it.
    tab.Click();
    Run(0.7);
    EXPECT_FALSE(tab.toggleOn);
    EXPECT_FALSE(ui->popupOpen);
    EXPECT_EQ(ui->uiState, UiState::Base);
    EXPECT_TRUE(ui->inputEnabled);

    // While the popup's routine runs, a tab does nothing but gives input back.
    ui->popupRoutine = Routines::Start(Routine([]() -> Routine { co_await WaitForSeconds(1); }()));
    tab.Click();
    EXPECT_FALSE(ui->popupOpen);
    EXPECT_TRUE(ui->inputEnabled);
    // Ends the one-second routine started for this check, so it does not keep the popup busy
    // afterwards.
    ui->popupRoutine.Kill();
}

TEST_F(NabTopiaButtonTest, GuidePagesTurnTheShellsGuides) {
    ui->ShowControl02Tutorial(true);
    ui->ShowMissionSlotTutorial(true);
    Guide* slotGuide = ui->GuideOf(GuideKind::MissionSlot);
    ASSERT_NE(slotGuide, nullptr);
    // The turns below need a page after the first one.
    ASSERT_EQ(slotGuide->pageCount(), 3);
    Reset();
    // Kind 1 turns forward, kind 0 back and kind 2 closes; the index picks the guide, 0 for the
    // mission slot and 3 for control02.
    MakeButton(ButtonGroup::GuidePages, 1, 0)->Click();
    EXPECT_EQ(slotGuide->page, 1);
    Run(0.35);  // a page turn gives input back after 0.3 s
    MakeButton(ButtonGroup::GuidePages, 0, 0)->Click();
    EXPECT_EQ(slotGuide->page, 0);
    Run(0.35);
    MakeButton(ButtonGroup::GuidePages, 2, 3)->Click();
    Run(0.5);  // the guide fades out and goes
    EXPECT_FALSE(ui->control02Guide);
    EXPECT_TRUE(ui->inputEnabled);
    // The guides were made once, under the sub-popup canvas, drawn last.
    GameObject* canvas = engine.Find("UiCamera/Canvas/Canvas_SubPopup");
    EXPECT_EQ(ui->missionSlotGuide->parent(), canvas);
    EXPECT_EQ(ui->missionSlotGuide->GetSiblingIndex(), canvas->childCount() - 1);
    ui->ShowMissionSlotTutorial(true);
    // Showing the guide again must reuse the object; a second copy would raise the count.
    EXPECT_EQ(canvas->childCount(), 3);
}

// The button remembers whether the lock is its own, so a release undoes only what its press did.
TEST_F(NabTopiaButtonTest, HoldButtonKeepsItsOwnLockUntilReleaseOrCancel) {
    NabTopiaButton* hold = MakeButton(ButtonGroup::None, 0);
    hold->isHoldButton = true;
    Reset();
    hold->OnPointerDown(data);
    EXPECT_FALSE(ui->inputEnabled);
    EXPECT_TRUE(hold->isHolding());
    EXPECT_TRUE(sound->loopPlaying);
    hold->OnPointerUp(data);
    EXPECT_TRUE(ui->inputEnabled);
    EXPECT_FALSE(sound->loopPlaying);
    // A hold button acts on press and release alone, so Click() is refused even with input free.
    EXPECT_EQ(hold->Click(), ClickOutcome::Ignored);

    // Pressed while a sequence holds the lock: the release leaves that lock alone.
    ui->inputEnabled = false;
    // Input is already locked, so this press takes no lock and the release has none to give back.
    hold->OnPointerDown(data);
    hold->OnPointerUp(data);
    EXPECT_FALSE(ui->inputEnabled);

    // Losing the window or the button ends the hold.
    ui->inputEnabled = true;
    hold->OnPointerDown(data);
    // No pointer-up is sent here: the pause itself must end the hold, or the interface would stay
    // locked.
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    EXPECT_TRUE(ui->inputEnabled);
    EXPECT_FALSE(hold->isHolding());
    hold->OnPointerDown(data);
    // Deactivating is the other end without a release, and it must stop the looping sound too.
    hold->gameObject().SetActive(false);
    EXPECT_TRUE(ui->inputEnabled);
    EXPECT_FALSE(sound->loopPlaying);
}

TEST_F(NabTopiaButtonTest, FastButtonSpeedsUpOnlyLockedSequences) {
    NabTopiaButton* fast = MakeButton(ButtonGroup::Other, 0);
    fast->isFastButton = true;
    Reset();
    // Input is free, so nothing is there to be hurried and time keeps its normal speed.
    fast->OnPointerDown(data);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    fast->OnPointerUp(data);
    ui->inputEnabled = false;
    fast->OnPointerDown(data);
    EXPECT_FLOAT_EQ(Time::timeScale(), 3);
    fast->OnPointerUp(data);
    // The time scale acts on the whole engine, so the release must put it back to 1.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(NabTopiaButtonTest, TogglesShowTheLoadedStateAndSwitchTheSound) {
    // The save loaded after the scene was made says music off, sounds on.
    gm->user.music = false;
    gm->user.sounds = true;
    Initialize();
    // Set again so that InitializeUi() reads music off whatever Initialize() left there.
    gm->user.music = false;
    ui->InitializeUi();
    GameObject* buttons = engine.Find("UiCamera/Canvas/Canvas_MainPopup/MainPopUpRoot/MainPopup/Settings/Audio/Button");
    NabTopiaButton& music = *buttons->GetChild(0)->GetComponent<NabTopiaButton>();
    NabTopiaButton& sounds = *buttons->GetChild(1)->GetComponent<NabTopiaButton>();
    EXPECT_FALSE(music.toggleOn);
    EXPECT_TRUE(sounds.toggleOn);
    ui->currentPage = 0;
    ui->ToggleMainPopup(true);
    engine.RunFrame(kFrame);
    // Image 1 swaps its sprite, 0 for on and 1 for off, while image 0 changes only its colour.
    EXPECT_EQ(music.toggleImages[1]->sprite, music.toggleSprites[1]);
    EXPECT_EQ(music.toggleImages[0]->color(), ui->PaletteColor(NabTopiaButton::kToggleOffColor));
    EXPECT_EQ(sounds.toggleImages[1]->sprite, sounds.toggleSprites[0]);

    Reset();
    // The click flips the toggle, the saved setting and both pictures at once; no frame runs
    // before the checks.
    EXPECT_EQ(music.Click(), ClickOutcome::Released);
    EXPECT_TRUE(music.toggleOn);
    EXPECT_TRUE(gm->user.music);
    EXPECT_EQ(music.toggleImages[1]->sprite, music.toggleSprites[0]);
    EXPECT_EQ(music.toggleImages[0]->color(), ui->PaletteColor(NabTopiaButton::kToggleOnColor));
    EXPECT_TRUE(ui->inputEnabled);
}

}  // namespace
}  // namespace Nabtopia::Game
