// Coins and the rewarded video on the game's scene: clamps whatever the balance says,
// the top bar's texts and the sounds; the video's three results and its refusals.

#include <gtest/gtest.h>

#include <climits>

#include "core/GameManager.h"
#include "missions/MissionHud.h"
#include "platform/services/Services.h"
#include "ui/RewardedVideoCard.h"
#include "ui/ShellScene.h"
#include "ui/SubPopupMaker.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::ShellScene;

class GameManagerCoinsTest : public ShellScene {
protected:
    GameManagerCoinsTest() {
        Initialize();
        Played();
    }
    std::string GainText() const { return ui->coinGainText.text ? ui->coinGainText.text->text : ""; }
    std::string BalanceText() const { return ui->coinText ? ui->coinText->text : ""; }
};

TEST_F(GameManagerCoinsTest, BalanceStaysWithinItsLimitsWithTextsAndSounds) {
    struct Case {
        int coin;
        bool spend;
        int amount;
        bool altSound;
        int expectedCoin;
        const char* gain;
        const char* clip;
    };
    const Case cases[] = {
        {99989, false, 50, false, 99999, "+50", "sfx11_coins_added"},
        {30, true, 50, false, 0, "-50", "sfx10_coins_spent"},
        {500, true, 100, true, 400, "-100", "sfx17_ka_ching"},
        // A balance no real play reaches, as a file may hold it: no overflow either way.
        {INT_MAX, false, 10, false, 99999, "+10", "sfx11_coins_added"},
        {INT_MIN, true, 10, false, 0, "-10", "sfx10_coins_spent"},
        {0, false, INT_MAX, false, 99999, nullptr, "sfx11_coins_added"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coin << (c.spend ? " - " : " + ") << c.amount);
        gm->user.coin = c.coin;
        gm->user.totalUseCoin = 5;
        if (c.spend)
            gm->SpendCoin(c.amount, c.altSound);
        else
            gm->AddCoin(c.amount);
        EXPECT_EQ(gm->user.coin, c.expectedCoin);
        EXPECT_EQ(BalanceText(), std::to_string(c.expectedCoin));
        if (c.gain) {
            EXPECT_EQ(GainText(), c.gain);
        }
        // The full price counts as spent, even past the balance.
        EXPECT_EQ(gm->user.totalUseCoin, c.spend ? 5 + c.amount : 5);
        const std::vector<std::string> played = Played();
        ASSERT_FALSE(played.empty());
        EXPECT_NE(played.back().find(c.clip), std::string::npos) << played.back();
    }
    // The spent total stops at its largest value.
    gm->user.totalUseCoin = INT_MAX - 1;
    gm->SpendCoin(50, false);
    EXPECT_EQ(gm->user.totalUseCoin, INT_MAX);
}

TEST_F(GameManagerCoinsTest, PopupCoinsArePaidThenThePopupCloses) {
    SubPopupMaker* popup = SubPopupMaker::Instance();
    ASSERT_NE(popup, nullptr);
    gm->user.coin = 100;
    popup->Show(33);
    popup->amount = 40;
    gm->AddPopupCoins();
    Run(0.1);
    EXPECT_EQ(gm->user.coin, 100);
    Run(0.3);
    EXPECT_EQ(gm->user.coin, 140);
    EXPECT_TRUE(popup->IsOpen());
    Run(0.9);
    EXPECT_FALSE(popup->IsOpen());
}

TEST_F(GameManagerCoinsTest, GiftBoxWaitsForAResultBeingCounted) {
    SubPopupMaker* popup = SubPopupMaker::Instance();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(ui->missionHud, nullptr);
    struct Case {
        bool counting;
    };
    for (Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.counting ? "while a prize is counted" : "with nothing counted");
        if (popup->IsOpen()) popup->Close();
        ui->missionHud->processing = c.counting;
        gm->ReceiveGiftBox();
        EXPECT_TRUE(gm->giftBoxBusy);
        Run(0.6);
        // While a result is counted the result sequence opens it later.
        EXPECT_EQ(popup->IsOpen() && popup->kind == 33, !c.counting);
        EXPECT_TRUE(gm->giftBoxBusy);
        if (c.counting) {
            ui->missionHud->processing = false;
            Routines::Start(gm->GiftBoxRoutine(), Phase::Fixed, *gm);
            Run(0.6);
            EXPECT_TRUE(popup->IsOpen() && popup->kind == 33);
        }
        popup->Close();
        Run(0.1);
        EXPECT_FALSE(gm->giftBoxBusy);
    }
}

TEST_F(GameManagerCoinsTest, VideoResultsAndRefusals) {
    Services& services = Services::Of(engine);
    auto* video = dynamic_cast<CountdownRewardedVideo*>(&services.rewardedVideo());
    ASSERT_NE(video, nullptr);
    SubPopupMaker* popup = SubPopupMaker::Instance();

    // Without the card nothing is ready: only input comes back.
    video->SetPresenter(nullptr);
    ui->inputEnabled = false;
    gm->ShowRewardedAd(0);
    EXPECT_TRUE(ui->inputEnabled);
    EXPECT_FALSE(ui->backKeyBlocked);

    // An unknown kind leaves everything as it was.
    RewardedVideoCard::Register();
    ui->inputEnabled = false;
    gm->ShowRewardedAd(7);
    EXPECT_FALSE(ui->inputEnabled);
    EXPECT_FALSE(video->showing());

    struct Case {
        int kind;
        bool close;  // the player closes the card
        bool rewardPopup;
    };
    video->countdownSeconds = 2;
    for (Case c : {Case{0, false, true}, Case{0, true, false}, Case{1, true, false}, Case{1, false, false}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.close ? " closed" : " watched"));
        if (popup->IsOpen()) {
            popup->Close();
            Run(1.0);  // the dialog's closing gives the interface back as it ends
        }
        ui->inputEnabled = false;
        gm->ShowRewardedAd(c.kind);
        RewardedVideoCard* card = RewardedVideoCard::Ensure();
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(card->IsShowing());
        EXPECT_TRUE(ui->backKeyBlocked);
        Run(1.0);
        // Still counting: the interface beneath stays off.
        EXPECT_FALSE(ui->inputEnabled);
        EXPECT_EQ(card->countdown->text, "1 s");
        if (c.close) {
            PointerEventData click;
            click.rawPointerPress = card->closeButton;
            card->OnPointerClick(click);
        }
        Run(c.close ? 0.1 : 1.2);
        EXPECT_FALSE(card->IsShowing());
        EXPECT_FALSE(video->showing());
        EXPECT_EQ(popup->IsOpen() && popup->kind == 18, c.rewardPopup);
        if (!c.rewardPopup) {
            EXPECT_TRUE(ui->inputEnabled);
            EXPECT_FALSE(ui->backKeyBlocked);
        }  // else the reward dialog holds the interface until it is taken
    }
}

}  // namespace
}  // namespace Nabtopia::Game
