#pragma once
// The phone's outside services as the engine offers them: a game service (profile,
// achievements, leaderboards, saved-game slots), advertisements, analytics, sharing, the
// address opener and the clipboard. Each is an interface with a desktop back end; tests
// install scripted ones. Answers never come back inside the call that asked: they are
// delivered on a later frame, as the phone's services deliver theirs.

#include <functional>
#include <memory>
#include <vector>

#include "platform/Engine.h"

namespace Nabtopia::Platform {

class GameService;
class InterstitialAds;
class RewardedVideo;
class Analytics;
class ShareService;
class UrlOpener;
class Clipboard;

class Services final : public EngineModule {
public:
    explicit Services(Engine& engine);
    ~Services() override;

    static Services& Of(Engine& engine) { return engine.Module<Services>(); }
    static Services& Current() { return Of(Engine::Require()); }

    // The desktop back ends are created on first use; Install* replaces one (tests).
    GameService& gameService();
    InterstitialAds& interstitials();
    RewardedVideo& rewardedVideo();
    Analytics& analytics();
    ShareService& share();
    UrlOpener& urlOpener();
    Clipboard& clipboard();

    void InstallGameService(std::unique_ptr<GameService> s);
    void InstallInterstitials(std::unique_ptr<InterstitialAds> s);
    void InstallRewardedVideo(std::unique_ptr<RewardedVideo> s);
    void InstallAnalytics(std::unique_ptr<Analytics> s);
    void InstallShare(std::unique_ptr<ShareService> s);
    void InstallUrlOpener(std::unique_ptr<UrlOpener> s);
    void InstallClipboard(std::unique_ptr<Clipboard> s);

    // Runs `answer` in the frame phase of a later frame (never inside this call).
    void Deliver(std::function<void()> answer);
    // Runs `poll` once per frame until it returns true (child processes, timers).
    void Poll(std::function<bool()> poll);
    size_t pendingCount() const { return queued_.size() + polls_.size(); }

    Engine& engine() { return engine_; }

private:
    void RunFrame();

    Engine& engine_;
    int systemIds_[3] = {};
    bool inFrame_ = false;
    struct Queued {
        int64_t queuedInFrame;
        std::function<void()> answer;
    };
    std::vector<Queued> queued_;
    std::vector<std::function<bool()>> polls_;
    std::unique_ptr<GameService> gameService_;
    std::unique_ptr<InterstitialAds> interstitials_;
    std::unique_ptr<RewardedVideo> rewardedVideo_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<ShareService> share_;
    std::unique_ptr<UrlOpener> urlOpener_;
    std::unique_ptr<Clipboard> clipboard_;
};

}  // namespace Nabtopia::Platform
