// The prize shop and the collection book on the game's scene and cabinets: buying a
// prize, the book's cells and empty places, updates, badges, machines and the bubble.

#include <algorithm>

#include "controls/NabTopiaButton.h"
#include "missions/MissionMaker.h"
#include "missions/PrizeMissionSlot.h"

#include "PrizesAndCustomizeScene.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::PrizesAndCustomizeScene;

// The helpers below go by each object's own active flag, so the book's cells can be counted while
// the shop page is the one shown.
class PrizesTest : public PrizesAndCustomizeScene {
protected:
    Prizes& P() { return *ui->prizes; }
    int ShownEmpty() {
        return static_cast<int>(std::count_if(P().emptyCells.begin(), P().emptyCells.end(), [](auto& e) { return e->activeSelf(); }));
    }
    int ShownCells() {
        return static_cast<int>(std::count_if(P().collections.begin(), P().collections.end(),
                                               [](auto& c) { return c.prizeGo->activeSelf(); }));
    }
    // Gives the first prize still locked on the cabinet, or -1 when none is. Buying that prize
    // moves the answer on to the next one, so the tests keep it in a variable instead of asking
    // again.
    int LockedPrize(int m) {
        for (size_t i = 0; i < Machine(m).prizes.size(); ++i)
            if (!Machine(m).prizes[i].unlock) return static_cast<int>(i);
        return -1;
    }
    // Marks prizes 0 to n-1 as won, with counts 1 to n: after Collect(0, 14) prize 13 has the
    // count 14. It only sets and never clears, so going from more prizes to fewer needs the
    // collection wiped first. The book is not told of the change.
    void Collect(int m, int n) {
        for (int i = 0; i < n; ++i) {
            Data(m).collection[static_cast<size_t>(i)] = true;
            Data(m).collectionCount[static_cast<size_t>(i)] = i + 1;
        }
    }
};

// Runs the same press on a locked prize with one coin too few and then with exactly its price. A
// refusal must leave coins, flags, buttons and save file as they were; a purchase must change all
// of them together.
TEST_F(PrizesTest, BuyingPaysOncePriceExactlyOrAsksForCoins) {
    Build();
    const int prize = LockedPrize(0);
    ASSERT_GE(prize, 0);
    const int price = Machine(0).prizes[static_cast<size_t>(prize)].price;
    // The cases are built around the price, so it must be positive: a price of 0 would make the
    // poor player's balance -1 and leave no payment to see.
    ASSERT_GT(price, 0);
    struct Case {
        int coin;
        int popup;
        bool bought;
    };
    // The refusal has to come first, since the second round unlocks the prize for good. With a
    // price of 300 the rounds run as 299 coins and popup 37, then 300 coins and popup 6 with 0
    // left.
    for (Case c : {Case{price - 1, 37, false}, Case{price, 6, true}}) {
        SCOPED_TRACE(c.coin);
        gm->user.coin = c.coin;
        OpenPage(3);
        ui->inputEnabled = false;  // the press took it
        P().OnLockedPrize(prize);
        ASSERT_TRUE(Popup().IsOpen());
        EXPECT_EQ(Popup().kind, c.popup);
        EXPECT_EQ(gm->user.coin, c.coin) << "nothing is paid on the offer";
        if (c.popup == 6) {
            EXPECT_EQ(Popup().amount, price);
            EXPECT_EQ(Popup().itemIndex, prize);
            Popup().OnButtonPressed();
            EXPECT_FALSE(ui->inputEnabled) << "the purchase routine holds input";
            // A second answer (a double tap on Yes) while the first runs buys nothing more.
            P().MakeUnlockRoutine(prize);
            Run(1.5);
            EXPECT_FALSE(Popup().IsOpen());
            EXPECT_TRUE(ui->inputEnabled);
            Run(1.0);
            EXPECT_TRUE(ui->inputEnabled) << "no late hide takes input away";
        } else {
            // Nothing else closes the refusal here, and the half second lets it go before the page
            // is opened again with the next balance.
            Popup().Close();
            Run(0.5);
        }
        const auto& row = P().lists[static_cast<size_t>(prize)];
        EXPECT_EQ(gm->user.coin, c.bought ? 0 : c.coin);
        // Ownership is held twice, in the cabinet's prize table and in the player's data. Both
        // must change together, or the shop and the save would disagree.
        EXPECT_EQ(Machine(0).prizes[static_cast<size_t>(prize)].unlock, c.bought);
        EXPECT_EQ(Data(0).prizeUnlock[static_cast<size_t>(prize)], c.bought);
        // The row has one button for an owned prize and one for a locked prize, and exactly one of
        // them shows.
        EXPECT_EQ(row.buttonGo[0]->activeSelf(), c.bought);
        EXPECT_EQ(row.buttonGo[1]->activeSelf(), !c.bought);
        // The data folder starts out empty for each test, so a save file after the first round
        // would mean that a mere refusal had written one.
        EXPECT_EQ(SaveExists(), c.bought);
        if (c.bought) {
            // Saved at once with its coins, before the popup closes.
            User saved = Saved();
            EXPECT_EQ(saved.coin, 0);
            EXPECT_TRUE(saved.myMachineData[0].prizeUnlock[static_cast<size_t>(prize)]);
            // The refused round adds nothing to this total, so it equals one price; a doubled
            // payment would show as twice that.
            EXPECT_EQ(gm->user.totalUseCoin, price);
        }
        ClosePopup();
    }
    // An owned prize is never paid for, even when asked directly.
    gm->user.coin = 5000;
    P().MakeUnlockRoutine(prize);
    Run(1.5);
    EXPECT_EQ(gm->user.coin, 5000);
}

