// The saved-games list from its template over the desktop's game service: newest first
// with each slot's details, at most five, a pick hands the slot to the game, and delete
// asks first. One picture of the list stays in the build tree.

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "localization/ServiceTexts.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTestUtil.h"
#include "platform/services/LocalGameService.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"
#include "support/HeadlessScene.h"
#include "ui/SavedGamesScreen.h"
#include "ui/ServiceButton.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;

// Drives the saved-games list without a window, over a real LocalGameService whose clock the tests
// set by hand. Commit writes a slot through the service, OpenList opens the screen on what was
// stored, and Click and TextAt reach the rows by their path below the screen's object. Order in
// the list rests on the commit times, so each test picks its dates with care. Frames are run after
// commits, openings and deletions before the results are read.
class SavedGamesScreenTest : public ::testing::Test {
protected:
    SavedGamesScreenTest() {
        Log::SetQuiet(true);
        Log::SetCapture(true);
        Testing::RegisterAllTypes();
        gm = Testing::CreateGameManager([](GameManager&) {});
        auto service = std::make_unique<LocalGameService>(Services::Of(engine), "", "");
        service->now = [this] { return clock; };
        // Taken before the move below empties the unique_ptr; from then on Services owns the
        // service and this pointer only borrows it.
        games = service.get();
        Services::Of(engine).InstallGameService(std::move(service));
    }

    // The clock is set first because the service stamps the slot from it. Score is derived as
    // twice the coins, so 105 coins read back as a score of 210. The callback drops the status: a
    // commit that failed shows only as a missing row later.
    void Commit(const std::string& name, const std::string& at, int64_t coins) {
        clock = at;
        SavedGameMetadata slot;
        slot.name = name;
        slot.details = {{"coins", coins}, {"score", coins * 2}, {"machines", 2}};
        games->CommitSavedGame(slot, {1, 2, 3}, [](ServiceStatus, const SavedGameMetadata&) {});
        engine.RunFrame(1.0 / 60.0);
    }
    // Gives null for a missing object or component. The tests dereference the result at once, so
    // the path must exist in the template.
    Text* TextAt(SavedGamesScreen& s, const std::string& path) {
        GameObject* o = s.gameObject().Find(path);
        return o ? o->GetComponent<Text>() : nullptr;
    }
    // False can mean no such object, no ServiceButton on it, or a button that refused the click.
    bool Click(SavedGamesScreen& s, const std::string& path) {
        GameObject* o = s.gameObject().Find(path);
        ServiceButton* b = o ? o->GetComponent<ServiceButton>() : nullptr;
        return b && b->Click();
    }
    SavedGamesScreen& OpenList() {
        SavedGamesScreen* s = SavedGamesScreen::Require();
        EXPECT_NE(s, nullptr);
        s->Open(5);
        engine.RunFrame(1.0 / 60.0);
        engine.RunFrame(1.0 / 60.0);
        return *s;
    }

    Engine engine{EngineOptions{NAB_ASSETS_DIR, "", true}};
    GameManager* gm = nullptr;
    LocalGameService* games = nullptr;
    std::string clock;
};

TEST_F(SavedGamesScreenTest, NewestFirstAtMostFiveWithDetails) {
    gm->user.language = 1;
    // Slot i gets day i + 1: slot0 is 12-01 and slot5 is 12-06. Six commits against a limit of
    // five push out slot0, the oldest, leaving slot5 first and slot1 last.
    for (int i = 0; i < 6; ++i) Commit("slot" + std::to_string(i), "2026-12-0" + std::to_string(i + 1) + "T10:00:00", 100 + i);
    SavedGamesScreen& s = OpenList();
    ASSERT_EQ(s.slots().size(), 5u);
    EXPECT_EQ(s.slots()[0].name, "slot5");
    EXPECT_EQ(s.slots()[4].name, "slot1");
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(s.gameObject().Find("Panel/Row" + std::to_string(i))->activeSelf());
    EXPECT_EQ(TextAt(s, "Panel/Row0/Date")->text, "2026-12-06 10:00:00");
    EXPECT_EQ(TextAt(s, "Panel/Row0/Details")->text, "Coins 105   Score 210   Machines 2");
    EXPECT_EQ(TextAt(s, "Panel/Title")->text, "Select saved game");
    EXPECT_FALSE(s.gameObject().Find("Panel/Empty")->activeSelf());
}

TEST_F(SavedGamesScreenTest, PickHandsTheSlotToTheGame) {
    Commit("NabTopia", "2026-12-30T12:00:00", 5);
    SavedGamesScreen& s = OpenList();
    ASSERT_TRUE(Click(s, "Panel/Row0"));
    EXPECT_FALSE(s.IsOpen());
    EXPECT_EQ(gm->selectedSaveName, "NabTopia");
    // The load is only scheduled at this point; the test checks that it is pending and does not
    // run it.
    EXPECT_TRUE(gm->IsInvoking("ConfirmCloudLoad"));
}

TEST_F(SavedGamesScreenTest, DeleteAsksFirstAndCancelKeepsTheSlot) {
    gm->user.language = 0;
    Commit("a", "2026-12-01T10:00:00", 1);
    Commit("b", "2026-12-02T10:00:00", 2);
    SavedGamesScreen& s = OpenList();
    ASSERT_TRUE(Click(s, "Panel/Row0/Delete"));
    EXPECT_TRUE(s.gameObject().Find("Panel/Confirm")->activeSelf());
    EXPECT_EQ(TextAt(s, "Panel/Confirm/Text")->text, ServiceTexts::Text(ServiceTexts::Key::ConfirmDelete, 0));
    // The button takes the click and returns true, but the screen must not act on it, as the next
    // line checks.
    EXPECT_TRUE(Click(s, "Panel/Row1")) ;
    EXPECT_TRUE(s.IsOpen()) << "no pick while the question is up";
    ASSERT_TRUE(Click(s, "Panel/Confirm/No"));
    EXPECT_FALSE(s.gameObject().Find("Panel/Confirm")->activeSelf());
    EXPECT_EQ(s.slots().size(), 2u);

    // Row0 is "b", the newer slot, so confirming leaves "a" alone in the list.
    ASSERT_TRUE(Click(s, "Panel/Row0/Delete"));
    ASSERT_TRUE(Click(s, "Panel/Confirm/Yes"));
    for (int i = 0; i < 4; ++i) engine.RunFrame(1.0 / 60.0);
    ASSERT_EQ(s.slots().size(), 1u);
    EXPECT_EQ(s.slots()[0].name, "a");
    EXPECT_FALSE(s.gameObject().Find("Panel/Row1")->activeSelf());
}

TEST_F(SavedGamesScreenTest, EmptyListSaysSoAndIsDrawn) {
    SavedGamesScreen& s = OpenList();
    EXPECT_TRUE(s.gameObject().Find("Panel/Empty")->activeSelf());
    Commit("NabTopia", "2026-12-30T12:00:00", 1234);
    s.Open(5);
    engine.RunFrame(1.0 / 60.0);
    engine.RunFrame(1.0 / 60.0);
    Graphics& graphics = engine.Module<Graphics>();
    // The check of the empty list has already run by now, so a machine without GL skips just the
    // picture.
    if (!Platform::Testing::OpenTestWindow(graphics, 360, 640)) GTEST_SKIP() << "no GL context";
    engine.RunFrame(1.0 / 60.0);
    TexturePtr shot = graphics.CaptureScreen();
    ASSERT_TRUE(shot);
    shot->SavePng(Platform::Testing::RenderOutputDir() / "saved_games.png");
    graphics.Close();
}

}  // namespace
}  // namespace Nabtopia::Game
