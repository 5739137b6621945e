// The shell's behaviour on the game's own scene: overlay states, the back key, the
// lobby's machine selection, the combo panel, the score, the controller and fonts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/ControlManager.h"
#include "controls/NabTopiaButton.h"
#include "missions/MissionHud.h"
#include "missions/Prizes.h"
#include "missions/ShowPrize.h"
#include "platform/anim/Routine.h"
#include "platform/anim/Tween.h"
#include "platform/render/Input.h"
#include "ui/ShellScene.h"
#include "ui/SubPopupMaker.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::ShellScene;

// Drives the shell by calling its methods or pressing Escape, lets the scene run for a set time,
// then compares what is shown, what is locked and which clips were played. gm holds the screen,
// machines and player data, so the tests set those fields before the call they check. The times
// given to Run are part of the checks: they fall before or after the end of a tween, a fade's
// delay or the back key's hold. Played returns the clips since its last call, so it is also called
// just to empty that record before a step whose sounds matter.
class UiManagerTest : public ShellScene {
protected:
    // Goes from a sound number through OneShotClip to an index into the clip list, and returns the
    // name so that it can be compared with what Played reports.
    std::string Clip(int number) const {
        return sound->clips[static_cast<size_t>(SoundManager::OneShotClip(number))]->Name();
    }
    // An Escape press seen in a frame that runs fixed steps.
    void PressBack() {
        engine.Module<InputSystem>().SimulateKey(KeyCode::Escape, true);
        engine.RunFrame(0.02);
        engine.Module<InputSystem>().SimulateKey(KeyCode::Escape, false);
        // A short frame with the key up, so that the next call is a new press and not a held key.
        // One press takes 0.021 s in all, well inside the 0.2 s in which the back key ignores
        // another.
        engine.RunFrame(0.001);
    }
};

TEST_F(UiManagerTest, UiStateOperationsKeepThePreviousState) {
    struct Case {
        int screen;
        UiState previous;
        UiState restored, previousAfter;
    };
    // ResolveBackUiState: the lobby returns to the popup afterwards; screens 1 and 2 go
    // to the popup after a book viewer, to the base after a won prize, else keep it.
    for (Case c : {Case{0, UiState::Base, UiState::Base, UiState::MainPopup},
                   Case{0, UiState::WonPrize, UiState::WonPrize, UiState::MainPopup},
                   Case{2, UiState::CollectionPrize, UiState::CollectionPrize, UiState::MainPopup},
                   Case{2, UiState::WonPrize, UiState::WonPrize, UiState::Base},
                   Case{1, UiState::CollectionPrize, UiState::CollectionPrize, UiState::MainPopup},
                   Case{1, UiState::MainPopup, UiState::MainPopup, UiState::MainPopup},
                   Case{2, UiState::PrizeDetail, UiState::PrizeDetail, UiState::PrizeDetail},
                   Case{5, UiState::WonPrize, UiState::WonPrize, UiState::WonPrize}}) {
        gm->gameScreen = c.screen;
        ui->uiState = c.previous;
        // Reset to a fixed value so that the next check proves SetUiState stored the state it
        // replaced. For the row {2, WonPrize}, SetUiState leaves SubPopup with WonPrize behind it,
        // and ResolveBackUiState then gives WonPrize with Base behind it.
        ui->previousUiState = UiState::Base;
        ui->SetUiState(UiState::SubPopup);
        EXPECT_EQ(ui->previousUiState, c.previous);
        ui->ResolveBackUiState();
        EXPECT_EQ(ui->uiState, c.restored) << c.screen;
        EXPECT_EQ(ui->previousUiState, c.previousAfter) << c.screen << " " << static_cast<int>(c.previous);
    }
    ui->uiState = UiState::MainPopup;
    ui->SetUiState(UiState::PrizeDetail);
    // Only one step is remembered: going back to MainPopup leaves Base as the previous state, not
    // PrizeDetail.
    ui->RestorePreviousUiState();
    EXPECT_EQ(ui->uiState, UiState::MainPopup);
    EXPECT_EQ(ui->previousUiState, UiState::Base);
    ui->previousUiState = UiState::WonPrize;
    ui->uiState = UiState::SubPopup;
    // Unlike SetUiState, this changes the current state alone; SubPopup is not stored, and
    // WonPrize stays as the previous state.
    ui->MarkMainPopupState();
    EXPECT_EQ(ui->uiState, UiState::MainPopup);
    EXPECT_EQ(ui->previousUiState, UiState::WonPrize);
}