// The offer is made on 100000 coins but answered with 0, so the balance has to be checked again at
// payment and not only when the dialog opens.
TEST_F(PrizesTest, APaymentRefusedAtYesLeavesInputOnAfterTheDialogGoes) {
    Build(0, 100000);
    const int prize = LockedPrize(0);
    OpenPage(3);
    ui->inputEnabled = false;
    P().OnLockedPrize(prize);
    ASSERT_EQ(Popup().kind, 6);
    gm->user.coin = 0;  // spent elsewhere while the dialog was open
    Popup().OnButtonPressed();
    Run(1.5);
    EXPECT_EQ(gm->user.coin, 0);
    EXPECT_FALSE(Machine(0).prizes[static_cast<size_t>(prize)].unlock);
    EXPECT_FALSE(Popup().IsOpen());
    EXPECT_TRUE(ui->inputEnabled) << "the dialog's hide must not lock the page after the routine";
}

// The reels keep their rows when the unlock flags go back, so a second purchase finds the prize
// already there and must not add it again. The balance is large enough to pay in both rounds.
TEST_F(PrizesTest, ABoughtPrizeJoinsTheReelsOnceEvenWhenBoughtAgainAfterALoad) {
    Build(0, 100000);
    ASSERT_TRUE(ui->missionMaker);
    ASSERT_GE(ui->missionMaker->slotMachines.size(), 1u);
    auto& entry = ui->missionMaker->slotMachines[0];
    if (!entry.missionSlotScript) {
        // The mission maker's screen is not in this scene yet: a bare slot machine with
        // the rows of the unlocked prizes stands in for it.
        entry.missionSlotScript = GameObject::Create("SlotMachine")->AddComponent<PrizeMissionSlot>();
        for (size_t i = 0; i < Machine(0).prizes.size(); ++i)
            if (Machine(0).prizes[i].unlock) entry.missionSlotScript->rows.push_back(static_cast<int>(i));
    }
    PrizeMissionSlot& slot = *entry.missionSlotScript;
    const int prize = LockedPrize(0);
    // Counts by prize index, so a duplicate row shows up as 2 instead of passing as merely
    // present.
    auto count = [&](const std::vector<int>& v) { return std::count(v.begin(), v.end(), prize); };
    ASSERT_EQ(count(slot.rows), 0);
    OpenPage(3);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        P().MakeUnlockRoutine(prize);
        Run(1.5);
        EXPECT_EQ(count(slot.rows), 1);
        // The prize may or may not still be listed as new after the purchase; it just must not be
        // listed twice.
        EXPECT_LE(count(slot.newRows), 1);
        // A load brings back a save from before the purchase; the reels keep their rows.
        Machine(0).prizes[static_cast<size_t>(prize)].unlock = false;
        // Both flags are cleared because an owned prize is not bought again, and the second round
        // would then test nothing.
        Data(0).prizeUnlock[static_cast<size_t>(prize)] = false;
    }
}

