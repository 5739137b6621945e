// Every dialog kind, opened on the real widget tree in English, against the table of
// what it must show: layout, icon, message, buttons and labels, colours and the top-bar
// coin.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "ui/SubPopupScene.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::SubPopupScene;

// Opens each dialog kind in turn and compares the widgets with a table of expected looks, then
// does the same for the kinds that have a panel of their own. Open prepares the popup's inputs,
// shows the kind and waits for it to settle; CloseAll brings the interface back to its base state
// so that the next kind starts clean. All kinds of a test run through the same popup, so anything
// one dialog leaves behind would show in the next. The last tests cover the spacing of the
// language flags and the weighted gift draw. The negative constants stand in for table indices,
// which start at 0.
constexpr int kNone = -1;
constexpr int kPrice = -2;   // the Yes label is a number
constexpr int kPhoto = -3;   // the icon is the photo

// One row of expectations. The numbers are indices: icon into ui->popupIcons, message into
// Message(), the labels into Label() and the colours into PaletteColor(). The last field is
// compared with what TopCoinState() returns once the dialog is up.
struct Expect {
    int kind;
    Vector2 background;  // {0, 0}: no background
    int icon;
    Vector2 iconPos;
    int message;
    Vector2 messagePos;
    int noLabel;   // kNone: hidden
    int yesLabel;  // kNone: hidden
    int colors[3];  // background, No, Yes (kNone: not checked)
    int coin;
};

// One row per kind that uses the common layout. These rows and kPanelKinds together must name
// exactly the kinds in SubPopupMaker::Kinds(), so a kind added there needs an entry here too.
const Expect kTable[] = {
    {0, {640, 420}, kNone, {}, 0, {0, 32.8f}, 0, 1, {17, 12, 13}, 0},
    {1, {640, 510}, 0, {-31, 81}, 1, {0, -53.7f}, 2, 3, {17, 12, 13}, 4},
    {3, {640, 510}, 3, {0, 90}, 3, {0, -53.7f}, 0, 5, {17, 12, 13}, 0},
    {4, {640, 510}, 4, {0, 90}, 4, {0, -64.7f}, 0, 6, {17, 12, 13}, 0},
    {6, {640, 420}, kNone, {}, 7, {0, 26}, 0, kPrice, {17, 12, 14}, 4},
    {7, {640, 510}, kNone, {}, 9, {0, 204}, 0, 8, {17, 12, 13}, 0},
    {8, {640, 420}, kNone, {}, 5, {0, 32.8f}, 8, kNone, {17, 12, kNone}, 4},
    {12, {640, 420}, kNone, {}, 10, {0, 32.8f}, 0, 8, {17, 12, 13}, 0},
    {13, {628, 796}, kPhoto, {0, 21}, 11, {0, 353}, 0, 5, {17, 12, 13}, 0},
    {15, {640, 510}, 6, {0, 90}, 16, {0, -56}, 0, kPrice, {17, 12, 14}, 2},
    {16, {640, 420}, kNone, {}, 22, {0, 26}, 8, kNone, {17, 12, kNone}, 4},
    {17, {}, 7, {0, 90}, 23, {0, -55.5f}, kNone, kNone, {kNone, kNone, kNone}, 0},
    {18, {640, 420}, kNone, {}, 25, {0, 24}, 8, kNone, {17, 12, kNone}, 4},
    {19, {640, 420}, kNone, {}, 26, {0, 26}, 0, kPrice, {17, 12, 14}, 4},
    {20, {640, 420}, kNone, {}, 27, {0, 26}, 8, kNone, {17, 12, kNone}, -1},
    {21, {640, 420}, kNone, {}, 28, {0, 32.8f}, 0, 8, {17, 12, 13}, 0},
    {22, {640, 420}, kNone, {}, 29, {0, 26}, 8, kNone, {17, 12, kNone}, -1},
    {23, {640, 420}, kNone, {}, 30, {0, 26}, 8, kNone, {17, 12, kNone}, -1},
    {25, {640, 420}, kNone, {}, 31, {0, 26}, 8, kNone, {17, 12, kNone}, 0},
    {26, {640, 420}, kNone, {}, 34, {0, 32.8f}, 0, 8, {17, 12, 13}, 0},
    {27, {640, 420}, kNone, {}, 32, {0, 26}, 8, kNone, {17, 12, kNone}, -1},
    {28, {640, 420}, kNone, {}, 33, {0, 26}, 8, kNone, {17, 12, kNone}, -1},
    {35, {640, 420}, kNone, {}, 48, {0, 32.8f}, 8, kNone, {17, 12, kNone}, 2},
    {36, {640, 420}, kNone, {}, 49, {0, 102}, 0, 11, {15, 12, 13}, 4},
    {37, {640, 510}, 1, {-31, 81}, 1, {0, -53.7f}, 2, 15, {17, 12, 13}, 4},
};
// The panel kinds, checked by their own panel.
const int kPanelKinds[] = {9, 10, 11, 33};

