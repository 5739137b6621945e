/*
 * Runs the completion screen from its count-up through the video offer to the payout, and follows
 * the bonus and the player's coins on the way. CompleteScene builds a bare screen over the test
 * cabinet and installs a scripted video service, so a test decides when a video ends and with what
 * result. A test opens the screen, presses the triple button, calls the stored callback and then
 * runs the collect routine. Opening has to come first, since the screen clears missionsCompleted
 * when its count-up is over.
 */
#include <gtest/gtest.h>

#include "machine/MachineScene.h"
#include "missions/CompleteMission.h"
#include "platform/services/Ads.h"
#include "platform/services/Services.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::MachineScene;

// A video service whose results the test hands out, as often as it likes.
class ScriptedVideo final : public RewardedVideo {
public:
    bool ready = true;
    int shown = 0;
    // Show only stores the callback and reports nothing by itself; the test calls it later, and
    // may call it twice.
    std::function<void(VideoResult)> done;
    bool IsReady(const std::string&) const override { return ready; }
    void Show(const std::string&, std::function<void(VideoResult)> d) override {
        ++shown;
        done = std::move(d);
    }
};

// The completion screen over the test cabinet, whose prizes 0, 1, 2 have ranks 1, 2, 3.
struct CompleteScene : MachineScene {
    CompleteScene() : MachineScene(0, 4) {
        SetMissions({0, 1, 2}, {true, true, true});
        for (MissionInfo& m : Data().currentMission) m.count = 3;
        auto owned = std::make_unique<ScriptedVideo>();
        // The raw pointer is taken before ownership moves to the services, so the test can still
        // steer the video.
        video = owned.get();
        Services::Of(engine).InstallRewardedVideo(std::move(owned));
        GameObject* go = GameObject::Create("CompleteMission", nullptr, true);
        GameObject* buttonRoot = GameObject::Create("Button", go, true);
        buttonRoot->AddComponent<CanvasGroup>();
        GameObject::Create("Button_Coin", buttonRoot, true);
        GameObject::Create("Button_Next", buttonRoot, true);
        screen = go->AddComponent<CompleteMission>();
        // Init comes after the buttons exist, because it looks the parts up; a part added later
        // needs another Init, as the count-up test does.
        screen->Init();
        gm->missionsCompleted = true;
        gm->user.coin = 100;
    }
    // Opens the screen and waits for its count-up to end.
    void Open() {
        screen->gameObject().SetActive(true);
        // missionsCompleted was set by the constructor and goes false when the count-up is done,
        // which makes it the signal to wait for.
        ASSERT_TRUE(RunUntil([&] { return !gm->missionsCompleted; }, 10.0));
        Run(0.3);
    }
    // 54 is three times the plain bonus of 18.
    bool Tripling() { return RunUntil([&] { return screen->bonus == 54; }, 10.0); }
    CompleteMission* screen = nullptr;
    ScriptedVideo* video = nullptr;
};

TEST(CompleteMission, RanksOneTwoThreeGiveEighteenAndThreeTimesThatAfterAVideo) {
    CompleteScene s;
    const std::vector<MissionInfo> missions(s.Data().currentMission.begin(), s.Data().currentMission.end());
    EXPECT_EQ(CompleteMission::BonusOf(s.machine->prizes, missions), 18);
    s.Open();
    EXPECT_EQ(s.screen->bonus, 18);
    EXPECT_TRUE(s.ui->inputEnabled);

    s.screen->OnTriplePressed();
    ASSERT_EQ(s.video->shown, 1);
    // While the card is up a second press and "Continue" do nothing.
    s.screen->OnTriplePressed();
    EXPECT_EQ(s.video->shown, 1);
    s.RunRoutine(s.screen->CollectRoutine(), 1.0);
    // The player still has the starting 100 coins: collecting is refused while the video's result
    // is open.
    EXPECT_EQ(s.gm->user.coin, 100);
    // One finished video triples once, however often its result comes.
    auto done = s.video->done;
    done(VideoResult::Finished);
    done(VideoResult::Finished);
    ASSERT_TRUE(s.Tripling());
    s.Run(2.0);
    // The extra two seconds would let a second tripling show, which would take 54 to 162.
    EXPECT_EQ(s.screen->bonus, 54);
    s.screen->OnTriplePressed();
    EXPECT_EQ(s.video->shown, 1) << "the offer is gone after the tripling";

    s.RunRoutine(s.screen->CollectRoutine(), 5.0);
    // 100 coins at the start plus the tripled 54.
    EXPECT_EQ(s.gm->user.coin, 154);
    EXPECT_EQ(s.screen->bonus, 0);
    EXPECT_FALSE(s.screen->gameObject().activeSelf());
    // A second "Continue" pays nothing more.
    s.RunRoutine(s.screen->CollectRoutine(), 5.0);
    EXPECT_EQ(s.gm->user.coin, 154);
}

TEST(CompleteMission, AVideoNotReadySkippedOrFailedLeavesTheBonusAndBothButtons) {
    for (VideoResult r : {VideoResult::Skipped, VideoResult::Failed}) {
        CompleteScene s;
        s.Open();
        // With no video ready the press must not reach Show, and must leave the button usable for
        // the second press below.
        s.video->ready = false;
        s.screen->OnTriplePressed();
        EXPECT_EQ(s.video->shown, 0);
        s.video->ready = true;
        s.screen->OnTriplePressed();
        s.video->done(r);
        s.Run(2.0);
        EXPECT_EQ(s.screen->bonus, 18);
        EXPECT_TRUE(s.screen->buttons[0]->gameObject().activeSelf());
        EXPECT_TRUE(s.screen->groups[3]->blocksRaycasts) << "the buttons take touches again";
        s.RunRoutine(s.screen->CollectRoutine(), 5.0);
        // The plain bonus is still paid: 100 + 18.
        EXPECT_EQ(s.gm->user.coin, 118);
    }
}

TEST(CompleteMission, TheCountUpShowsEveryStepFromZeroToTheBonus) {
    CompleteScene s;
    // The scene's bare screen has no total text, so one is added here and Init runs again to find
    // it.
    GameObject* bonusCoin = GameObject::Create("BonusCoin", &s.screen->gameObject(), true);
    Text* total = GameObject::Create("Text_TotalCoin", bonusCoin, true)->AddComponent<Text>();
    s.screen->Init();
    std::vector<std::string> shown;
    s.screen->gameObject().SetActive(true);
    s.RunUntil(
        [&] {
            // Each new text is kept once, however many frames it stays, so a skipped number would
            // leave a gap in the list.
            if (shown.empty() || shown.back() != total->text) shown.push_back(total->text);
            return !s.gm->missionsCompleted;
        },
        10.0);
    std::vector<std::string> want;
    // Both ends count, so 19 texts are expected, "0" to "18".
    for (int k = 0; k <= 18; ++k) want.push_back(std::to_string(k));
    EXPECT_EQ(shown, want);
}

}  // namespace
}  // namespace Nabtopia::Game
