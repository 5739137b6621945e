// The free gift's wait: from the stamp, with damaged, future and long stamps.

#include <gtest/gtest.h>

#include "core/FreeRewardTimer.h"

namespace Nabtopia::Game {
namespace {

TEST(FreeRewardTimer, RemainingSecondsFromTheStamp) {
    const LocalDateTime now{2026, 12, 30, 12, 0, 0};
    struct Case {
        const char* stamp;
        long long cooldown;
        long long expected;
    };
    for (Case c : {Case{"12/30/2026 10:59:59", 3600, 0},     // an hour and a second ago: ready
                   Case{"12/30/2026 11:50:00", 3600, 3000},  // ten minutes ago
                   Case{"not a time", 3600, 0},              // unreadable: ready, no exception
                   Case{"", 3600, 0},
                   Case{"12/30/2026 13:00:00", 3600, 3600},  // in the future: one whole wait
                   Case{"12/30/2026 11:00:00", 172800, 169200}}) {
        SCOPED_TRACE(c.stamp);
        EXPECT_EQ(FreeRewardTimer::RemainingSeconds(c.stamp, now, c.cooldown), c.expected);
    }
}

TEST(FreeRewardTimer, TimerTexts) {
    struct Case {
        long long seconds;
        const char* text;
    };
    for (Case c : {Case{3000, "00:50:00"}, Case{2999, "00:49:59"}, Case{3909, "01:05:09"}, Case{0, "00:00:00"},
                   Case{-5, "00:00:00"}, Case{169200, "47:00:00"}})
        EXPECT_EQ(FreeRewardTimer::FormatSpan(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace Nabtopia::Game