class SubPopupKindTest : public SubPopupScene {
protected:
    // Sets the inputs before Show, which builds the dialog from them. The amount of 30 is the
    // price seen on the Yes button, and itemIndex 3 is the rank for the exchange. Kind 36 takes 4
    // as its number of copies instead, and kind 13 borrows an existing icon as its photo.
    void Open(int kind) {
        popup->amount = 30;
        popup->itemIndex = 3;
        if (kind == 36) popup->amount = 4;
        if (kind == 13) popup->photo = ui->popupIcons[2];
        // The results replace the progress status of their request.
        if (kind == 22 || kind == 23) {
            // Kinds 22 and 23 follow the progress dialog 21, as 27 and 28 follow 26. It is left
            // open on purpose: the result has to take its place without a Close in between.
            popup->Show(21);
            Run(0.5);
        } else if (kind == 27 || kind == 28) {
            popup->Show(26);
            Run(0.5);
        }
        // Marked after any progress dialog and right before the kind under test, so that the
        // earlier dialog comes before the mark.
        MarkTopCoin();
        popup->Show(kind);
        // The && terms are evaluated before the ?:, so of the kinds in the table 22, 23, 27 and 28
        // run for 1.0 s and the rest, 25 and 26 included, for 1.5 s.
        Run(kind >= 22 && kind <= 28 && kind != 25 && kind != 26 ? 1.0 : 1.5);
    }
    // A failed ASSERT here leaves only this helper; the calling loop goes on to its next checks.
    void CloseAll() {
        popup->Close();
        Run(1.0);
        ASSERT_FALSE(popup->IsOpen());
        ASSERT_EQ(ui->uiState, UiState::Base);
    }
};

