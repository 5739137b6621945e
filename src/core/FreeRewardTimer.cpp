/*
 * Decides whether the free coin gift is ready and, if not, counts the wait down. StartTimer turns
 * the stamp saved with the player and the local clock into seconds left, then either marks the
 * gift ready or starts a routine that ticks once a second. The routine lowers remainingSeconds
 * without reading the stamp again, so a newly written stamp counts from the next StartTimer.
 */
#include "core/FreeRewardTimer.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "core/GameManager.h"
#include "platform/Log.h"
#include "platform/ui/Text.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {
void RefreshCoinBadge() {
    if (UiManager* ui = UiManager::Instance()) ui->RefreshNewBadges(3);
}
}  // namespace

std::string FreeRewardTimer::FormatSpan(long long seconds) {
    // A negative span shows as "00:00:00". 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5
    // seconds: "01:02:05".
    seconds = std::max(0LL, seconds);
    const long long hours = seconds / 3600;
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", hours, (seconds / 60) % 60, seconds % 60);
    return text;
}

std::optional<long long> FreeRewardTimer::SecondsBetween(const LocalDateTime& from, const LocalDateTime& to) {
    auto toTime = [](const LocalDateTime& t) -> std::optional<std::time_t> {
        std::tm tm{};
        tm.tm_year = t.year - 1900;
        tm.tm_mon = t.month - 1;
        tm.tm_mday = t.day;
        tm.tm_hour = t.hour;
        tm.tm_min = t.minute;
        tm.tm_sec = t.second;
        // -1 lets mktime work out whether daylight saving applies on that date, so a span across a
        // clock change counts the seconds that really passed.
        tm.tm_isdst = -1;
        const std::time_t v = std::mktime(&tm);
        if (v == static_cast<std::time_t>(-1)) return std::nullopt;
        return v;
    };
    const auto a = toTime(from);
    const auto b = toTime(to);
    if (!a || !b) return std::nullopt;
    return static_cast<long long>(std::difftime(*b, *a));
}

long long FreeRewardTimer::RemainingSeconds(const std::string& stamp, const LocalDateTime& now, long long cooldown) {
    cooldown = std::max(0LL, cooldown);
    const std::optional<LocalDateTime> taken = ParseDateTimeText(stamp);
    if (!taken) return 0;
    std::optional<long long> elapsed = SecondsBetween(*taken, now);
    if (!elapsed) return 0;
    // A stamp ahead of the clock (the clock was set back) starts the wait from now,
    // never longer than one cooldown.
    const long long e = std::max(0LL, *elapsed);
    // With a cooldown of 3600, 600 seconds elapsed leave 3000 and 3600 or more leave 0; a stamp
    // 500 seconds ahead gives e = 0 and the full 3600.
    return e > cooldown ? 0 : cooldown - e;
}

void FreeRewardTimer::StartTimer() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Ends a countdown left from an earlier call, so that two routines do not both lower
    // remainingSeconds.
    StopTimer();
    const long long cooldown = std::max(0, gm->gameStatus.rewardCoolDownSecond);
    const long long left = RemainingSeconds(gm->user.freeRewardLastTime.str(), LocalNow(), cooldown);
    remainingSeconds = static_cast<float>(cooldown);
    if (left <= 0) {
        gm->freeRewardReady = true;
        RefreshCoinBadge();
        return;
    }
    remainingSeconds = static_cast<float>(left);
    gm->freeRewardReady = false;
    RefreshCoinBadge();
    ShowText(left);
    tickHandle = Routines::Start(TickRoutine(), Phase::Slow, *this, "free reward");
}

void FreeRewardTimer::StopTimer() {
    if (tickHandle.IsRunning()) tickHandle.Kill();
    tickHandle = {};
}

void FreeRewardTimer::ShowText(long long seconds) const {
    UiManager* ui = UiManager::Instance();
    if (ui && ui->freeRewardTimeText) ui->freeRewardTimeText->SetText(FormatSpan(seconds));
}

Routine FreeRewardTimer::TickRoutine() {
    // StartTimer has already shown the full span, so a second passes before anything is taken off:
    // with 3 left the text goes 3, 2, 1 and the third tick makes the gift ready.
    co_await WaitForSeconds(1.0f);
    for (;;) {
        remainingSeconds -= 1.0f;
        const long long span = static_cast<long long>(remainingSeconds);
        GameManager* gm = GameManager::Instance();
        if (span <= 0) {
            // The open coin page turns to its ready look, glow and pulse with it.
            if (UiManager* ui = UiManager::Instance(); ui && coinPageOpen) ui->ShowFreeRewardReady();
            if (gm) {
                remainingSeconds = static_cast<float>(std::max(0, gm->gameStatus.rewardCoolDownSecond));
                gm->freeRewardReady = true;
            }
            RefreshCoinBadge();
            co_return;
        }
        UiManager* ui = UiManager::Instance();
        // The count goes on whatever page is open; only the text depends on the coin page.
        if (ui && ui->currentPage == UiManager::kCoinPage) ShowText(span);
        co_await WaitForSeconds(1.0f);
    }
}

}  // namespace Nabtopia::Game
