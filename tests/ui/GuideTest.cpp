// The four tutorial guides from their templates: page turns and their buttons, the first
// close and its reward, the back key while a guide shows, the texts and fonts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/Guide.h"
#include "ui/SubPopupScene.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::SubPopupScene;

// Opens guides in either state of their saved flag and gives their animations time to end before a
// test looks at them.
class GuideTest : public SubPopupScene {
protected:
    // Sets the saved flag before showing, because the guide's buttons and the reward of its first
    // close depend on it. A flag left by an earlier close is overwritten, so one test can open the
    // same guide in both states.
    Guide* Open(GuideKind kind, bool seen) {
        User& u = gm->user;
        bool* flag = kind == GuideKind::MissionSlot    ? &u.prizeShopTutorial
                     : kind == GuideKind::ExchangeCoin ? &u.exchangeCoinTutorial
                     : kind == GuideKind::Control01    ? &u.tutorial
                                                       : &u.control02Tutorial;
        *flag = seen;
        switch (kind) {
        case GuideKind::MissionSlot: ui->ShowMissionSlotTutorial(true); break;
        case GuideKind::ExchangeCoin: ui->ShowExchangeCoinTutorial(true); break;
        case GuideKind::Control01: ui->ShowControl01Tutorial(true); break;
        case GuideKind::Control02: ui->ShowControl02Tutorial(true); break;
        }
        // Covers the whole opening: the one-page guide below reaches full alpha within 0.15 + 0.35
        // s.
        Run(0.5);
        return ui->GuideOf(kind);
    }
    // Which of previous, next, done, close show, and the next button's x.
    static std::string Look(const Guide& g) {
        // Letters follow the order of the button array. "PN@153" means previous and next show,
        // with next at x 153; x is given even while next is hidden, as in "PD@153".
        std::string s;
        const char* names[4] = {"P", "N", "D", "C"};
        for (int i = 0; i < 4; ++i)
            if (g.buttons[static_cast<size_t>(i)]->gameObject().activeSelf()) s += names[i];
        return s + "@" + std::to_string(static_cast<int>(g.buttons[1]->anchoredPosition.x));
    }
    // Waits out the page change and expects input to be on again, also for a turn past either end,
    // where the page stays the same.
    void Turn(Guide& g, bool next) {
        if (next) g.NextPage();
        else g.PreviousPage();
        Run(0.35);
        EXPECT_TRUE(ui->inputEnabled);
    }
};

TEST_F(GuideTest, PagesAndButtonsOfAGuideNeverSeenAndOfOneSeen) {
    // The three guides with three pages; Control02 has one page and a test of its own.
    for (GuideKind kind : {GuideKind::MissionSlot, GuideKind::ExchangeCoin, GuideKind::Control01}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Guide* g = Open(kind, false);
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->pageCount(), 3);
        EXPECT_TRUE(ui->inputEnabled);
        // A guide not yet seen offers no Close on its first page, only Next at x 0. Once Previous
        // or Close joins it, Next stands at 153.
        EXPECT_EQ(Look(*g), "N@0");
        Turn(*g, true);
        EXPECT_EQ(Look(*g), "PN@153");
        Turn(*g, true);
        EXPECT_EQ(Look(*g), "PD@153");
        Turn(*g, true);  // past the end: the last page stays
        EXPECT_EQ(g->page, 2);
        EXPECT_TRUE(g->pages[2]->activeSelf());
        Turn(*g, false);
        EXPECT_EQ(Look(*g), "PN@153");
        Turn(*g, false);
        EXPECT_EQ(Look(*g), "N@0");
        // Before the first page: the turn changes nothing, as at the end.
        Turn(*g, false);
        EXPECT_EQ(g->page, 0);
        for (int p = 0; p < 3; ++p) EXPECT_EQ(g->pages[static_cast<size_t>(p)]->activeSelf(), p == 0);
        g->Close();
        Run(0.5);
        EXPECT_EQ(ui->GuideOf(kind), nullptr);
        // The first close of the slot guide opens the reward popup. It has to run its course and
        // be closed before the guide is opened a second time.
        if (popup->IsOpen()) {
            Run(1.5);
            popup->Close();
            Run(0.6);
        }

        // Seen: Close beside Next on the first page; Next takes Close away.
        g = Open(kind, true);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(Look(*g), "NC@153");
        Turn(*g, true);
        EXPECT_EQ(Look(*g), "PN@153");
        g->Close();
        Run(0.5);
    }
}

TEST_F(GuideTest, TheOnePageGuideShowsOnlyDoneAfterAFifthOfASecond) {
    Guide* g = nullptr;
    gm->user.control02Tutorial = false;
    // Shown directly and not through Open, whose half second would run past the moment checked
    // here.
    ui->ShowControl02Tutorial(true);
    g = ui->GuideOf(GuideKind::Control02);
    ASSERT_NE(g, nullptr);
    Run(0.15);
    // At 0.15 s the guide exists but is still clear, as its delay of a fifth of a second is not
    // over.
    EXPECT_EQ(g->group->alpha(), 0.0f);
    Run(0.35);
    EXPECT_EQ(g->group->alpha(), 1.0f);
    ASSERT_EQ(g->pageCount(), 1);
    // Only the first letter is compared. As P and N come before D in Look, a leading D shows that
    // both page buttons are hidden; the hidden Next's position does not matter.
    EXPECT_EQ(Look(*g).substr(0, 1), "D");
    g->NextPage();
    g->PreviousPage();
    EXPECT_EQ(g->page, 0);
    EXPECT_EQ(Look(*g).substr(0, 1), "D");
    EXPECT_EQ(g->texts[0]->text, words->controlGuideTexts(0, 1));
    EXPECT_EQ(g->texts[1]->text, words->controlGuideTexts(1, 1));
    // The one-page guide takes rows 0, 1 and 14 of the same grid that fills all 16 texts of
    // Control01.
    EXPECT_EQ(g->texts[2]->text, words->controlGuideTexts(14, 1));
    g->Close();
    Run(0.5);
    EXPECT_TRUE(gm->user.control02Tutorial);
    EXPECT_FALSE(ui->backKeyBlocked);
    EXPECT_TRUE(ui->inputEnabled);
}

