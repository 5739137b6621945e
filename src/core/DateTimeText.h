#pragma once
// Local date-time texts of the save file. Written in the invariant form
// "MM/dd/yyyy HH:mm:ss"; read in that form, in the culture forms a .NET runtime writes
// ("12/30/2026 6:05:09 AM", "30.12.2026 06:05:09", "2026-12-30 오후 6:05:09",
// "2026/12/30 下午 06:05:09", ...) and in ISO 8601 (with a zone it is turned into local time).

#include <compare>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace Nabtopia::Game {

struct LocalDateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    auto operator<=>(const LocalDateTime&) const = default;
};

std::string FormatDateTimeText(const LocalDateTime& time);
std::optional<LocalDateTime> ParseDateTimeText(std::string_view text);

LocalDateTime LocalDateTimeFromTime(std::time_t time);
LocalDateTime LocalNow();

}  // namespace Nabtopia::Game