TEST_F(UiManagerTest, HelpersFormatAndMeasure) {
    EXPECT_EQ(UiManager::FormatPlusNumber(7), "+7");
    EXPECT_EQ(UiManager::FormatMinusNumber(50), "-50");
    // The heights fit 50 plus 320 for each started row of three: 3 items need one row, 50 + 320 =
    // 370, and 4 need two, 50 + 640 = 690.
    for (auto [n, h] : {std::pair{0, 50.0f}, {1, 370.0f}, {3, 370.0f}, {4, 690.0f}})
        EXPECT_FLOAT_EQ(UiManager::GetGridContentHeight(n), h) << n;
    EXPECT_EQ(UiManager::FormatScore(42), "000042");
    // The score field has six digits: smaller values are padded with zeros, and values outside 0
    // to 999999 are held at the nearer end.
    EXPECT_EQ(UiManager::FormatScore(1234567), "999999");
    EXPECT_EQ(UiManager::FormatScore(-5), "000000");
}

TEST_F(UiManagerTest, PopInGivesInputBackEvenWhenItsTweenIsCancelled) {
    Initialize();
    RectTransform& panel = *engine.Find("UiCamera/Canvas/Canvas_SubPopup/SubPopup")->rectTransform();
    ui->inputEnabled = false;
    ui->PopIn(panel);
    // The starting scale is set inside the call, before any frame has run.
    EXPECT_FLOAT_EQ(panel.localScale().x, 0.8f);
    Run(0.1);
    EXPECT_FALSE(ui->inputEnabled) << "held while the panel pops in";
    Run(0.2);
    EXPECT_NEAR(panel.localScale().x, 1.0f, 1e-4f);
    EXPECT_TRUE(ui->inputEnabled);

    ui->inputEnabled = false;
    ui->PopIn(panel);
    Run(0.1);
    Tweens::Cancel(panel.gameObject());  // as a sequence that stops every tween would
    Run(0.05);
    // The tween was cancelled at 0.1 s and never reaches full scale, yet the lock must still come
    // off; otherwise the interface would stay without input.
    EXPECT_TRUE(ui->inputEnabled);
}