TEST_F(GuideTest, AGuideKeepsTheBackKeyWhileItShows) {
    gm->gameScreen = 0;
    // The press that opened it arms the shell's release; the guide keeps the key anyway.
    ui->LatchBackKey();
    Run(0.05);
    // Without a guide the press opens the popup. This proves that the key works here, so the same
    // press doing nothing later is the guide's effect.
    ASSERT_TRUE(popup->IsOpen());
    popup->Close();
    Run(0.02);
    Guide* g = Open(GuideKind::ExchangeCoin, false);
    ASSERT_NE(g, nullptr);
    Run(0.5);
    EXPECT_TRUE(ui->backKeyBlocked);
    ui->LatchBackKey();
    Run(0.1);
    // The second press neither opens the popup nor closes the guide.
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_NE(ui->GuideOf(GuideKind::ExchangeCoin), nullptr);
    g->Close();
    Run(0.5);
    EXPECT_FALSE(ui->backKeyBlocked);
    EXPECT_TRUE(gm->user.exchangeCoinTutorial);
    EXPECT_TRUE(ui->saveOnClose);
}

TEST_F(GuideTest, TheFirstCloseOfTheSlotGuidePaysFiftyOnce) {
    const int before = gm->user.coin;
    Guide* g = Open(GuideKind::MissionSlot, false);
    ASSERT_NE(g, nullptr);
    g->Close();
    // A second close while the first is still under way must not pay again; the coin count below
    // would show 100 instead of 50.
    g->Close();
    Run(0.5);
    EXPECT_TRUE(gm->user.prizeShopTutorial);
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->kind, 35);
    Run(1.5);
    // The coins are counted only after the popup has had time to pay them.
    EXPECT_EQ(gm->user.coin, before + 50);
    popup->Close();
    Run(0.6);

    g = Open(GuideKind::MissionSlot, true);
    ASSERT_NE(g, nullptr);
    g->Close();
    // The reward popup was open half a second after the first close, so two seconds without one
    // show that a seen guide pays nothing.
    Run(2.0);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(gm->user.coin, before + 50);
    EXPECT_TRUE(ui->inputEnabled);
}

TEST_F(GuideTest, TextsComeFromTheirGridsAndBothChineseShareAFont) {
    for (int language : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(language);
        gm->user.language = language;
        Guide* g = Open(GuideKind::MissionSlot, true);
        ASSERT_NE(g, nullptr);
        // Fixed before the loop, which reads rows 0 to 16 of both the guide and the grid.
        ASSERT_EQ(g->texts.size(), 17u);
        for (size_t row = 0; row < 17; ++row) {
            ASSERT_TRUE(g->texts[row]) << row;
            EXPECT_EQ(g->texts[row]->text, words->missionSlotGuideTexts(static_cast<int>(row), language)) << row;
        }
        // Languages 0 to 3 use the font of their own number; 4 uses that of 3.
        EXPECT_EQ(g->texts[0]->font, ui->FontFor(language == 4 ? 3 : language));
        g->Close();
        Run(0.5);
    }
    // The other two grids are compared in one language only.
    gm->user.language = 1;
    Guide* g = Open(GuideKind::ExchangeCoin, true);
    ASSERT_EQ(g->texts.size(), 12u);
    for (size_t row = 0; row < 12; ++row) EXPECT_EQ(g->texts[row]->text, words->exchangeGuideTexts(static_cast<int>(row), 1));
    g->Close();
    Run(0.5);
    g = Open(GuideKind::Control01, true);
    ASSERT_EQ(g->texts.size(), 16u);
    for (size_t row = 0; row < 16; ++row) EXPECT_EQ(g->texts[row]->text, words->controlGuideTexts(static_cast<int>(row), 1));
}

TEST_F(GuideTest, EveryTextOfATemplateIsOneItsGridFills) {
    // A text of a page that the guide does not list stays empty (a column without its
    // heading). Button labels are left out: the one-page guide keeps buttons it never shows.
    for (GuideKind kind : {GuideKind::MissionSlot, GuideKind::ExchangeCoin, GuideKind::Control01, GuideKind::Control02}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Guide* g = Open(kind, true);
        ASSERT_NE(g, nullptr);
        // All pages but the open one are inactive, so the search has to take in inactive objects
        // as well.
        const std::vector<Text*> all = g->gameObject().GetComponentsInChildren<Text>(true);
        ASSERT_FALSE(all.empty());
        for (Text* t : all) {
            if (t->gameObject().Path().find("/Button_") != std::string::npos) continue;
            // Compares objects, not words: a stray text is found even if it reads the same as a
            // listed one.
            const bool listed = std::any_of(g->texts.begin(), g->texts.end(), [t](const auto& r) { return r.get() == t; });
            EXPECT_TRUE(listed) << t->gameObject().Path();
        }
        g->Close();
        Run(0.5);
    }
}

}  // namespace
}  // namespace Nabtopia::Game