TEST_F(SubPopupKindTest, EveryKindShowsItsTable) {
    std::set<int> covered;
    ASSERT_TRUE(popup->yesLabel);
    // Recorded before any dialog opens, because the price look may resize this label; the end of
    // each round compares against it.
    const Vector2 yesLabelLaidOut = popup->yesLabel->sizeDelta;
    for (const Expect& e : kTable) {
        SCOPED_TRACE("kind " + std::to_string(e.kind));
        covered.insert(e.kind);
        Open(e.kind);
        ASSERT_TRUE(popup->IsOpen());
        EXPECT_EQ(popup->kind, e.kind);
        EXPECT_EQ(ui->uiState, UiState::SubPopup);
        EXPECT_TRUE(Shown(popup->common));
        EXPECT_EQ(popup->common->anchoredPosition, e.kind == 13 ? Vector2(0, -21) : Vector2(0, 0));

        // An empty {} in the table equals a default Vector2, which is how kind 17 says it has no
        // background.
        const bool background = e.background != Vector2{};
        EXPECT_EQ(Shown(popup->images[0].rectT), background);
        if (background) { EXPECT_EQ(popup->images[0].rectT->sizeDelta, e.background); }

        EXPECT_EQ(Shown(popup->images[1].rectT), e.icon != kNone);
        if (e.icon != kNone) {
            const SpritePtr want = e.icon == kPhoto ? ui->popupIcons[2] : ui->popupIcons[static_cast<size_t>(e.icon)];
            EXPECT_EQ(popup->images[1].image->sprite, want);
            // The iconPos in the row of kind 17 is not compared.
            if (e.kind != 17) { EXPECT_EQ(popup->images[1].rectT->anchoredPosition, e.iconPos); }
        }

        EXPECT_EQ(popup->message.text->text, Message(e.message));
        EXPECT_EQ(popup->message.rectT->anchoredPosition, e.messagePos);
        // The first 17 is a kind and the second a palette index: kind 36 uses colour 16, kind 17
        // uses colour 17 and the others use 18.
        EXPECT_EQ(popup->message.text->color(), ui->PaletteColor(e.kind == 36 ? 16 : e.kind == 17 ? 17 : 18));

        EXPECT_EQ(Shown(popup->buttons[0].rectT), e.noLabel != kNone);
        EXPECT_EQ(Shown(popup->buttons[1].rectT), e.yesLabel != kNone);
        // The close icon comes and goes with the No button, so noLabel decides both.
        EXPECT_EQ(Shown(popup->closeIcon.rectT), e.noLabel != kNone);
        if (e.noLabel != kNone) { EXPECT_EQ(popup->buttons[0].text->text, Label(e.noLabel)); }
        if (e.yesLabel == kPrice) {
            // The respawn offer, kind 19, takes its price from the game status and ignores
            // popup->amount; the other price dialogs show the 30 that Open has set.
            const int price = e.kind == 19 ? gm->gameStatus.respawnCoin : 30;
            EXPECT_EQ(popup->buttons[1].text->text, std::to_string(price));
            EXPECT_TRUE(Shown(popup->yesIcon.rectT));
            EXPECT_EQ(popup->yesIcon.image->sprite, ui->popupIcons[12]);
            EXPECT_EQ(popup->buttons[1].text->fontSize, 42);
            // The number, aligned left in its label, starts clear of the coin.
            const RectTransform& label = *popup->yesLabel;
            const RectTransform& coin = *popup->yesIcon.rectT;
            // Compares the label's left edge with the coin's right edge, each as centre plus or
            // minus half the width. The coin's width is multiplied by its scale, since sizeDelta
            // alone does not include it.
            EXPECT_GE(label.anchoredPosition.x - label.sizeDelta.x * 0.5f,
                      coin.anchoredPosition.x + coin.sizeDelta.x * coin.localScale().x * 0.5f)
                << "the price starts under the coin";
        } else if (e.yesLabel != kNone) {
            EXPECT_EQ(popup->buttons[1].text->text, Label(e.yesLabel));
            // Only the video offer carries a mark on its Yes button.
            EXPECT_EQ(Shown(popup->yesIcon.rectT), e.kind == 1);
            if (e.kind == 1) { EXPECT_EQ(popup->yesIcon.image->sprite, ui->popupIcons[13]); }
            EXPECT_EQ(popup->buttons[1].text->fontSize, 34);
        }
        if (e.noLabel != kNone && e.yesLabel != kNone) {
            // The button positions depend on the background's size: 640 by 510 uses preset 0, 640
            // by 420 preset 1. Preset 2 is left for the photo dialog, kind 13, with its 628 by
            // 796.
            const size_t preset = e.background == Vector2(640, 510) ? 0 : e.background == Vector2(640, 420) ? 1 : 2;
            EXPECT_EQ(popup->buttons[0].rectT->anchoredPosition, SubPopupMaker::noButtonPos[preset]);
            EXPECT_EQ(popup->buttons[1].rectT->anchoredPosition, SubPopupMaker::yesButtonPos[preset]);
            EXPECT_EQ(popup->closeIcon.rectT->anchoredPosition, SubPopupMaker::closeButtonPos[preset]);
        } else if (e.noLabel != kNone) {
            // A lone button sits in the middle, at x = 0, instead of at its place in a pair.
            EXPECT_EQ(popup->buttons[0].rectT->anchoredPosition, Vector2(0, -147));
        }
        if (e.colors[0] != kNone) { EXPECT_EQ(popup->images[0].image->color(), ui->PaletteColor(e.colors[0])); }
        if (e.colors[1] != kNone) { EXPECT_EQ(popup->buttons[0].image->color(), ui->PaletteColor(e.colors[1])); }
        if (e.colors[2] != kNone) { EXPECT_EQ(popup->buttons[1].image->color(), ui->PaletteColor(e.colors[2])); }

        EXPECT_EQ(TopCoinState(), e.coin);
        EXPECT_EQ(Shown(popup->languagePanel), e.kind == 7);
        EXPECT_EQ(Shown(popup->exchangePanel), e.kind == 36);
        if (e.kind == 36) {
            EXPECT_EQ(popup->exchangeTexts[0]->text, "4");
            EXPECT_EQ(popup->exchangeTexts[1]->text, "12");
            // Opening the exchange replaces the number of copies in amount with the payout: 4
            // copies of rank 3 make 12. Ranks count from 1 and the icons from 0, so rank 3 shows
            // rankIcons[2].
            EXPECT_EQ(popup->amount, 12);
            EXPECT_EQ(popup->rankIcon->sprite, ui->rankIcons[2]);
        }
        // The checks after this need the dialog closed, as they look at what it leaves on the
        // shared widgets.
        CloseAll();
        // The price look never leaks into the next dialog.
        EXPECT_EQ(popup->buttons[1].text->fontSize, 34);
        EXPECT_EQ(popup->yesLabel->sizeDelta, yesLabelLaidOut);
        EXPECT_FALSE(Shown(popup->yesIcon.rectT));
    }
    for (int k : kPanelKinds) covered.insert(k);
    std::set<int> declared;
    for (const KindLook& k : SubPopupMaker::Kinds()) declared.insert(k.kind);
    // Comparing whole sets catches both a declared kind that has no expectations and an
    // expectation for a kind that is no longer declared.
    EXPECT_EQ(covered, declared);
}