TEST_F(UiManagerTest, BackKeyActsByStateAndScreen) {
    Initialize();
    struct Case {
        const char* name;
        UiState state;
        int screen;
        int sound;  // -1: none
    };
    const Case cases[] = {
        {"main popup", UiState::MainPopup, 0, 0},     {"sub-popup", UiState::SubPopup, 2, 5},
        {"book viewer", UiState::CollectionPrize, 0, 5}, {"won prize", UiState::WonPrize, 2, 5},
        {"prize detail", UiState::PrizeDetail, 0, -1}, {"lobby", UiState::Base, 0, 5},
        {"machine", UiState::Base, 2, 5},              {"mission maker", UiState::Base, 1, -1},
    };
    // Each row brings the shell into one state, presses back once, and checks the sound, the block
    // on the key and what was closed or opened. The rows share one scene, so the start of the loop
    // has to undo what the row before left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gm->gameScreen = c.screen;
        // The lobby and machine rows end with a dialog open, which would otherwise still be there
        // when the next row starts.
        ui->subPopupMaker->Close();
        Run(0.3);  // the dialog slides away
        ui->uiState = c.state;
        ui->previousUiState = UiState::Base;
        ui->inputEnabled = true;
        ui->backKeyBlocked = false;
        if (c.state == UiState::MainPopup) {
            ui->currentPage = 0;
            ui->ToggleMainPopup(true);
            Run(0.7);  // the page slides in
        } else if (c.state == UiState::SubPopup) {
            ui->subPopupMaker->Show(1);
            Run(0.3);  // input comes back once the dialog is in
            // Cleared by hand so that the press below is accepted.
            ui->backKeyBlocked = false;
        } else if (c.state == UiState::CollectionPrize || c.state == UiState::WonPrize) {
            ui->showPrize->Show(3, c.state == UiState::WonPrize, 0);
        } else if (c.state == UiState::PrizeDetail) {
            // This scene has no cabinets, so no bubble opens (tests/missions opens one).
            ui->uiState = UiState::MainPopup;
            // Entering from MainPopup makes that the remembered state, as if the detail had been
            // opened from the main popup.
            ui->SetUiState(UiState::PrizeDetail);
        }
        // Empties the record, so that the list read after the press holds no sound from the
        // preparation above.
        Played();
        PressBack();
        const auto played = Played();
        if (c.sound < 0) EXPECT_TRUE(played.empty());
        else EXPECT_EQ(played, std::vector<std::string>{Clip(c.sound)});
        // Closing the viewer of a prize just won gives the key back to the result sequence.
        EXPECT_EQ(ui->backKeyBlocked, c.state != UiState::WonPrize);
        if (c.state == UiState::SubPopup) Run(0.3);
        if (c.state == UiState::MainPopup) Run(0.6);  // the frame drops away
        switch (c.state) {
        case UiState::MainPopup: EXPECT_FALSE(ui->popupOpen); break;
        case UiState::SubPopup: EXPECT_FALSE(ui->subPopupMaker->IsOpen()); break;
        case UiState::CollectionPrize:
        case UiState::WonPrize: EXPECT_FALSE(ui->showPrize->IsOpen()); break;
        case UiState::PrizeDetail: EXPECT_FALSE(ui->prizes->NameLabelOpen()); break;
        case UiState::Base:
            if (c.screen == 1) EXPECT_FALSE(ui->subPopupMaker->IsOpen());
            else EXPECT_EQ(ui->subPopupMaker->kind, c.screen == 0 ? 0 : 12);
            break;
        }
        // Just longer than the 0.2 s hold, so the key must be free again for every row.
        Run(0.21);
        EXPECT_FALSE(ui->backKeyBlocked);
    }
}

TEST_F(UiManagerTest, BackKeyIsReArmedAfterAFifthOfASecondAndDropsBlockedPresses) {
    Initialize();
    gm->gameScreen = 0;
    PressBack();
    EXPECT_TRUE(ui->subPopupMaker->IsOpen());
    EXPECT_EQ(ui->uiState, UiState::SubPopup);
    PressBack();  // within 0.2 s: ignored, the dialog stays
    EXPECT_TRUE(ui->subPopupMaker->IsOpen());
    // Outlasts both the hold on the key and the dialog's slide in, during which input is locked.
    Run(0.3);
    PressBack();
    Run(0.3);  // the dialog slides away
    EXPECT_FALSE(ui->subPopupMaker->IsOpen());

    // A press while input is locked is dropped, not kept for later.
    Run(0.25);
    ui->inputEnabled = false;
    // The frame includes a fixed step, so the press is looked at and thrown away while input is
    // locked. Were it kept, the dialog would open as soon as inputEnabled is set again.
    PressBack();
    ui->inputEnabled = true;
    Run(0.1);
    EXPECT_FALSE(ui->subPopupMaker->IsOpen());
    EXPECT_FALSE(ui->backKeyLatched());
}

