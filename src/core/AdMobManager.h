#pragma once
// Interstitial advertisements between grab results: one kept loading or loaded, shown
// when asked, the next requested once it is closed. Players with User.noAds get none.

#include <string>

#include "platform/Component.h"

namespace Nabtopia::Game {

class AdMobManager : public Platform::Component {
    NAB_COMPONENT(AdMobManager)
public:
    static void Describe(Platform::Fields<AdMobManager>& f);

    // Start-up: unless the player has no ads, the first request.
    void InitInterstitial();
    void RequestInterstitial();
    // Shows a loaded advertisement; one that is still loading is requested afresh.
    void ShowInterstitial();
    void OnInterstitialClosed();

    std::string interstitialUnitId;
    std::string bannerUnitId;        // configured, not used
    std::string rewardedUnitId;      // configured, not used
    // Requests made so far (the log and the tests read it).
    int requests = 0;
};

}  // namespace Nabtopia::Game
