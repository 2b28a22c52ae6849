#include "dialogue/sign_table.h"

#include <cassert>

namespace dialogue {

namespace {

constexpr MonthSigns months[12] = {
    {"Oglak", 20, "Kova", 31},    {"Kova", 19, "Balik", 29},     {"Balik", 20, "Koc", 31},
    {"Koc", 20, "Boga", 30},      {"Boga", 21, "Ikizler", 31},   {"Ikizler", 21, "Yengec", 30},
    {"Yengec", 23, "Aslan", 31},  {"Aslan", 23, "Basak", 31},    {"Basak", 23, "Terazi", 30},
    {"Terazi", 22, "Akrep", 31},  {"Akrep", 22, "Yay", 30},      {"Yay", 22, "Oglak", 31},
};

} // namespace

bool isValidMonth(int32_t month) { return month >= 1 && month <= 12; }

const MonthSigns& signTable(int32_t month) {
    assert(isValidMonth(month) && "a month from 1 to 12");
    return months[month - 1];
}

bool isValidDay(int32_t month, int32_t day) { return day >= 1 && day <= signTable(month).lastDay; }

} // namespace dialogue