TEST_F(UiManagerTest, BackKeyPressInAFrameWithoutAFixedStepIsKept) {
    Initialize();
    gm->gameScreen = 0;
    // Frames far shorter than the fixed step: the press frame runs no fixed step.
    engine.RunFrame(0.001);
    engine.Module<InputSystem>().SimulateKey(KeyCode::Escape, true);
    engine.RunFrame(0.001);
    // The press is seen by the frame but acted on in a fixed step, so it has to be latched until
    // one runs; without the latch, short frames would lose presses.
    EXPECT_TRUE(ui->backKeyLatched());
    EXPECT_FALSE(ui->subPopupMaker->IsOpen());
    engine.Module<InputSystem>().SimulateKey(KeyCode::Escape, false);
    // Long enough for a fixed step. The key is already up here, so the dialog can only come from
    // the latched press.
    engine.RunFrame(0.025);
    EXPECT_TRUE(ui->subPopupMaker->IsOpen());
    EXPECT_EQ(ui->subPopupMaker->kind, 0);
    EXPECT_FALSE(ui->backKeyLatched());
}

// Three machines in the scene; fewer by trimming the list before the set-up.
TEST_F(UiManagerTest, IndexBoxesStandThirtyApartAroundTheCentre) {
    // Row n - 1 holds the x positions for n machines, each following (i - (n - 1) / 2) * 30. With
    // two machines that gives -15 and 15, with three -30, 0 and 30.
    const std::vector<std::vector<float>> expected = {{0}, {-15, 15}, {-30, 0, 30}};
    // Counts downwards because the list can only be trimmed: growing it again would add entries
    // without a machine from the scene.
    for (int n = 3; n >= 1; --n) {
        SCOPED_TRACE(n);
        gm->machines.resize(static_cast<size_t>(n));
        Initialize(n - 1);
        ASSERT_EQ(ui->indexBoxes.size(), static_cast<size_t>(n));
        GameObject* parent = engine.Find("UiCamera/Canvas/Canvas_LobbyMain/LobbyMainRoot/PlayButtonRoot/SelectIndexBox");
        engine.RunFrame(kFrame);  // the replaced boxes are gone
        EXPECT_EQ(parent->childCount(), n);
        for (int i = 0; i < n; ++i) {
            Image& box = *ui->indexBoxes[static_cast<size_t>(i)];
            EXPECT_FLOAT_EQ(box.transform().localPosition().x, expected[static_cast<size_t>(n - 1)][static_cast<size_t>(i)]);
            // Initialize was given n - 1, so the last box is the selected one and carries sprite
            // 0; the others carry sprite 1.
            EXPECT_EQ(box.sprite, ui->indexBoxSprites[i == n - 1 ? 0 : 1]);
        }
    }
}

TEST_F(UiManagerTest, InitializeUiTwiceKeepsOneSetOfCopies) {
    Initialize();
    Initialize();
    // Lets the boxes of the first set-up go before the children are counted.
    engine.RunFrame(kFrame);
    EXPECT_EQ(ui->indexBoxes.size(), 3u);
    EXPECT_EQ(engine.Find("UiCamera/Canvas/Canvas_LobbyMain/LobbyMainRoot/PlayButtonRoot/SelectIndexBox")->childCount(), 3);
    // Creation leaves this group at alpha 0 with raycasts off, so both values here come from the
    // set-up.
    EXPECT_EQ(ui->playButton.canvasG->alpha(), 1);
    EXPECT_TRUE(ui->playButton.canvasG->blocksRaycasts);
}

