// A calendar date as shown in the build text ("Ago-7-2019") and a day count between two dates.
#pragma once

#include <string>

namespace mw {

struct GameDate {
    int Day = 0;
    int Month = 0;  // 1-12
    int Year = 0;

    GameDate() = default;
    GameDate(int day, int month, int year) : Day(day), Month(month), Year(year) {}

    template <class V>
    void Fields(V& v) {
        v("Day", Day);
        v("Month", Month);
        v("Year", Year);
    }

    // "Jan" ... "Dec" (with the house spellings "Ago" and "Out"); "" outside 1-12.
    std::string MonthText() const;
    // "<month>-<day>-<year>", no leading zeros.
    std::string AsText() const;
    // "<month><day>".
    std::string AsTextNoYear() const;

    // Whole days from `from` to `to` (negative when `to` is earlier); -1 when either is missing,
    // has year 0, or is no real date (a month outside 1-12, a day outside its month).
    static int DaysBetween(const GameDate* to, const GameDate* from);
};

}  // namespace mw
