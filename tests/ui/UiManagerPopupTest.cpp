// The main popup on the game's own scene: the frame's rise and drop, the pages' sideways
// slides by their order, the input and back key held while they run, the save on close,
// requests that arrive mid-slide, and the coin page's free-gift looks.

#include <gtest/gtest.h>

#include <array>
#include <ctime>

#include <filesystem>
#include <string>

#include "controls/ControlManager.h"
#include "core/DateTimeText.h"
#include "core/FreeRewardTimer.h"
#include "core/GameCondition.h"
#include "localization/LocalizeTextManager.h"
#include "machine/ClawMachine.h"
#include "missions/MissionMaker.h"
#include "platform/anim/Routine.h"
#include "platform/anim/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/Input.h"
#include "platform/render/SkyLighting.h"
#include "ui/AchievementsScreen.h"
#include "ui/Guide.h"
#include "ui/NoticeCard.h"
#include "ui/RewardedVideoCard.h"
#include "ui/ServiceMessage.h"
#include "ui/SavedGamesScreen.h"
#include "ui/ShellScene.h"
#include "ui/SubPopupMaker.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::ShellScene;

std::string FreshDataDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto dir = std::filesystem::temp_directory_path() / ("nabtopia-popup-" + std::string(info->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

class UiManagerPopupTest : public ShellScene {
protected:
    UiManagerPopupTest() : ShellScene(FreshDataDir()) {}

    void SetUp() override {
        Initialize();
        gm->gameScreen = 0;
        // The start-up finds the sky; these tests build the shell without it.
        if (!gm->skyManager) gm->skyManager = SkyLighting::Instance();
        ASSERT_TRUE(gm->skyManager && gm->mainCamera && gm->freeRewardTimer);
    }
    RectTransform& Page(int p) { return *ui->popupPages[static_cast<size_t>(p)]; }
    RectTransform& Root() { return Page(ui->rootIndex); }
    float X(int p) { return Page(p).anchoredPosition.x; }
    bool Shown(int p) { return Page(p).gameObject().activeSelf(); }
    void Open(int page) {
        ui->currentPage = page;
        ui->ToggleMainPopup(true);
    }
    std::filesystem::path SavePath() const { return std::filesystem::path(engine.options().dataDir) / "player.dat"; }
    bool SaveExists() const { return std::filesystem::exists(SavePath()); }
    std::string Title(int page) const { return LocalizeTextManager::Instance()->menuWords(1, page); }
    void PressBack() {
        engine.Module<InputSystem>().SimulateKey(KeyCode::Escape, true);
        engine.RunFrame(0.02);
        engine.Module<InputSystem>().SimulateKey(KeyCode::Escape, false);
        engine.RunFrame(0.001);
    }
    // The popup at rest: open on `page`, or closed.
    void ExpectSettled(int page) {
        EXPECT_FALSE(ui->popupRoutine.IsRunning());
        EXPECT_TRUE(ui->inputEnabled);
        EXPECT_FALSE(ui->backKeyBlocked);
        const bool open = page >= 0;
        EXPECT_EQ(ui->popupOpen, open);
        EXPECT_EQ(ui->uiState, open ? UiState::MainPopup : UiState::Base);
        EXPECT_EQ(ui->mainPopupCanvas->enabled(), open);
        EXPECT_EQ(Root().gameObject().activeSelf(), open);
        for (int p = 0; p < 4; ++p) EXPECT_EQ(Shown(p), p == page) << "page " << p;
        EXPECT_EQ(gm->mainCamera->enabled(), !open) << "the world is not drawn behind a page";
        EXPECT_EQ(ui->lobbyRoot->activeSelf(), !open);
        if (open) {
            EXPECT_EQ(ui->shownPage, page);
            EXPECT_FLOAT_EQ(X(page), 0);
            EXPECT_FLOAT_EQ(Root().anchoredPosition.y, 0);
            EXPECT_EQ(ui->popupTitle->text, Title(page));
        } else {
            EXPECT_EQ(ui->currentPage, 100);
        }
    }
};

TEST_F(UiManagerPopupTest, OpeningRaisesTheFrameWithInputHeldUntilItIsIn) {
    Open(1);
    // At once: the state is taken and everything waits for the frame.
    EXPECT_TRUE(ui->popupRoutine.IsRunning());
    EXPECT_EQ(ui->uiState, UiState::MainPopup);
    EXPECT_TRUE(ui->popupOpen);
    EXPECT_FALSE(ui->inputEnabled);
    EXPECT_TRUE(ui->backKeyBlocked);
    EXPECT_TRUE(Shown(1));
    EXPECT_FLOAT_EQ(Root().anchoredPosition.y, -ui->pageDrop);
    EXPECT_EQ(ControlManager::Instance()->controlMode, ControlManager::ControlMode::Off);
    // A back press during the rise is not taken.
    PressBack();
    Run(0.25);
    EXPECT_TRUE(ui->popupOpen);
    const float y = Root().anchoredPosition.y;
    EXPECT_GT(y, -ui->pageDrop);
    EXPECT_LT(y, 0);
    EXPECT_FALSE(ui->inputEnabled);
    Run(0.45);
    ExpectSettled(1);
    EXPECT_EQ(ui->popupBackgrounds[0].image->color(), ui->PaletteColor(3));
    EXPECT_EQ(ui->popupBackgrounds[1].image->color(), ui->PaletteColor(2));
    EXPECT_TRUE(gm->freeRewardTimer->coinPageOpen);
    EXPECT_FALSE(gm->skyManager->skyVisible);
    EXPECT_EQ(ControlManager::Instance()->controlMode, ControlManager::ControlMode::Off);
}

TEST_F(UiManagerPopupTest, TheOpenCoinPageTurnsToItsReadyLookWhenTheWaitEnds) {
    // A gift due in two seconds, the coin page open on its countdown.
    const int cooldown = gm->gameStatus.rewardCoolDownSecond;
    ASSERT_GT(cooldown, 2);
    gm->user.freeRewardLastTime =
        FormatDateTimeText(LocalDateTimeFromTime(std::time(nullptr) - static_cast<std::time_t>(cooldown - 2)));
    gm->freeRewardTimer->StartTimer();
    ASSERT_FALSE(gm->freeRewardReady);
    Open(1);
    Run(0.7);
    ExpectSettled(1);
    auto shown = [&](int k) {
        const CanvasGroup* g = ui->freeRewardGroups[static_cast<size_t>(k)].canvasG.get();
        return g && g->gameObject().activeInHierarchy();
    };
    EXPECT_TRUE(shown(0)) << "the waiting button";
    EXPECT_FALSE(shown(1));
    Run(3.5);
    EXPECT_TRUE(gm->freeRewardReady);
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(shown(1)) << "the take button";
    EXPECT_TRUE(shown(2)) << "the glow";
    // The glow pulses: its alpha keeps changing.
    const float a = ui->freeRewardGroups[2].canvasG->alpha();
    Run(0.4);
    EXPECT_NE(ui->freeRewardGroups[2].canvasG->alpha(), a);
    EXPECT_NE(ui->freeRewardPulse, 0);
}

TEST_F(UiManagerPopupTest, PagesSlideInFromTheSideOfTheirOrder) {
    struct Case {
        int from, to;
        float inFrom;  // the new page's start, in page shifts
    };
    for (Case c : {Case{3, 1, -1}, Case{1, 3, 1}, Case{0, 2, 1}, Case{2, 0, -1}}) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        Open(c.from);
        Run(0.7);
        ExpectSettled(c.from);
        Open(c.to);
        EXPECT_FALSE(ui->inputEnabled);
        EXPECT_TRUE(Shown(c.to));
        EXPECT_FLOAT_EQ(X(c.to), c.inFrom * ui->pageShift);
        EXPECT_FLOAT_EQ(X(c.from), 0);
        Run(0.3);
        // Both move together, the old page out by the other side.
        EXPECT_GT(X(c.to) * c.inFrom, 0);
        EXPECT_LT(X(c.from) * c.inFrom, 0);
        EXPECT_TRUE(Shown(c.from));
        Run(0.4);
        ExpectSettled(c.to);
        EXPECT_EQ(ui->popupBackgrounds[0].image->color(), ui->PaletteColor(2 * c.to + 1));
        ui->ToggleMainPopup(false);
        Run(0.7);
        ExpectSettled(-1);
    }
}

TEST_F(UiManagerPopupTest, ClosingSavesOnlyWhenSomethingChanged) {
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "unchanged");
        Open(0);
        Run(0.7);
        ui->saveOnClose = changed;
        ui->ToggleMainPopup(false);
        EXPECT_FALSE(ui->inputEnabled);
        EXPECT_EQ(ui->gameCondition->IsShown(), changed) << "the saving banner";
        EXPECT_EQ(SaveExists(), changed) << "the save is written before the frame drops";
        EXPECT_FALSE(ui->saveOnClose);
        Run(0.3);
        // The frame waits for the save's pause before it drops.
        EXPECT_EQ(Root().anchoredPosition.y == 0, changed);
        Run(changed ? 1.2 : 0.4);
        ExpectSettled(-1);
        EXPECT_FALSE(ui->gameCondition->IsShown());
        EXPECT_TRUE(gm->skyManager->skyVisible);
        EXPECT_FALSE(gm->freeRewardTimer->coinPageOpen);
        EXPECT_EQ(ControlManager::Instance()->controlMode, ControlManager::ControlMode::Lobby);
    }
    // A second close has no page to close and leaves everything as it is.
    ui->ToggleMainPopup(false);
    EXPECT_FALSE(ui->popupRoutine.IsRunning());
    ExpectSettled(-1);
}