TEST_F(UiManagerTest, ArrowsShowOnlyTowardsOtherMachines) {
    struct Case {
        int machines, current;
        bool left, right;
    };
    for (Case c : {Case{3, 0, false, true}, Case{3, 1, true, true}, Case{3, 2, true, false}, Case{1, 0, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.machines << " machines, on " << c.current);
        gm->machines.resize(static_cast<size_t>(c.machines));
        // The round before may have left an arrow shown. Both start hidden, so that the check at
        // 0.4 s tells whether the fade has waited.
        for (auto& a : ui->machineArrows) UiManager::SetGroupVisible(*a.canvasG, false);
        Initialize(c.current);
        Run(0.4);
        EXPECT_EQ(ui->machineArrows[0].canvasG->alpha(), 0);  // the fade waits 0.45 s
        // Brings the time to 0.65 s, past the 0.45 s wait and the fade itself.
        Run(0.25);
        EXPECT_EQ(ui->machineArrows[0].canvasG->alpha(), c.left ? 1 : 0);
        EXPECT_EQ(ui->machineArrows[0].canvasG->blocksRaycasts, c.left);
        EXPECT_EQ(ui->machineArrows[1].canvasG->alpha(), c.right ? 1 : 0);
        EXPECT_EQ(ui->machineArrows[1].canvasG->blocksRaycasts, c.right);
        // The instant change must leave the same arrows clickable, and it is checked without
        // running a frame.
        ui->SetMachineIndexInstant(c.current);
        EXPECT_EQ(ui->machineArrows[0].canvasG->blocksRaycasts, c.left);
        EXPECT_EQ(ui->machineArrows[1].canvasG->blocksRaycasts, c.right);
    }
}

TEST_F(UiManagerTest, ComboCoinsGrowWithTheComboRun) {
    Initialize();
    // Coins added by the prize that makes the combo c, and the text after it.
    struct Step {
        int combo, added;
    };
    gm->combo = 2;
    ui->StartComboDisplay();
    EXPECT_TRUE(gm->comboBonusPending);
    EXPECT_EQ(ui->comboCoinText->text, "+1");
    // Starting the display at combo 2 already gives one coin. Combos 3 to 5 then add 1 each (4), 6
    // to 10 add 3 each (19), 11 to 15 add 6 each (49), and 16 adds 9, which makes 58.
    int total = 1;
    for (int c = 3; c <= 16; ++c) {
        gm->combo = c;
        ui->UpdateComboDisplay();
        // The expected total uses ComboBonus itself, so this loop proves only the adding up; the
        // table further down fixes the amounts at both edges of each band.
        total += UiManager::ComboBonus(c);
        EXPECT_EQ(ui->comboCoins, total) << c;
        if (c == 3) {
            EXPECT_EQ(ui->comboCoinText->text, "+2");
        }
    }
    for (Step s : {Step{2, 0}, Step{3, 1}, Step{5, 1}, Step{6, 3}, Step{10, 3}, Step{11, 6}, Step{15, 6}, Step{16, 9}, Step{40, 9}})
        EXPECT_EQ(UiManager::ComboBonus(s.combo), s.added) << s.combo;
    EXPECT_EQ(ui->combo.countText.text->text, "16");
    EXPECT_FLOAT_EQ(ui->combo.countText.rectT->anchoredPosition.x, 55.0f);

    // Read before collecting, because the coins are moved into the player's own count and the
    // combo's count goes back to zero.
    const int coins = gm->user.coin;
    ui->CollectComboCoins();
    Run(0.25);
    EXPECT_EQ(gm->user.coin, coins + total);
    EXPECT_EQ(ui->comboCoins, 0);
    EXPECT_FALSE(ui->comboCoin.rectT->gameObject().activeSelf());
}

TEST_F(UiManagerTest, CountUpClampsTheShownScoreAndStoresTheSum) {
    Initialize();
    // Starts at 999990, so that adding 20 passes the display's limit on the way: the stored sum
    // becomes 1000010 while the text stops at 999999.
    gm->user.score = 999999 - 9;
    ui->RefreshCoinAndScore();
    EXPECT_EQ(ui->scoreText.text->text, "999990");
    // Started in the fixed phase, so the frames of 0.02 s below are what move it on.
    RoutineHandle h = Routines::Start(ui->CountUpScoreRoutine(20), Phase::Fixed);
    std::vector<std::string> shown;
    while (h.IsRunning()) {
        engine.RunFrame(0.02);
        // Keeps a text only when it differs from the last one, which leaves the sequence of values
        // a player would see.
        if (shown.empty() || shown.back() != ui->scoreText.text->text) shown.push_back(ui->scoreText.text->text);
    }
    EXPECT_EQ(gm->user.score, 999999 + 11);
    EXPECT_EQ(shown.back(), "999999");
    // No value on the way may lose its leading zeros or grow to seven digits.
    for (const std::string& s : shown) EXPECT_EQ(s.size(), 6u) << s;
    ui->RefreshCoinAndScore();
    EXPECT_EQ(ui->scoreText.text->text, "999999");
}

TEST_F(UiManagerTest, ControllerGoesToTheStateAskedLast) {
    Initialize();
    CanvasGroup& c = *ui->controller;
    c.gameObject().SetActive(true);
    // The object is active but its group is hidden, so the show below has a real fade to run and
    // can be interrupted.
    UiManager::SetGroupVisible(c, false);
    ui->inputEnabled = false;
    ui->SetControllerVisible(1);
    Run(0.05);
    // Only 0.05 s into the fade-in. The later request has to win, and the first fade must not
    // finish afterwards and turn the controller visible again.
    ui->SetControllerVisible(0);  // while the fade-in runs: turn back
    Run(0.3);
    EXPECT_EQ(c.alpha(), 0);
    EXPECT_FALSE(c.blocksRaycasts);
    // Hiding leaves the back key blocked and tells ControlManager; the completed show further down
    // clears both and also gives input back.
    EXPECT_TRUE(ui->backKeyBlocked);
    EXPECT_TRUE(ControlManager::Instance()->controllerHidden);

    ui->SetControllerVisible(1);
    Run(0.05);
    ui->SetControllerVisible(1);  // already on its way: no second fade
    Run(0.3);
    EXPECT_EQ(c.alpha(), 1);
    EXPECT_TRUE(c.blocksRaycasts);
    EXPECT_TRUE(ui->inputEnabled);
    EXPECT_FALSE(ui->backKeyBlocked);
    EXPECT_FALSE(ControlManager::Instance()->controllerHidden);

    // Shown already: a second show changes nothing, not even the input lock.
    ui->inputEnabled = false;
    ui->SetControllerVisible(1);
    Run(0.3);
    // The lock stays as it was set, because a show with nothing to fade has no ending that would
    // release it.
    EXPECT_FALSE(ui->inputEnabled);

    // Switched off at once (as under the main popup), it comes back to fade in.
    ui->SwitchController(2);
    EXPECT_FALSE(c.gameObject().activeSelf());
    ui->SetControllerVisible(1);
    Run(0.3);
    // Fading the group alone would not be enough here: the object was inactive, so the show has to
    // activate it too.
    EXPECT_TRUE(c.gameObject().activeSelf());
    EXPECT_EQ(c.alpha(), 1);
    EXPECT_TRUE(c.blocksRaycasts);
}

TEST_F(UiManagerTest, FontAndLogoLabelFollowTheLanguage) {
    // Machine 0 in language 2; the loop then switches the language on the running shell, without
    // another set-up.
    Initialize(0, 2);
    struct Case {
        int language, slot;
        bool label;
        const char* play;
    };
    // Languages 3 and 4 share font slot 3, so slots and languages are not one to one. The logo
    // label is shown for 0 and 2 only. A null play text means that the row does not check the
    // words.
    for (Case c : {Case{0, 0, true, "플레이"}, Case{1, 1, false, "Play"}, Case{2, 2, true, nullptr},
                   Case{3, 3, false, nullptr}, Case{4, 3, false, nullptr}}) {
        SCOPED_TRACE(c.language);
        gm->user.language = c.language;
        ui->ApplyLanguage();
        EXPECT_EQ(UiManager::FontSlot(c.language), c.slot);
        EXPECT_EQ(ui->lobbyLabels[0]->font, ui->fonts[static_cast<size_t>(c.slot)]);
        EXPECT_EQ(ui->menuButtons[2].label->font, ui->fonts[static_cast<size_t>(c.slot)]);
        // ApplyLanguage also sets the language shared by all Text objects, not just the labels
        // held by ui.
        EXPECT_EQ(Text::interfaceLanguage(), c.language);
        EXPECT_EQ(ui->machineLogoLabel.image->gameObject().activeSelf(), c.label);
        if (c.play) {
            EXPECT_EQ(ui->lobbyLabels[0]->text, c.play);
        }
        EXPECT_FALSE(ui->settingsTexts[12]->text.empty());
    }
    // The loop ends on language 4, so this label shows its words, although the font is the one
    // that language 3 uses.
    EXPECT_EQ(ui->menuButtons[0].label->text, "設置");  // Traditional Chinese, not the Simplified words
}

TEST_F(UiManagerTest, TransitionCoversAndUncovers) {
    Initialize();
    RectTransform& root = *ui->transitionRects[0];
    RectTransform& logo = *ui->transitionRects[1];
    CanvasRenderer& background = *ui->transitionRenderers[0].canvasR;
    Played();
    ui->PlayTransition(0);
    EXPECT_TRUE(root.gameObject().activeSelf());
    // The logo is placed at the left side within the call, before any frame. It moves to 0 while
    // covering and on to +pageShift while uncovering, so it crosses the screen in one direction.
    EXPECT_FLOAT_EQ(logo.anchoredPosition.x, -ui->pageShift);
    Run(0.5);
    EXPECT_FLOAT_EQ(background.alpha(), 1);
    EXPECT_NEAR(logo.anchoredPosition.x, 0, 1e-3f);
    EXPECT_EQ(Played(), std::vector<std::string>{Clip(23)});
    ui->PlayTransition(1);
    Run(0.5);
    EXPECT_FALSE(root.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(background.alpha(), 0);
    EXPECT_NEAR(logo.anchoredPosition.x, ui->pageShift, 1e-3f);
    // The record was emptied by the check after the cover, so this one entry belongs to the
    // uncover: each half plays the clip once.
    EXPECT_EQ(Played(), std::vector<std::string>{Clip(23)});

    // The slow uncover fades the logo out as well, and plays nothing.
    ui->PlayTransition(3);
    Run(0.5);
    EXPECT_NEAR(logo.anchoredPosition.x, 0, 1e-3f);
    // Drops whatever the cover played, so that the empty list at the end speaks for the slow
    // uncover alone.
    Played();
    ui->PlayTransition(2);
    Run(1.0);
    // Still active after 1 s, where the quick uncover was over within 0.5 s; it must be gone by
    // 1.8 s.
    EXPECT_TRUE(root.gameObject().activeSelf());
    Run(0.8);
    EXPECT_FALSE(root.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(ui->transitionRenderers[1].canvasR->alpha(), 0);
    EXPECT_TRUE(Played().empty());
}

TEST_F(UiManagerTest, MenuButtonLooksAndBadges) {
    Initialize();
    auto colour = [&](int i) { return ui->menuButtons[static_cast<size_t>(i)].label->color(); };
    for (int i = 0; i < 4; ++i) EXPECT_EQ(colour(i), ui->PaletteColor(9));
    ui->currentPage = 2;
    // State 3 sets the tab of currentPage apart from the rest: tab 2 takes palette colour 10 and
    // the others 11. State 1 puts them back to 9, except a locked tab.
    ui->SetMainMenuButtonsState(3);
    Run(0.2);
    EXPECT_EQ(colour(2), ui->PaletteColor(10));
    EXPECT_EQ(colour(0), ui->PaletteColor(11));
    EXPECT_EQ(ui->menuButtons[0].icon->color(), ui->PaletteColor(11));
    ui->SetShopButtonsLocked(true);
    EXPECT_TRUE(ui->menuButtons[3].button->IsLocked());
    // The lock icons have a numbering of their own: entry 1 is checked here, although the locked
    // button is number 3.
    EXPECT_TRUE(ui->menuLockIcons[1]->activeSelf());
    ui->SetMainMenuButtonsState(1);
    Run(0.2);
    EXPECT_EQ(colour(0), ui->PaletteColor(9));
    EXPECT_EQ(colour(3), ui->PaletteColor(11)) << "a locked tab stays dimmed";
    ui->SetShopButtonsLocked(false);
    EXPECT_FALSE(ui->menuLockIcons[1]->activeSelf());

    // One true flag among several is enough to light a badge; the badge of tab 2 goes out only
    // once both newClaw flags are false.
    gm->user.myMachineData[0].newClaw = {false, true};
    gm->user.myMachineData[0].newCollection = {true};
    gm->freeRewardReady = true;
    ui->RefreshNewBadges(2);
    EXPECT_FALSE(ui->menuNewBadges[0]->activeSelf());
    EXPECT_TRUE(ui->menuNewBadges[1]->activeSelf()) << "the free gift is ready";
    EXPECT_TRUE(ui->menuNewBadges[2]->activeSelf());
    EXPECT_TRUE(ui->menuNewBadges[3]->activeSelf());
    gm->freeRewardReady = false;
    gm->user.myMachineData[0].newClaw = {false, false};
    ui->RefreshNewBadges(0);
    EXPECT_FALSE(ui->menuNewBadges[2]->activeSelf());
    EXPECT_TRUE(ui->menuNewBadges[1]->activeSelf()) << "kind 0 leaves the coins badge alone";
    // Kind 3 does look at the free gift again, so the badge that kind 0 left lit goes out now.
    ui->RefreshNewBadges(3);
    EXPECT_FALSE(ui->menuNewBadges[1]->activeSelf());
}

TEST_F(UiManagerTest, TopCoinLooksAndGainText) {
    Initialize();
    ui->SetTopCoinState(2, true);
    Run(0.15);
    EXPECT_EQ(ui->topCoinImage->color(), ui->PaletteColor(20));
    EXPECT_FLOAT_EQ(ui->topCoinGroup->alpha(), 1);
    ui->SetTopCoinState(3, false);
    Run(0.3);
    EXPECT_EQ(ui->topCoinImage->color(), ui->PaletteColor(19));
    ui->SetTopCoinState(0, false);
    Run(0.2);
    EXPECT_FLOAT_EQ(ui->topCoinGroup->alpha(), 0);
    ui->SetCoinHighlight(1);
    // No frame runs between the call and this check, so the highlight has to show the group at
    // once, even after it had faded out.
    EXPECT_FLOAT_EQ(ui->topCoinGroup->alpha(), 1);

    ui->ShowCoinGain(UiManager::FormatPlusNumber(30));
    EXPECT_EQ(ui->coinGainText.text->text, "+30");
    EXPECT_EQ(ui->coinGainText.rectT->anchoredPosition, Vector2(79, -62));
    // At 0.5 s the text must still be fully opaque; by 1.1 s it has faded and its object is
    // switched off.
    Run(0.5);
    EXPECT_FLOAT_EQ(ui->coinGainText.text->color().a, 1);
    Run(0.6);
    EXPECT_FALSE(ui->coinGainText.text->gameObject().activeSelf());
}

TEST_F(UiManagerTest, TheMissionHudHearsOfALanguageOnlyInsideAMachine) {
    Initialize(0, 1);
    gm->gameScreen = 0;
    gm->user.language = 2;
    ui->ApplyLanguage();
    // The player's language is already 2, but in the lobby the HUD keeps the 1 it got at set-up.
    EXPECT_EQ(ui->missionHud->language, 1);
    gm->gameScreen = 2;
    // Changing the screen alone tells the HUD nothing; ApplyLanguage has to run again while
    // gameScreen is 2.
    ui->ApplyLanguage();
    EXPECT_EQ(ui->missionHud->language, 2);
}

}  // namespace
}  // namespace Nabtopia::Game