TEST_F(PrizesTest, BookShowsCollectedCellsAndFifteenPlaces) {
    Build();
    // Empty places fill the book up to fifteen and stop there: 14 collected leave 15 - 14 = 1,
    // while 16 leave 0 and not a negative number.
    for (auto [collected, empty] : {std::pair{0, 15}, {14, 1}, {15, 0}, {16, 0}}) {
        SCOPED_TRACE(collected);
        Data(0).collection.assign(Data(0).collection.size(), false);
        Collect(0, collected);
        // The data was changed directly, so the page's flags are reset before it opens to have the
        // cells built from the new collection.
        P().ResetFlags();
        OpenPage(3);
        EXPECT_EQ(ShownCells(), collected);
        EXPECT_EQ(ShownEmpty(), empty);
        if (collected > 0) {
            // The last collected cell ties index and count together: with 16 collected, cell 15
            // reads "16" and its button carries index 15.
            const auto& cell = P().collections[static_cast<size_t>(collected - 1)];
            EXPECT_EQ(cell.countText[1]->text, std::to_string(collected));
            EXPECT_EQ(cell.button->index, collected - 1);
            EXPECT_NE(cell.icon[0]->sprite, nullptr);
        }
        // Every shop row of the machine is shown, none beyond its table.
        const size_t n = Machine(0).prizes.size();
        // Rows from index n on stand for no prize of this machine and must stay hidden.
        for (size_t i = 0; i < P().lists.size(); ++i) EXPECT_EQ(P().lists[i].listT->gameObject().activeSelf(), i < n);
        ClosePopup();
    }
}

TEST_F(PrizesTest, RowsAndCellsShowTheIconsOfThePrizeTable) {
    Build();
    const int locked = LockedPrize(0);
    // Strictly above 0, because prize 0 serves below as the owned one.
    ASSERT_GT(locked, 0);
    ClawMachine& m = Machine(0);
    // Four distinct pictures: the book, the mission display, bought and locked.
    for (const Prize& p : m.prizes) ASSERT_EQ(p.Icon.size(), 4u);
    auto texture = [&](int prize, int k) { return m.prizes[static_cast<size_t>(prize)].Icon[static_cast<size_t>(k)].get(); };
    // If these two pictures were the same, the row checks could not tell a locked prize from a
    // bought one.
    EXPECT_NE(texture(locked, 3), texture(locked, 2));
    Data(0).collection.assign(Data(0).collection.size(), false);
    // One more than the index, so that the locked prize itself is in the book: winning a prize and
    // unlocking it are separate.
    Collect(0, locked + 1);
    P().ResetFlags();
    OpenPage(3);
    // A missing image or sprite gives null, which fails the comparison instead of crashing the
    // test.
    auto shown = [](const Ref<Image>& image) -> Texture* { return image && image->sprite ? image->sprite->texture.get() : nullptr; };
    EXPECT_EQ(shown(P().lists[static_cast<size_t>(locked)].icon), texture(locked, 3));
    // The first locked prize is not the first: prize 0 is owned.
    EXPECT_EQ(shown(P().lists[0].icon), texture(0, 2));
    EXPECT_EQ(shown(P().collections[static_cast<size_t>(locked)].icon[0]), texture(locked, 0));
    ClosePopup();
}

TEST_F(PrizesTest, AnUpdateRewritesCountsAndAddsNewCellsOnly) {
    Build();
    Collect(0, 3);
    // The first opening builds the book. The later ones must pick up changes through the two flags
    // on the game manager, which opening the page also clears.
    OpenPage(3);
    ClosePopup();
    // Won again: only the count changes; a badge switched off stays off.
    Data(0).collectionCount[1] = 42;
    Data(0).newCollection[1] = false;
    P().collections[1].newGo->SetActive(false);
    gm->collectionCountChanged = true;
    OpenPage(3);
    EXPECT_FALSE(gm->collectionCountChanged);
    EXPECT_EQ(P().collections[1].countText[1]->text, "42");
    EXPECT_EQ(ShownCells(), 3);
    EXPECT_EQ(ShownEmpty(), 12);
    ClosePopup();
    // Won for the first time: the cell joins with its badge, one empty place goes.
    Data(0).collection[5] = true;
    Data(0).collectionCount[5] = 1;
    Data(0).newCollection[5] = true;
    // This flag stands for a new cell, while collectionCountChanged above stands for a new number
    // on an old one.
    gm->collectionGrew = true;
    OpenPage(3);
    EXPECT_FALSE(gm->collectionGrew);
    EXPECT_TRUE(P().collections[5].prizeGo->activeSelf());
    EXPECT_TRUE(P().collections[5].newGo->activeSelf());
    // Four cells now show, so 15 - 4 = 11 places remain. Cell 5 appears although 3 and 4 are still
    // hidden, since cells go by prize index and not by order of winning.
    EXPECT_EQ(ShownEmpty(), 11);
    // The viewer's exchange and badge hooks reach the cells.
    P().SetCollectionCountZero(5);
    EXPECT_EQ(P().collections[5].countText[1]->text, "0");
    P().SetCollectionNewBadge(5, false);
    EXPECT_FALSE(P().collections[5].newGo->activeSelf());
}

