/*
 * Checks how the platform services hand back results, above all that callbacks run on a later
 * frame and not inside the call that asked. Each test builds its own engine and takes the services
 * from it. The log is static and shared between tests, so those that silence or capture it must
 * switch it back at the end.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/Log.h"
#include "platform/services/Ads.h"
#include "platform/services/Analytics.h"
#include "platform/services/ServicesTestSupport.h"

namespace Nabtopia::Platform {
namespace {

TEST(ServicesTest, AnswersArriveOnALaterFrameAndAnAnswerQueuedByAnAnswerWaitsAnother) {
    Engine engine;
    Services& services = Services::Of(engine);
    std::vector<std::string> order;
    services.Deliver([&] {
        order.push_back("first");
        // This runs while the queue is being delivered, so the new answer must wait for the second
        // frame instead of joining the current one.
        services.Deliver([&] { order.push_back("second"); });
    });
    EXPECT_TRUE(order.empty());
    engine.RunFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    engine.RunFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST(ServicesTest, AFailingAnswerIsLoggedAndTheOthersStillRun) {
    Log::SetQuiet(true);
    Log::SetCapture(true);
    Engine engine;
    Services& services = Services::Of(engine);
    bool ran = false;
    // The throwing answer is queued first, so the next one runs only if the exception is caught
    // per answer. The failed one is not kept for another try, as the pending count of 0 shows.
    services.Deliver([] { throw std::runtime_error("boom"); });
    services.Deliver([&] { ran = true; });
    engine.RunFrames(1);
    EXPECT_TRUE(ran);
    EXPECT_NE(Log::Captured().find("boom"), std::string::npos);
    EXPECT_EQ(services.pendingCount(), 0u);
    Log::SetCapture(false);
    Log::SetQuiet(false);
}

TEST(RewardedVideoTest, WithoutAPresenterTheVideoFailsOnALaterFrame) {
    Engine engine;
    // The cast is unchecked and relies on the engine's default rewarded video being a
    // CountdownRewardedVideo.
    auto& video = static_cast<CountdownRewardedVideo&>(Services::Of(engine).rewardedVideo());
    EXPECT_FALSE(video.IsReady("rewardedVideo"));
    std::vector<VideoResult> results;
    video.Show("rewardedVideo", [&](VideoResult r) { results.push_back(r); });
    EXPECT_TRUE(results.empty());
    engine.RunFrames(1);
    EXPECT_EQ(results, (std::vector<VideoResult>{VideoResult::Failed}));
}

TEST(RewardedVideoTest, ThePresentersFirstResultCountsOnceAndTheNextShowIsReadyAgain) {
    Engine engine;
    auto& video = static_cast<CountdownRewardedVideo&>(Services::Of(engine).rewardedVideo());
    video.countdownSeconds = 3.0f;
    float shownFor = 0;
    std::function<void(VideoResult)> finish;
    // The presenter keeps the finish function, so the test decides when the video ends and how
    // often it reports.
    video.SetPresenter([&](float seconds, std::function<void(VideoResult)> f) {
        shownFor = seconds;
        finish = std::move(f);
    });
    ASSERT_TRUE(video.IsReady("rewardedVideo"));
    EXPECT_FALSE(video.IsReady(""));
    std::vector<VideoResult> results;
    video.Show("rewardedVideo", [&](VideoResult r) { results.push_back(r); });
    // The presenter is called inside Show, so no frame is needed before this check.
    EXPECT_EQ(shownFor, 3.0f);
    EXPECT_FALSE(video.IsReady("rewardedVideo"));  // one card at a time
    finish(VideoResult::Finished);
    finish(VideoResult::Finished);  // a double click
    finish(VideoResult::Skipped);   // a close after the end
    // Two frames give a repeated result time to show up; only the first is passed on.
    engine.RunFrames(2);
    EXPECT_EQ(results, (std::vector<VideoResult>{VideoResult::Finished}));
    EXPECT_TRUE(video.IsReady("rewardedVideo"));
}

TEST(InterstitialTest, TheDesktopNeverHasAnAdvertisementLoaded) {
    Engine engine;
    InterstitialAds& ads = Services::Of(engine).interstitials();
    ads.Load("ca-app-pub-unit");
    engine.RunFrames(3);
    EXPECT_FALSE(ads.IsLoaded());
    // With nothing loaded the close callback does not run at all, so a caller must not wait for
    // it.
    bool closed = false;
    ads.Show([&] { closed = true; });
    engine.RunFrames(3);
    EXPECT_FALSE(closed);
}

TEST(AnalyticsTest, EventsGoToTheLogAsOneLine) {
    Log::SetQuiet(true);
    Log::SetCapture(true);
    Engine engine;
    // The line lists the keys in sorted order, amount before kind, and the newline in the value is
    // escaped so that the event stays on one line.
    Services::Of(engine).analytics().CustomEvent("reward", {{"kind", "coin\nshop"}, {"amount", "50"}});
    std::string log = Log::Captured();
    EXPECT_NE(log.find(R"(analytics event "reward" {"amount":"50","kind":"coin\nshop"})"), std::string::npos) << log;
    Log::SetCapture(false);
    Log::SetQuiet(false);
}

}  // namespace
}  // namespace Nabtopia::Platform