TEST_F(UiManagerPopupTest, ClosingInsideAMachineGivesTheMachineItsControlsBack) {
    gm->gameScreen = 2;
    gm->playState = 1;
    Open(0);
    Run(0.7);
    EXPECT_FALSE(ui->backKeyBlocked);
    ui->ToggleMainPopup(false);
    Run(0.7);
    EXPECT_EQ(ControlManager::Instance()->controlMode, ControlManager::ControlMode::MachinePlay);
    EXPECT_TRUE(ui->controller->gameObject().activeSelf()) << "the controller fades in";
    EXPECT_FALSE(ui->popupOpen);
    EXPECT_TRUE(ui->inputEnabled);
}

// The machine is not drawn behind a page; it comes back on close, except on the mission
// maker's screen, where it was hidden before and stays so.
TEST_F(UiManagerPopupTest, TheMachineHidesBehindThePopupAndComesBackAsItWas) {
    ClawMachine* machine = GameObject::Create("Machine")->AddComponent<ClawMachine>();
    gm->currentMachine = machine;
    struct Case {
        int screen;
        bool shownBefore, shownAfter;
    };
    for (Case c : {Case{0, true, true}, Case{2, true, true}, Case{1, true, false}, Case{0, false, false}}) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screen << " shown " << c.shownBefore);
        gm->gameScreen = c.screen;
        machine->gameObject().SetActive(c.shownBefore);
        Open(1);
        Run(0.7);
        EXPECT_FALSE(machine->gameObject().activeSelf());
        if (c.screen == 1) {
            EXPECT_FALSE(ui->missionMaker->gameObject().activeSelf());
        }
        ui->ToggleMainPopup(false);
        Run(0.7);
        EXPECT_EQ(machine->gameObject().activeSelf(), c.shownAfter);
        EXPECT_TRUE(gm->mainCamera->enabled());
        if (c.screen == 1) {
            EXPECT_TRUE(ui->missionMaker->gameObject().activeSelf());
        }
        EXPECT_FALSE(ui->popupOpen);
        EXPECT_TRUE(ui->inputEnabled);
        EXPECT_FALSE(ui->backKeyBlocked);
    }
    ui->missionMaker->gameObject().SetActive(false);
}

