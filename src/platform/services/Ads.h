#pragma once
// Advertisements. The desktop has no ad network: interstitials are never loaded, and a
// rewarded video is the game's own countdown card (the presenter), which reports its
// result exactly once.

#include <functional>
#include <string>

namespace Nabtopia::Platform {

class Services;

class InterstitialAds {
public:
    virtual ~InterstitialAds() = default;
    // Starts loading one advertisement of the unit; a new load replaces the previous one.
    virtual void Load(const std::string& unitId) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows a loaded advertisement; `closed` runs when the player has closed it. Without a
    // loaded one nothing is shown and `closed` never runs.
    virtual void Show(std::function<void()> closed) = 0;
};

class NoInterstitialAds final : public InterstitialAds {
public:
    void Load(const std::string&) override {}
    bool IsLoaded() const override { return false; }
    void Show(std::function<void()>) override {}
};

enum class VideoResult { Finished, Skipped, Failed };
const char* ToString(VideoResult r);

class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    virtual bool IsReady(const std::string& placement) const = 0;
    // `done` runs once, on a later frame, with the video's result.
    virtual void Show(const std::string& placement, std::function<void(VideoResult)> done) = 0;
};

class CountdownRewardedVideo final : public RewardedVideo {
public:
    // The game's card: shown for `seconds`, it calls `finish` with Finished at the end or
    // Skipped when closed early. Further calls of `finish` are ignored.
    using Presenter = std::function<void(float seconds, std::function<void(VideoResult)> finish)>;

    explicit CountdownRewardedVideo(Services& services) : services_(services) {}

    void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }
    // A setting: how long the card counts down.
    float countdownSeconds = 5.0f;

    bool IsReady(const std::string& placement) const override;
    void Show(const std::string& placement, std::function<void(VideoResult)> done) override;
    bool showing() const { return showing_; }

private:
    Services& services_;
    Presenter presenter_;
    bool showing_ = false;
};

}  // namespace Nabtopia::Platform
