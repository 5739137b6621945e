// What the dialogs' buttons do: rewards pay once per opening, confirms give the
// interface back as they found it, a dialog never opens over another, the language
// choice previews, cancels and confirms, the exchange pays rank times copies.

#include <gtest/gtest.h>

#include "missions/ShowPrize.h"
#include "ui/Intro.h"
#include "ui/SubPopupScene.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::SubPopupScene;

class SubPopupActionTest : public SubPopupScene {
protected:
    void ExpectBackToBase() {
        EXPECT_FALSE(popup->IsOpen());
        EXPECT_EQ(ui->uiState, UiState::Base);
        EXPECT_TRUE(ui->inputEnabled);
    }
};

TEST_F(SubPopupActionTest, EachRewardPaysOnceWhateverIsPressedTwice) {
    gm->gameStatus.firstRewardCoin = 100;
    gm->gameStatus.viewAdsRewardCoin = 50;
    struct Case {
        int kind, pays;
    };
    for (Case c : {Case{8, 100}, Case{18, 50}, Case{35, 50}}) {
        SCOPED_TRACE(c.kind);
        const int before = gm->user.coin;
        popup->Show(c.kind);
        popup->Show(c.kind);  // a duplicate result
        Run(1.3);
        EXPECT_EQ(gm->user.coin, before + c.pays);
        EXPECT_FALSE(ui->backKeyBlocked);
        popup->Close();
        popup->Close();
        Run(1.0);
        EXPECT_EQ(gm->user.coin, before + c.pays);
        ExpectBackToBase();
    }
    for (int kind : {9, 33}) {
        SCOPED_TRACE(kind);
        const int before = gm->user.coin;
        popup->Show(kind);
        Run(3.5);
        const int gift = std::stoi(popup->rewardTexts[0]->text);
        ASSERT_TRUE(ui->inputEnabled);
        popup->OnButtonPressed();
        popup->OnButtonPressed();  // a double click on Get
        Run(0.1);
        popup->OnButtonPressed();
        Run(1.5);
        EXPECT_EQ(gm->user.coin, before + gift);
        ExpectBackToBase();
        EXPECT_FALSE(ui->backKeyBlocked);
    }
}

TEST_F(SubPopupActionTest, TheFreeGiftRestartsItsCooldownAndTheGiftBoxDoesNot) {
    for (int kind : {9, 33}) {
        SCOPED_TRACE(kind);
        gm->user.freeRewardLastTime = SharedText("2000-01-01 00:00:00");
        gm->freeRewardReady = true;
        popup->Show(kind);
        Run(3.5);
        EXPECT_EQ(gm->user.freeRewardLastTime == SharedText("2000-01-01 00:00:00"), kind == 33);
        EXPECT_EQ(gm->freeRewardReady, kind == 33);
        popup->Close();
        Run(0.5);
    }
}

TEST_F(SubPopupActionTest, ExchangingFourCopiesOfARankThreePrizePaysTwelve) {
    gm->user.myMachineData[0].collectionCount.resize(18);
    gm->user.myMachineData[0].collectionCount[5] = 4;
    ui->showPrize->Show(5, false, 0);
    popup->amount = 4;
    popup->itemIndex = 3;
    popup->Show(36);
    Run(0.6);
    const int before = gm->user.coin;
    popup->OnButtonPressed();
    popup->OnButtonPressed();
    Run(0.15);
    EXPECT_EQ(gm->user.coin, before);
    Run(0.1);
    EXPECT_EQ(gm->user.coin, before + 12);
    EXPECT_EQ(gm->user.myMachineData[0].collectionCount[5], 0);
    Run(1.0);
    EXPECT_EQ(gm->user.coin, before + 12);
    EXPECT_FALSE(popup->IsOpen());

    // A rank past the icon table shows no icon instead of reading past it.
    popup->amount = 2;
    popup->itemIndex = 99;
    popup->Show(36);
    Run(0.6);
    EXPECT_FALSE(Shown(popup->rankIcon));
    popup->itemIndex = 0;
    popup->Close();
    Run(0.6);
}

