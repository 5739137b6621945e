/*
 * Checks the prize viewer inside a machine scene: which control mode a close restores, and what
 * exchanging a prize's copies does to coins, collection data and the save flag. ViewerScene puts a
 * ShowPrize into the scene's UI; the tests drive its calls and the popup's button, then read the
 * outcome from the user data, controls and UI they share.
 */
#include <gtest/gtest.h>

#include "machine/MachineScene.h"
#include "missions/ShowPrize.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::MachineScene;
using Mode = ControlManager::ControlMode;

// Prize 1 is owned with four copies and the others are unowned; each collection array gets one
// entry per machine prize.
struct ViewerScene : MachineScene {
    ViewerScene() : MachineScene(0, 8) {
        const size_t kinds = machine->prizes.size();
        Data().collectionCount.assign(kinds, 0);
        Data().newCollection.assign(kinds, false);
        Data().collection.assign(kinds, false);
        Data().collection[1] = true;
        Data().collectionCount[1] = 4;
        ui->subPopupMaker = popup;
        GameObject* go = GameObject::Create("ShowPrize", nullptr, true);
        GameObject::Create("ShowPrizeRoot", go, true);
        viewer = go->AddComponent<ShowPrize>();
        ui->showPrize = viewer;
        viewer->Init();
    }
    ShowPrize* viewer = nullptr;
};

TEST(ShowPrize, CloseGivesBackTheControlModeFoundOnShow) {
    for (Mode before : {Mode::Lobby, Mode::MachinePlay, Mode::CustomizeView}) {
        ViewerScene s;
        s.controls->SetControlMode(before);
        s.viewer->Show(1, before == Mode::MachinePlay, 0);
        EXPECT_TRUE(s.viewer->IsShowing());
        EXPECT_EQ(s.controls->controlMode, Mode::PrizeView);
        // Showing another cell must not record the mode again: that would store PrizeView, and the
        // close would restore it instead of the earlier mode.
        s.viewer->Show(2, false, 1);  // another cell while open
        s.viewer->Close();
        EXPECT_FALSE(s.viewer->IsShowing());
        EXPECT_EQ(s.controls->controlMode, before) << static_cast<int>(before);
        s.viewer->Close();  // a second close changes nothing
        EXPECT_EQ(s.controls->controlMode, before);
    }
}

TEST(ShowPrize, AnExchangePaysEveryCopyOnceAndMarksTheStateForSaving) {
    ViewerScene s;
    const int rank = s.machine->prizes[1].rank;
    s.Data().newCollection[1] = true;
    s.viewer->Show(1, false, 0);
    EXPECT_FALSE(s.Data().newCollection[1]) << "opening the cell clears its badge";
    EXPECT_TRUE(s.ui->saveOnClose);
    // Show already set the flag, so it is cleared here; otherwise the check after the exchange
    // would prove nothing.
    s.ui->saveOnClose = false;
    EXPECT_EQ(s.viewer->count, 4);
    s.viewer->OnExchangeButton();
    EXPECT_EQ(s.popup->kind, 36);
    EXPECT_EQ(s.popup->amount, 4 * rank) << "the dialog shows what the copies pay";
    EXPECT_EQ(s.popup->itemIndex, rank);
    EXPECT_FALSE(s.viewer->root->gameObject().activeSelf()) << "the viewer makes way for the dialog";
    const int coins = s.gm->user.coin;
    // The confirmation and its two repeats must pay once: with rank 3 that is 12 coins, not 24 or
    // 36.
    s.popup->OnButtonPressed();
    s.popup->OnButtonPressed();  // the confirmation again
    s.viewer->ExchangeCollection();  // and a late second call
    s.Run(1.2);
    EXPECT_EQ(s.gm->user.coin, coins + 4 * rank);
    EXPECT_EQ(s.Data().collectionCount[1], 0);
    EXPECT_TRUE(s.Data().collection[1]) << "the prize stays in the book";
    EXPECT_EQ(s.viewer->count, 0);
    EXPECT_TRUE(s.ui->saveOnClose);
    EXPECT_FALSE(s.popup->IsOpen());
    EXPECT_TRUE(s.viewer->IsShowing());
    EXPECT_TRUE(s.viewer->root->gameObject().activeSelf()) << "the dialog's closing brings the viewer back";
    // Nothing left: the button only gives input back.
    s.popup->kind = 0;
    s.viewer->OnExchangeButton();
    EXPECT_EQ(s.popup->kind, 0);
    EXPECT_TRUE(s.ui->inputEnabled);
}

}  // namespace
}  // namespace Nabtopia::Game
