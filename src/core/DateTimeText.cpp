/*
 * Writes local date-times as text and reads them back, accepting several regional and ISO-like
 * layouts. Parsing moves a scanner once from left to right through date, time, noon marker and
 * offset, and gives nullopt as soon as a part does not fit. The range check comes last, before a
 * time with an offset is converted to local time.
 */
#include "core/DateTimeText.h"

#include <array>
#include <cstdio>

namespace Nabtopia::Game {
namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, as it indexes the table; Valid tests it before calling this.
int DaysInMonth(int y, int m) {
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[static_cast<size_t>(m - 1)];
}

bool Valid(const LocalDateTime& t) {
    return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
           t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
long long DaysFromCivil(int y, int m, int d) {
    // January and February count as the end of the previous year, which puts the leap day last.
    // 1970-01-01 becomes year 1969, day 306 of a year starting in March, and the result is 0.
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153LL * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// A cursor over the text. A failed Eat or Word leaves the position unchanged, so callers can try
// alternatives in turn.
class Scanner {
public:
    explicit Scanner(std::string_view s) : s_(s) {}

    bool End() const { return i_ >= s_.size(); }
    char Peek() const { return End() ? '\0' : s_[i_]; }
    bool Eat(char c) {
        if (Peek() == c) {
            ++i_;
            return true;
        }
        return false;
    }
    int Spaces() {
        int n = 0;
        while (Peek() == ' ') {
            ++i_;
            ++n;
        }
        return n;
    }
    // Up to maxDigits digits; -1 when there is none. width gets the count.
    int Number(int maxDigits, int* width = nullptr) {
        // Digits beyond maxDigits stay unread and make the next step fail. The largest limit used
        // is 9, which still fits an int.
        int value = 0;
        int n = 0;
        while (n < maxDigits && Peek() >= '0' && Peek() <= '9') {
            value = value * 10 + (s_[i_] - '0');
            ++i_;
            ++n;
        }
        if (width) {
            *width = n;
        }
        return n == 0 ? -1 : value;
    }
    bool Word(std::string_view w) {
        if (s_.substr(i_, w.size()) == w) {
            i_ += w.size();
            return true;
        }
        return false;
    }

private:
    std::string_view s_;
    size_t i_ = 0;
};

// 0 none, 1 before noon, 2 after noon.
int Meridiem(Scanner& s) {
    static constexpr std::array<std::string_view, 6> am = {"AM", "am", "A.M.", "오전", "上午", "午前"};
    static constexpr std::array<std::string_view, 6> pm = {"PM", "pm", "P.M.", "오후", "下午", "午後"};
    for (std::string_view w : am) {
        if (s.Word(w)) {
            return 1;
        }
    }
    for (std::string_view w : pm) {
        if (s.Word(w)) {
            return 2;
        }
    }
    return 0;
}

}  // namespace

std::string FormatDateTimeText(const LocalDateTime& t) {
    char buffer[32];
    // Month first with a four-digit year, a layout ParseDateTimeText reads back to the same value
    // for valid times.
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour,
                  t.minute, t.second);
    return buffer;
}

std::optional<LocalDateTime> ParseDateTimeText(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    Scanner s(text);
    LocalDateTime t;

    // Date: three numbers with one separator kind; the four-digit one is the year.
    int w1 = 0, w2 = 0, w3 = 0;
    int a = s.Number(4, &w1);
    char sep = s.Peek();
    if (a < 0 || (sep != '-' && sep != '/' && sep != '.')) {
        return std::nullopt;
    }
    s.Eat(sep);
    s.Spaces();
    int b = s.Number(2, &w2);
    if (b < 0 || !s.Eat(sep)) {
        return std::nullopt;
    }
    s.Spaces();
    int c = s.Number(4, &w3);
    if (c < 0) {
        return std::nullopt;
    }
    // Width, not value, marks the year, so "26/12/30" is rejected for having no four-digit number.
    if (w1 == 4) {
        t.year = a, t.month = b, t.day = c;
        if (w3 > 2) {
            return std::nullopt;
        }
        s.Eat('.');  // "2026. 12. 30." ends the date with a dot
    } else if (w3 == 4 && w1 <= 2) {
        // Month first unless that cannot be a month (day-first cultures) or the
        // culture writes dots, which are always day first.
        bool dayFirst = sep == '.' || a > 12;
        // "05/04/2026" is May 4, "05.04.2026" is April 5, and "30/12/2026" can only be December
        // 30.
        t.year = c;
        t.month = dayFirst ? b : a;
        t.day = dayFirst ? a : b;
    } else {
        return std::nullopt;
    }

    // A date alone is not accepted: a T or at least one space must lead to a time.
    if (!s.Eat('T') && s.Spaces() == 0) {
        return std::nullopt;
    }
    int meridiem = Meridiem(s);
    if (meridiem != 0) {
        s.Spaces();
    }
    t.hour = s.Number(2);
    if (t.hour < 0 || !s.Eat(':')) {
        return std::nullopt;
    }
    int width = 0;
    t.minute = s.Number(2, &width);
    if (width != 2) {
        return std::nullopt;
    }
    t.second = 0;
    if (s.Eat(':')) {
        t.second = s.Number(2, &width);
        if (width != 2) {
            return std::nullopt;
        }
        if (s.Eat('.') || s.Eat(',')) {
            if (s.Number(9) < 0) {  // fractions are dropped, as the text form has none
                return std::nullopt;
            }
        }
    }
    // The marker may also follow the time, but spaces here must lead to one, so "10:00 +02:00"
    // fails.
    if (meridiem == 0 && s.Spaces() > 0) {
        meridiem = Meridiem(s);
        if (meridiem == 0) {
            return std::nullopt;
        }
    }
    if (meridiem != 0) {
        if (t.hour < 1 || t.hour > 12) {
            return std::nullopt;
        }
        // The remainder turns 12 into 0 first: 12 AM gives 0, 12 PM gives 12 and 3 PM gives 15.
        t.hour = t.hour % 12 + (meridiem == 2 ? 12 : 0);
    }

    // Empty means the text is already local time; zero means UTC and still needs converting.
    std::optional<int> offsetMinutes;
    if (meridiem == 0 && !s.End()) {
        if (s.Eat('Z')) {
            offsetMinutes = 0;
        } else if (s.Peek() == '+' || s.Peek() == '-') {
            int sign = s.Peek() == '-' ? -1 : 1;
            s.Eat(s.Peek());
            int hours = s.Number(2, &width);
            if (width != 2) {
                return std::nullopt;
            }
            // The colon is optional: "+05:30" and "+0530" both give 330 minutes.
            s.Eat(':');
            int minutes = s.Number(2, &width);
            if (width != 2 || hours > 23 || minutes > 59) {
                return std::nullopt;
            }
            offsetMinutes = sign * (hours * 60 + minutes);
        }
    }
    // Rejects leftover text and impossible dates such as February 29, 2025, before any day
    // arithmetic uses them.
    if (!s.End() || !Valid(t)) {
        return std::nullopt;
    }
    if (offsetMinutes) {
        // Subtracting the offset gives UTC: 10:00+02:00 is 08:00 UTC.
        long long utc = DaysFromCivil(t.year, t.month, t.day) * 86400LL + t.hour * 3600LL + t.minute * 60LL +
                        t.second - *offsetMinutes * 60LL;
        LocalDateTime local = LocalDateTimeFromTime(static_cast<std::time_t>(utc));
        // The shift to local time can carry a date at the edge of the range out of years 1 to
        // 9999.
        if (!Valid(local)) {
            return std::nullopt;
        }
        return local;
    }
    return t;
}

LocalDateTime LocalDateTimeFromTime(std::time_t time) {
    std::tm tm{};
    localtime_r(&time, &tm);
    // std::tm counts years from 1900 and months from 0.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

LocalDateTime LocalNow() { return LocalDateTimeFromTime(std::time(nullptr)); }

}  // namespace Nabtopia::Game