TEST_F(SubPopupActionTest, ConfirmsGiveTheInterfaceBack) {
    // The video offer with no video to show, the respawn, a buy outside the shop pages.
    gm->playState = 1;
    struct Case {
        int kind;
        double wait;
    };
    for (Case c : {Case{1, 0.2}, Case{19, 1.2}, Case{6, 0.6}, Case{37, 0.6}, Case{12, 0.6}}) {
        SCOPED_TRACE(c.kind);
        ui->currentPage = 0;
        popup->amount = 10;
        popup->Show(c.kind);
        Run(0.5);
        popup->OnButtonPressed();
        Run(c.wait);
        EXPECT_FALSE(popup->IsOpen());
        EXPECT_NE(ui->uiState, UiState::SubPopup);
        if (c.kind != 37) { EXPECT_TRUE(ui->inputEnabled); }
        if (c.kind == 37) {
            // "Coins page": the coin page comes in, holding the input until it is in.
            EXPECT_EQ(ui->currentPage, 1);
            EXPECT_FALSE(ui->inputEnabled);
            Run(0.4);
            EXPECT_TRUE(ui->popupOpen);
            EXPECT_EQ(ui->shownPage, 1);
            EXPECT_EQ(ui->uiState, UiState::MainPopup);
            EXPECT_TRUE(ui->inputEnabled);
            ui->ToggleMainPopup(false);
        }
        Run(1.0);
        ui->uiState = UiState::Base;
        ui->inputEnabled = true;
    }
}

TEST_F(SubPopupActionTest, ADialogAskedForWhileAnotherIsOpenWaitsForItsClose) {
    popup->Show(12);
    Run(0.5);
    popup->Close();
    // Asked for while the first one slides away: its hide must not take the new one along.
    popup->Show(0);
    EXPECT_EQ(popup->queuedCount(), 1u);
    Run(1.0);
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->kind, 0);
    EXPECT_EQ(popup->fader->alpha(), 1.0f);
    EXPECT_TRUE(Shown(popup->common));
    popup->Close();
    Run(1.0);
    ExpectBackToBase();

    // A gift box over a result message: it opens once the message is done with.
    popup->Show(4);
    Run(0.5);
    popup->Show(33);
    Run(3.0);
    EXPECT_EQ(popup->kind, 4);
    EXPECT_FALSE(Shown(popup->rewardPanel));
    popup->Close();
    Run(0.5);
    EXPECT_EQ(popup->kind, 33);
    EXPECT_TRUE(Shown(popup->rewardPanel));
    EXPECT_EQ(ui->uiState, UiState::SubPopup);
    EXPECT_EQ(ui->previousUiState, UiState::Base);
    Run(3.5);
    popup->Close();
    Run(0.5);
    ExpectBackToBase();
}

TEST_F(SubPopupActionTest, TheWelcomeRewardWaitsForTheIntro) {
    gm->gameStatus.firstRewardCoin = 100;
    ASSERT_TRUE(ui->intro);
    ui->intro->gameObject().SetActive(true);
    const int before = gm->user.coin;
    popup->Show(8);
    Run(1.5);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(gm->user.coin, before);
    EXPECT_EQ(ui->uiState, UiState::Base);
    // The intro removes itself at its end; the reward opens and pays then, once.
    engine.DestroyImmediate(&ui->intro->gameObject());
    Run(1.5);
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->kind, 8);
    EXPECT_EQ(gm->user.coin, before + 100);
    popup->Close();
    Run(0.6);
    ExpectBackToBase();
}

TEST_F(SubPopupActionTest, ARewardKeepsTheBackKeyBlockedPastThePressThatOpenedIt) {
    // The back key's own 0.2 s release, armed by a press just before, does not free a key
    // the reward has blocked.
    gm->gameScreen = 0;
    ui->LatchBackKey();
    Run(0.05);  // the press opens the quit dialog and arms the release
    ASSERT_TRUE(popup->IsOpen());
    popup->Close();
    Run(0.01);
    popup->Show(18);
    Run(0.6);
    EXPECT_EQ(popup->kind, 18);
    EXPECT_TRUE(ui->backKeyBlocked);
    Run(1.0);
    EXPECT_FALSE(ui->backKeyBlocked);
}

TEST_F(SubPopupActionTest, TheLanguageChoicePreviewsCancelsAndConfirms) {
    ASSERT_EQ(gm->user.language, 1);
    auto marked = [&] {
        int m = -1;
        for (int i = 0; i < 5; ++i)
            if (popup->languagePanel->transform().GetChild(i)->GetChild(0)->gameObject().activeSelf()) m = i;
        return m;
    };
    popup->Show(7);
    Run(0.5);
    EXPECT_EQ(marked(), 1);
    popup->PreviewLanguage(2);
    EXPECT_EQ(marked(), 2);
    popup->Close();
    Run(0.6);
    EXPECT_EQ(gm->user.language, 1);
    EXPECT_EQ(marked(), 1);
    EXPECT_EQ(ui->popupTitle->text, words->menuWords(1, 0));

    popup->Show(7);
    Run(0.5);
    popup->PreviewLanguage(3);
    popup->OnButtonPressed();
    Run(0.6);
    EXPECT_EQ(gm->user.language, 3);
    EXPECT_EQ(ui->popupTitle->text, words->menuWords(3, 0));
    EXPECT_EQ(popup->rewardTexts[1]->text, Message(24, 3));
    ExpectBackToBase();
}

}  // namespace
}  // namespace Nabtopia::Game