TEST_F(SubPopupKindTest, PanelKindsShowTheirPanels) {
    for (int kind : kPanelKinds) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        MarkTopCoin();
        popup->Show(kind);
        // Longer than for the common dialogs, so that the gift panel has reached the state checked
        // below, with its button taking clicks.
        Run(4.0);
        EXPECT_EQ(Shown(popup->rewardPanel), kind == 9 || kind == 33);
        EXPECT_EQ(Shown(popup->recordPanel), kind == 10);
        EXPECT_EQ(Shown(popup->creditPanel), kind == 11);
        EXPECT_FALSE(Shown(popup->common));
        if (kind == 9 || kind == 33) {
            const std::string coins = popup->rewardTexts[0]->text;
            // The gift is drawn by weight, so the test accepts each of the four amounts and prints
            // the one it got if it is another.
            EXPECT_TRUE(coins == "25" || coins == "30" || coins == "35" || coins == "55") << coins;
            EXPECT_EQ(popup->rewardTexts[1]->text, Message(24));
            EXPECT_EQ(popup->rewardTexts[2]->text, Label(12));
            EXPECT_TRUE(popup->rewardGroups[1].canvasG->blocksRaycasts);
            EXPECT_EQ(popup->seqImage->sprite, ui->popupIcons[10]);
            // The back key stays blocked while the gift is open; the end of the round checks that
            // closing releases it.
            EXPECT_TRUE(ui->backKeyBlocked);
        }
        if (kind == 10) {
            EXPECT_EQ(popup->recordTexts[0]->text, Message(14));
            EXPECT_EQ(popup->recordTexts[4]->text, Message(45));
            EXPECT_EQ(popup->recordTexts[11]->text, Label(2));
            EXPECT_EQ(popup->recordPanel->anchoredPosition, Vector2(0, 0));
            EXPECT_EQ(TopCoinState(), 0);
        }
        // The credit panel's label is kept in recordTexts as well, right after the record panel's
        // last one at index 11.
        if (kind == 11) { EXPECT_EQ(popup->recordTexts[12]->text, Label(2)); }
        popup->Close();
        Run(1.0);
        EXPECT_FALSE(popup->IsOpen());
        EXPECT_EQ(ui->uiState, UiState::Base);
        EXPECT_FALSE(ui->backKeyBlocked);
    }
}

