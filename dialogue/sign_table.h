// Which days each month accepts, and the two signs of each month.
#pragma once

#include <cstdint>
#include <string_view>

namespace dialogue {

struct MonthSigns {
    std::string_view firstSign;
    std::string_view secondSign;
    int32_t firstSignLastDay; // the first sign covers the days 1 to this one
    int32_t lastDay;          // the month's last accepted day; no year, so February has 29
};

// The sign table's row of a month from 1 to 12.
const MonthSigns& signsOfMonth(int32_t month);

bool isValidMonth(int32_t month);
bool isValidDay(int32_t month, int32_t day);

} // namespace dialogue
