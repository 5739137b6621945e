/*
 * Plays one rewarded video at a time through the presenter. Show passes both a refusal and a
 * result to services_.Deliver instead of calling back directly, and showing_ blocks a second video
 * until the card finishes.
 */
#include "platform/services/Ads.h"

#include <memory>

#include "platform/Log.h"
#include "platform/services/Services.h"

namespace Nabtopia::Platform {

const char* ToString(VideoResult r) {
    switch (r) {
        case VideoResult::Finished: return "finished";
        case VideoResult::Skipped: return "skipped";
        case VideoResult::Failed: return "failed";
    }
    return "unknown";
}

bool CountdownRewardedVideo::IsReady(const std::string& placement) const {
    return !placement.empty() && presenter_ && !showing_;
}

void CountdownRewardedVideo::Show(const std::string& placement, std::function<void(VideoResult)> done) {
    if (!IsReady(placement)) {
        Log::Info("rewarded video \"", placement, "\" is not ready");
        services_.Deliver([done = std::move(done)] {
            if (done) done(VideoResult::Failed);
        });
        return;
    }
    // Set before the presenter runs, as it may call finish at once; set afterwards, the flag would
    // stay true.
    showing_ = true;
    // Shared so that a second finish (a double click, a close after the end) is inert.
    auto pending = std::make_shared<std::function<void(VideoResult)>>(std::move(done));
    presenter_(countdownSeconds, [this, pending](VideoResult result) {
        if (!*pending) return;
        auto callback = std::move(*pending);
        *pending = nullptr;
        // Cleared before delivery, so the callback can start the next video.
        showing_ = false;
        services_.Deliver([callback = std::move(callback), result] {
            if (callback) callback(result);
        });
    });
}

}  // namespace Nabtopia::Platform