// Each flag of the language choice, with its mark, stands clear of the others and
// inside the dialog, so a tap lands on the flag it aims at.
TEST_F(SubPopupKindTest, TheLanguageFlagsStandApartInsideTheDialog) {
    popup->Show(7);
    Run(0.5);
    // Gives left, bottom, right and top from two opposite corners in world space, so boxes under
    // different parents can be compared. The cast is unchecked: the transform passed in must be a
    // RectTransform.
    auto box = [](const Transform& t) {
        Vector3 c[4];
        static_cast<const RectTransform&>(t).GetWorldCorners(c);
        return std::array<float, 4>{c[0].x, c[0].y, c[2].x, c[2].y};
    };
    const auto dialog = box(*popup->images[0].rectT);
    Transform& panel = popup->languagePanel->transform();
    ASSERT_EQ(panel.childCount(), 5);
    std::vector<std::array<float, 4>> flags;
    for (int i = 0; i < 5; ++i) {
        const Transform& flag = *panel.GetChild(i);
        // Child 0 of a flag is its mark, which may be wider than the flag, so both are held to the
        // dialog's left and right edges. Heights are not compared.
        for (const auto& b : {box(flag), box(*flag.GetChild(0))}) {
            EXPECT_GE(b[0], dialog[0]) << "flag " << i;
            EXPECT_LE(b[2], dialog[2]) << "flag " << i;
        }
        flags.push_back(box(flag));
        // Its mark does not reach into the next flag.
        if (i + 1 < 5) {
            EXPECT_LT(box(*flag.GetChild(0))[2], box(*panel.GetChild(i + 1))[0]) << "mark " << i;
        }
    }
    // Relies on the children standing from left to right in index order: each flag must end before
    // the next one begins.
    for (int i = 0; i + 1 < 5; ++i) EXPECT_LT(flags[static_cast<size_t>(i)][2], flags[static_cast<size_t>(i + 1)][0]) << "flags " << i;
    popup->Close();
    Run(1.0);
}

// Feeds fixed draws to the picker to pin where one gift gives way to the next. A draw equal to a
// running sum belongs to the next gift: 0.39 still gives index 0, while 0.4 gives 1. The final sum
// lies above 0.569, which gives 3, and not above 0.6, which is past the end.
TEST_F(SubPopupKindTest, TheGiftDrawFollowsItsWeights) {
    EXPECT_EQ(SubPopupMaker::PickGiftIndex(0.0f), 0);
    EXPECT_EQ(SubPopupMaker::PickGiftIndex(0.39f), 0);
    EXPECT_EQ(SubPopupMaker::PickGiftIndex(0.4f), 1);
    EXPECT_EQ(SubPopupMaker::PickGiftIndex(0.52f), 2);
    EXPECT_EQ(SubPopupMaker::PickGiftIndex(0.55f), 3);
    EXPECT_EQ(SubPopupMaker::PickGiftIndex(0.569f), 3);
    // Past every running sum (the very top of the range) falls back to the first.
    EXPECT_EQ(SubPopupMaker::PickGiftIndex(0.6f), 0);
}

}  // namespace
}  // namespace Nabtopia::Game
