// Month texts and day arithmetic of GameDate.
#include "app/GameDate.h"

#include <array>
#include <cstdint>

namespace mw {

namespace {

// Turns a GameDate into short texts and counts the days between two dates. The texts accept
// whatever the fields hold, while DaysBetween first passes both dates through IsRealDate, because
// DaysFromCivil is plain arithmetic and would give a number even for 30 February.
bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool IsRealDate(const GameDate& date) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month range must be tested before the table is read, since Month - 1 is its index.
    if (date.Year == 0 || date.Month < 1 || date.Month > 12 || date.Day < 1) return false;
    const int days = kDays[static_cast<std::size_t>(date.Month - 1)] + (date.Month == 2 && IsLeap(date.Year));
    return date.Day <= days;
}

// Days since 1970-01-01 of a proleptic Gregorian date (the well-known era-based formula).
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // January and February count as the end of the year before, which puts the leap day last: 29
    // February 2024 becomes day 365, counted from 0, of the year 2023.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days. 1 January 1970 gives era 4 and dayOfEra 135080, so
    // 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

}  // namespace

std::string GameDate::MonthText() const {
    static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Ago", "Sep", "Out", "Nov", "Dec"};
    if (Month < 1 || Month > 12) return "";
    return kMonths[static_cast<std::size_t>(Month - 1)];
}

std::string GameDate::AsText() const {
    return MonthText() + "-" + std::to_string(Day) + "-" + std::to_string(Year);
}

std::string GameDate::AsTextNoYear() const {
    return MonthText() + std::to_string(Day);
}

int GameDate::DaysBetween(const GameDate* to, const GameDate* from) {
    if (!to || !from || !IsRealDate(*to) || !IsRealDate(*from)) return -1;
    return static_cast<int>(DaysFromCivil(to->Year, to->Month, to->Day) -
                            DaysFromCivil(from->Year, from->Month, from->Day));
}

}  // namespace mw
