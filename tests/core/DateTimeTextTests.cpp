/*
 * Pins the text form of a local date and time: the one form that is written, the many that are
 * read, and the texts that must be refused, which come back as an empty optional. One table drives
 * the parser alone, and the round trip feeds the formatter's output back into it. The zone test
 * changes the time zone of the whole process, so it has to put the old one back before it ends.
 */
#include "core/DateTimeText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

using Nabtopia::Game::FormatDateTimeText;
using Nabtopia::Game::LocalDateTime;
using Nabtopia::Game::ParseDateTimeText;

TEST(DateTimeText, WritesTheInvariantForm) {
    EXPECT_EQ(FormatDateTimeText({2026, 12, 30, 6, 5, 9}), "12/30/2026 06:05:09");
    EXPECT_EQ(FormatDateTimeText({1, 1, 1, 0, 0, 0}), "01/01/0001 00:00:00");
    EXPECT_EQ(FormatDateTimeText({2024, 2, 29, 23, 59, 59}), "02/29/2024 23:59:59");
}

TEST(DateTimeText, ReadsTheFormsRuntimesWrite) {
    const LocalDateTime morning{2026, 12, 30, 6, 5, 9};
    const LocalDateTime evening{2026, 12, 30, 18, 5, 9};
    struct Case {
        const char* text;
        std::optional<LocalDateTime> expected;
    };
    // With slashes the month comes first unless it cannot be one: "1/2/2026" is January 2,
    // "30/12/2026" is December 30. With dots the day comes first, so "2.1.2026" is January 2 too.
    // A PM marker turns 6 into 18, 12 AM is hour 0 and 12 PM stays 12. Missing seconds read as 0,
    // but a missing time is refused.
    const Case cases[] = {
        {"12/30/2026 06:05:09", morning},                      // invariant
        {"12/30/2026 6:05:09 AM", morning},                    // en-US
        {"12/30/2026 6:05:09 PM", evening},
        {"12/30/2026 12:05:09 AM", LocalDateTime{2026, 12, 30, 0, 5, 9}},
        {"12/30/2026 12:05:09 PM", LocalDateTime{2026, 12, 30, 12, 5, 9}},
        {"1/2/2026 6:05 PM", LocalDateTime{2026, 1, 2, 18, 5, 0}},
        {"30/12/2026 06:05:09", morning},                      // day first: 30 is no month
        {"30.12.2026 06:05:09", morning},                      // de, ru
        {"2.1.2026 6:05:09", LocalDateTime{2026, 1, 2, 6, 5, 9}},
        {"2026-12-30 \xEC\x98\xA4\xED\x9B\x84 6:05:09", evening},         // ko: 오후
        {"2026. 12. 30. \xEC\x98\xA4\xEC\xA0\x84 6:05:09", morning},      // ko, newer: 오전
        {"2026/12/30 6:05:09", morning},                                   // ja, zh-CN
        {"2026/12/30 \xE4\xB8\x8B\xE5\x8D\x88 06:05:09", evening},         // zh-TW: 下午
        {"2026-12-30T06:05:09", morning},                                  // ISO 8601
        {"2026-12-30T06:05:09.1234567", morning},
        {"2026-12-30 06:05:09", morning},
        {"  12/30/2026 06:05:09\n", morning},
        {"", std::nullopt},
        {"not a date", std::nullopt},
        {"13/13/2026 06:05:09", std::nullopt},
        {"02/30/2026 06:05:09", std::nullopt},
        {"02/29/2025 06:05:09", std::nullopt},
        {"12/30/2026 24:00:00", std::nullopt},
        {"12/30/2026 06:60:00", std::nullopt},
        {"12/30/2026 13:05:09 PM", std::nullopt},
        {"12/30/2026", std::nullopt},
        {"12/30/2026 06:05:09 tomorrow", std::nullopt},
        {"12-30/2026 06:05:09", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseDateTimeText(c.text), c.expected) << c.text;
    }
}

TEST(DateTimeText, ReadsItsOwnFormBack) {
    for (LocalDateTime t : {LocalDateTime{2026, 12, 30, 6, 5, 9}, LocalDateTime{1999, 1, 1, 0, 0, 0},
                            LocalDateTime{2024, 2, 29, 23, 59, 59}}) {
        EXPECT_EQ(ParseDateTimeText(FormatDateTimeText(t)), t);
    }
}

// A zone in an ISO text is turned into local time (here a fixed zone nine hours east).
TEST(DateTimeText, TurnsZonedTimesIntoLocalTime) {
    const char* old = std::getenv("TZ");
    // Copied before setenv, which may overwrite the storage the pointer refers to; afterwards the
    // pointer is only tested for null.
    std::string saved = old ? old : "";
    // POSIX counts the offset westwards, so the minus sign puts this zone ahead of UTC.
    setenv("TZ", "KST-9", 1);
    tzset();
    EXPECT_EQ(ParseDateTimeText("2026-12-30T06:05:09Z"), (LocalDateTime{2026, 12, 30, 15, 5, 9}));
    EXPECT_EQ(ParseDateTimeText("2026-12-30T20:05:09+09:00"), (LocalDateTime{2026, 12, 30, 20, 5, 9}));
    // 20:00 at -05:00 is 01:00 UTC on January 1, and nine hours more give 10:00 in the new year.
    EXPECT_EQ(ParseDateTimeText("2026-12-31T20:00:00-05:00"), (LocalDateTime{2027, 1, 1, 10, 0, 0}));
    EXPECT_EQ(ParseDateTimeText("2026-12-30T06:05:09+25:00"), std::nullopt);
    if (old) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

}  // namespace