TEST_F(UiManagerPopupTest, ARequestMidSlideSettlesTheRunningOneFirst) {
    struct Case {
        const char* name;
        int first;        // page opened first
        bool closeFirst;  // then closed, with a change to save
        double after;     // seconds into the running slide
        int then;         // the request: a page to open, -1 to close
    };
    const Case cases[] = {
        {"close while rising", 1, false, 0.2, -1},
        {"switch while rising", 1, false, 0.2, 3},
        {"open while dropping with a save", 0, true, 0.05, 2},
        {"open again while dropping", 2, true, 0.4, 2},
        {"switch back mid-switch", 0, false, 0.8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(SavePath());
        Open(c.first);
        if (c.closeFirst) {
            Run(0.7);
            ui->saveOnClose = true;
            ui->ToggleMainPopup(false);
        } else if (c.after > 0.7) {
            // Mid-switch: page 1 comes in over page c.first.
            Run(0.7);
            Open(1);
            Run(c.after - 0.7);
        }
        Run(c.closeFirst || c.after <= 0.7 ? c.after : 0);
        EXPECT_TRUE(ui->popupRoutine.IsRunning());
        if (c.then < 0) ui->ToggleMainPopup(false);
        else Open(c.then);
        if (c.closeFirst) {
            EXPECT_TRUE(SaveExists()) << "the cut close saved what it had to";
        }
        Run(1.5);
        ExpectSettled(c.then);
        EXPECT_FALSE(ui->gameCondition->IsShown());
        ui->ToggleMainPopup(false);
        Run(0.7);
        ExpectSettled(-1);
    }
}

TEST_F(UiManagerPopupTest, ACutRoutineGivesInputAndTheBackKeyBack) {
    for (bool opening : {true, false}) {
        SCOPED_TRACE(opening ? "opening" : "closing");
        Open(0);
        if (!opening) {
            Run(0.7);
            ui->ToggleMainPopup(false);
        }
        Run(0.2);
        ASSERT_TRUE(ui->popupRoutine.IsRunning());
        ui->popupRoutine.Kill();
        ExpectSettled(opening ? 0 : -1);
        ui->ToggleMainPopup(false);
        Run(0.7);
        ExpectSettled(-1);
    }
}

TEST_F(UiManagerPopupTest, ThePrizesPageShowsTheExchangeGuideOnceThenTheInfoButton) {
    struct Case {
        bool seen, locked;
        bool guide, info;
    };
    for (Case c : {Case{false, false, true, false}, Case{true, false, false, true}, Case{false, true, false, false}}) {
        SCOPED_TRACE(testing::Message() << "seen " << c.seen << " locked " << c.locked);
        gm->user.exchangeCoinTutorial = c.seen;
        ui->menuLocked = c.locked;
        Open(3);
        Run(0.9);  // the page, then the guide fading in
        Guide* guide = ui->GuideOf(GuideKind::ExchangeCoin);
        EXPECT_EQ(guide != nullptr && guide->gameObject().activeSelf(), c.guide);
        EXPECT_EQ(ui->infoButton.rectT->gameObject().activeSelf(), c.info);
        if (c.info) {
            // It stands clear of the coins above the page and of the page's title.
            auto box = [](const RectTransform& r) {
                Vector3 k[4];
                r.GetWorldCorners(k);
                return std::array<float, 4>{k[0].x, k[0].y, k[2].x, k[2].y};
            };
            const auto info = box(*ui->infoButton.rectT);
            ASSERT_TRUE(ui->topCoin && ui->popupTitle);
            for (const auto& other : {box(*ui->topCoin), box(ui->popupTitle->rectTransform())}) {
                const bool apart = info[2] <= other[0] || other[2] <= info[0] || info[3] <= other[1] || other[3] <= info[1];
                EXPECT_TRUE(apart) << "the info button overlaps";
            }
        }
        EXPECT_TRUE(ui->inputEnabled);
        // The guide keeps the back key for itself; otherwise the page frees it.
        EXPECT_EQ(ui->backKeyBlocked, c.guide);
        if (guide) {
            guide->Close();
            Run(0.5);
            EXPECT_TRUE(gm->user.exchangeCoinTutorial);
            EXPECT_FALSE(ui->backKeyBlocked);
        }
        ui->ToggleMainPopup(false);
        Run(1.5);
        EXPECT_FALSE(ui->infoButton.rectT->gameObject().activeSelf());
        ExpectSettled(-1);
        ui->menuLocked = false;
    }
}

TEST_F(UiManagerPopupTest, TheCoinPageShowsTheGiftReadyOrWaiting) {
    GameObject& take = ui->freeRewardGroups[1].canvasG->gameObject();
    GameObject& wait = ui->freeRewardGroups[0].canvasG->gameObject();
    GameObject& glow = ui->freeRewardGroups[2].canvasG->gameObject();
    gm->freeRewardReady = true;
    Open(1);
    Run(0.7);
    EXPECT_TRUE(take.activeSelf());
    EXPECT_FALSE(wait.activeSelf());
    EXPECT_TRUE(glow.activeSelf());
    EXPECT_TRUE(Tweens::IsRunning(ui->freeRewardPulse)) << "the ready gift pulses";
    Run(0.65);
    EXPECT_LT(ui->freeRewardGroups[2].canvasG->alpha(), 1.0f);

    // Taking it: once the gift has shown what it holds, the take button has gone and the
    // wait runs from now.
    ui->subPopupMaker->Show(9);
    Run(4.0);
    ASSERT_TRUE(ui->subPopupMaker->IsOpen());
    EXPECT_FALSE(take.activeSelf());
    EXPECT_TRUE(wait.activeSelf());
    EXPECT_FALSE(glow.activeSelf());
    EXPECT_FALSE(Tweens::IsRunning(ui->freeRewardPulse));
    EXPECT_FALSE(gm->freeRewardReady);
    EXPECT_TRUE(gm->freeRewardTimer->IsCounting());

    // Opened while waiting, it shows the wait.
    ui->ToggleMainPopup(false);
    Run(0.7);
    Open(1);
    Run(0.7);
    EXPECT_FALSE(take.activeSelf());
    EXPECT_TRUE(wait.activeSelf());
}

// Screens laid over the popup (the saved-games list, the achievements screen, the video
// card, the service's message, the notice card) take the back key before the popup beneath, the last one opened first.
TEST_F(UiManagerPopupTest, TheBackKeyGoesToTheTopmostScreenOverThePopup) {
    Open(0);
    Run(0.7);
    SavedGamesScreen& slots = *SavedGamesScreen::Require();
    AchievementsScreen& achievements = *AchievementsScreen::Require();
    slots.Open(5);
    achievements.Open(0);
    Run(0.1);
    PressBack();
    EXPECT_FALSE(achievements.IsOpen());
    EXPECT_TRUE(slots.IsOpen());
    PressBack();  // too soon after the last: dropped, and not passed to the popup
    EXPECT_TRUE(slots.IsOpen());
    Run(0.25);
    PressBack();
    EXPECT_FALSE(slots.IsOpen());
    ExpectSettled(0);
    EXPECT_FALSE(ui->popupRoutine.IsRunning()) << "the popup did not see the presses";

    // The card locks the interface beneath; the back key still skips it, once.
    int results = 0;
    VideoResult result = VideoResult::Finished;
    Run(0.25);
    RewardedVideoCard::Ensure()->Present(5, [&](VideoResult r) {
        ++results;
        result = r;
        ui->inputEnabled = true;
        ui->backKeyBlocked = false;
    });
    EXPECT_FALSE(ui->inputEnabled);
    PressBack();
    EXPECT_EQ(results, 1);
    EXPECT_EQ(result, VideoResult::Skipped);
    EXPECT_TRUE(ui->popupOpen);
    Run(6);
    EXPECT_EQ(results, 1);

    // The service's message and the notice card go the same way.
    Run(0.25);
    ServiceMessage::Require()->Show("a message", "");
    PressBack();
    EXPECT_FALSE(ServiceMessage::Instance()->IsOpen());
    Run(0.25);
    NoticeCard* notice = NoticeCard::Show("a notice");
    ASSERT_NE(notice, nullptr);
    PressBack();
    EXPECT_FALSE(notice->IsOpen());
    EXPECT_TRUE(ui->popupOpen);
    Run(0.25);

    // With nothing over it, the popup takes the key.
    PressBack();
    Run(0.7);
    ExpectSettled(-1);
}

}  // namespace
}  // namespace Nabtopia::Game