TEST_F(PrizesTest, BadgesAppearAndClearWithTheTabBadge) {
    Build();
    const int prize = LockedPrize(0);
    Data(0).newPrize[static_cast<size_t>(prize)] = true;
    ui->RefreshNewBadges(2);
    OpenPage(3);
    EXPECT_TRUE(P().lists[static_cast<size_t>(prize)].newGo->activeSelf());
    EXPECT_TRUE(P().tabNewBadges[0]->activeSelf());
    // Without coins the press can only be refused, which shows that looking at a new prize clears
    // its badge and buying is not needed.
    gm->user.coin = 0;
    P().OnLockedPrize(prize);
    EXPECT_FALSE(Data(0).newPrize[static_cast<size_t>(prize)]);
    EXPECT_FALSE(P().lists[static_cast<size_t>(prize)].newGo->activeSelf());
    EXPECT_FALSE(P().tabNewBadges[0]->activeSelf());
}

TEST_F(PrizesTest, SwitchingMachinesRebuildsAndKeepsEachMachinesPage) {
    Build();
    OpenPage(3);
    P().SwitchPage(1);
    Run(0.8);
    EXPECT_TRUE(ui->inputEnabled);
    EXPECT_EQ(P().pageOfMachine[0], 1);
    EXPECT_TRUE(P().pages[1].go->activeSelf());
    EXPECT_FALSE(P().pages[0].go->activeSelf());
    // The scroll view must follow the page, or a drag would move the hidden one.
    EXPECT_EQ(P().scroll->content.get(), P().pages[1].rectT.get());
    ClosePopup();

    SwitchMachine(1);
    Collect(1, 2);
    OpenPage(3);
    // Only one machine is marked as built at a time, so coming back to machine 0 builds its page
    // anew, yet its chosen tab is remembered in pageOfMachine.
    EXPECT_EQ(P().builtFor, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(P().pages[0].go->activeSelf()) << "machine 1 starts on the shop";
    EXPECT_EQ(ShownCells(), 2);
    ClosePopup();

    SwitchMachine(0);
    OpenPage(3);
    EXPECT_EQ(P().builtFor, (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(P().pages[1].go->activeSelf());
    // Machine 0 has won nothing, so the two cells shown for machine 1 must be gone.
    EXPECT_EQ(ShownCells(), 0);
    // The page already shown only waits.
    P().SwitchPage(1);
    Run(0.25);
    EXPECT_TRUE(ui->inputEnabled);
    EXPECT_EQ(P().pageOfMachine[0], 1);
}

TEST_F(PrizesTest, TheNameBubbleOpensOverARowAndClosesOnce) {
    Build();
    OpenPage(3);
    Routines::Start(P().ShowNameLabelRoutine(2), Phase::Fixed, P());
    Run(0.3);
    EXPECT_EQ(ui->uiState, UiState::PrizeDetail);
    EXPECT_TRUE(P().NameLabelOpen());
    EXPECT_TRUE(P().nameLabel.dialogueButton->activeSelf());
    EXPECT_FALSE(P().nameLabel.texts[0]->text.empty());
    // Full size after 0.3 s means that the opening has finished.
    EXPECT_EQ(P().nameLabel.bodyT->localScale(), Vector3::One());
    P().CloseNameLabel();
    // No frame runs between the close and this check, so the state must go back within the call
    // itself.
    EXPECT_EQ(ui->uiState, UiState::MainPopup);
    EXPECT_FALSE(P().NameLabelOpen());
    P().CloseNameLabel();
    EXPECT_EQ(ui->uiState, UiState::MainPopup) << "a second close changes nothing";
}

}  // namespace
}  // namespace Nabtopia::Game
