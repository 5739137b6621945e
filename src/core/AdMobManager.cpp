/*
 * Keeps the interstitial cycle going: a request at start-up, a show on demand, and a new request
 * when the advertisement closes. Showing without a loaded advertisement only sends another
 * request, so that call displays nothing.
 */
#include "core/AdMobManager.h"

#include "core/GameManager.h"
#include "platform/Log.h"
#include "platform/services/Ads.h"
#include "platform/services/Services.h"

namespace Nabtopia::Game {

using namespace Platform;

void AdMobManager::Describe(Fields<AdMobManager>& f) {
    f.Field("interstitialUnitId", &AdMobManager::interstitialUnitId)
        .Field("bannerUnitId", &AdMobManager::bannerUnitId)
        .Field("rewardedUnitId", &AdMobManager::rewardedUnitId);
}

void AdMobManager::InitInterstitial() {
    GameManager* gm = GameManager::Instance();
    if (gm && gm->user.noAds) return;
    RequestInterstitial();
}

void AdMobManager::RequestInterstitial() {
    ++requests;
    Services::Current().interstitials().Load(interstitialUnitId);
}

void AdMobManager::ShowInterstitial() {
    InterstitialAds& ads = Services::Current().interstitials();
    if (!ads.IsLoaded()) {
        RequestInterstitial();
        return;
    }
    // The close callback can run long after this call, so it holds a Ref and checks it instead of
    // using a raw this pointer.
    Ref<AdMobManager> self(this);
    ads.Show([self] {
        if (AdMobManager* m = self.get()) m->OnInterstitialClosed();
    });
}

void AdMobManager::OnInterstitialClosed() {
    Log::Info("HandleOnInterstitialAdClosed event received.");
    RequestInterstitial();
}

}  // namespace Nabtopia::Game
