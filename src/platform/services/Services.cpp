/*
 * Runs queued answers and repeating polls from the engine's loop, and owns the service back ends.
 * Back ends hand their callbacks to Deliver, which notes the frame, and RunFrame calls them once
 * the frame count has moved past it. Three engine systems drive this: one marks the start of a
 * frame, one does the work and one marks the end. Getters create a back end only when none is
 * installed yet.
 */
#include "platform/services/Services.h"

#include <exception>
#include <filesystem>

#include "platform/Log.h"

#include "platform/services/Ads.h"
#include "platform/services/Analytics.h"
#include "platform/services/Clipboard.h"
#include "platform/services/LocalGameService.h"
#include "platform/services/Share.h"
#include "platform/services/UrlOpener.h"

namespace Nabtopia::Platform {

Services::Services(Engine& engine) : engine_(engine) {
    systemIds_[0] = engine_.AddSystem(LoopStage::Input, [this] { inFrame_ = true; }, -1000);
    systemIds_[1] = engine_.AddSystem(LoopStage::Frame, [this] { RunFrame(); });
    systemIds_[2] = engine_.AddSystem(LoopStage::EndOfFrame, [this] { inFrame_ = false; }, 1000);
}

// The systems capture `this`, so they have to leave the engine before the object goes.
Services::~Services() {
    for (int id : systemIds_) engine_.RemoveSystem(id);
}

// An answer asked for during frame 7 is stored with 7 and runs in frame 8. Asked for between
// frames while the count is 7, it is stored with 6, so a RunFrame that sees 7 may already run it.
void Services::Deliver(std::function<void()> answer) {
    // Asked between frames (a test, a tool): the next frame is already a later one.
    int64_t frame = engine_.time().frameCount - (inFrame_ ? 0 : 1);
    queued_.push_back({frame, std::move(answer)});
}

void Services::Poll(std::function<bool()> poll) { polls_.push_back(std::move(poll)); }

namespace {

// One failing answer must not take the others (or the frame) with it.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("a service's ", what, " failed: ", e.what());
    }
}

}  // namespace

void Services::RunFrame() {
    // An answer runs in a frame after the one that asked for it, never inside the call.
    const int64_t frame = engine_.time().frameCount;
    // The queue is swapped out first because an answer may call Deliver, and growing the vector
    // under the loop would invalidate it. Such new answers carry the current frame and wait for
    // the next; polls get the same treatment below.
    std::vector<Queued> due;
    due.swap(queued_);
    for (auto& q : due) {
        if (q.queuedInFrame < frame) Guarded("an answer", q.answer);
        else queued_.push_back(std::move(q));
    }
    std::vector<std::function<bool()>> polls;
    polls.swap(polls_);
    for (auto& p : polls) {
        // Starts as true so that a poll that throws is dropped instead of failing again each
        // frame.
        bool finished = true;
        Guarded("a poll", [&] { finished = p(); });
        if (!finished) polls_.push_back(std::move(p));
    }
}

GameService& Services::gameService() {
    if (!gameService_) {
        const std::string& data = engine_.options().dataDir;
        // An empty data folder has to stay empty here: joining it with "slots" would give a
        // relative path and turn off the memory-only mode.
        std::string slots = data.empty() ? std::string() : (std::filesystem::path(data) / "slots").string();
        gameService_ = std::make_unique<LocalGameService>(*this, data, slots);
    }
    return *gameService_;
}

InterstitialAds& Services::interstitials() {
    if (!interstitials_) interstitials_ = std::make_unique<NoInterstitialAds>();
    return *interstitials_;
}

RewardedVideo& Services::rewardedVideo() {
    if (!rewardedVideo_) rewardedVideo_ = std::make_unique<CountdownRewardedVideo>(*this);
    return *rewardedVideo_;
}

Analytics& Services::analytics() {
    if (!analytics_) analytics_ = std::make_unique<LogAnalytics>();
    return *analytics_;
}

ShareService& Services::share() {
    if (!share_) share_ = std::make_unique<DesktopShare>(*this, engine_.options().dataDir);
    return *share_;
}

UrlOpener& Services::urlOpener() {
    if (!urlOpener_) urlOpener_ = std::make_unique<DesktopUrlOpener>(*this);
    return *urlOpener_;
}

Clipboard& Services::clipboard() {
    if (!clipboard_) clipboard_ = std::make_unique<DesktopClipboard>();
    return *clipboard_;
}

// Installing destroys the back end held before, so references taken from the getter earlier must
// not be used afterwards. Installing null makes the next getter call create the desktop one again.
void Services::InstallGameService(std::unique_ptr<GameService> s) { gameService_ = std::move(s); }
void Services::InstallInterstitials(std::unique_ptr<InterstitialAds> s) { interstitials_ = std::move(s); }
void Services::InstallRewardedVideo(std::unique_ptr<RewardedVideo> s) { rewardedVideo_ = std::move(s); }
void Services::InstallAnalytics(std::unique_ptr<Analytics> s) { analytics_ = std::move(s); }
void Services::InstallShare(std::unique_ptr<ShareService> s) { share_ = std::move(s); }
void Services::InstallUrlOpener(std::unique_ptr<UrlOpener> s) { urlOpener_ = std::move(s); }
void Services::InstallClipboard(std::unique_ptr<Clipboard> s) { clipboard_ = std::move(s); }

}  // namespace Nabtopia::Platform
