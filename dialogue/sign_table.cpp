// The twelve months: the last day each accepts and its two signs.
#include "dialogue/sign_table.h"

#include <cassert>

namespace dialogue {

namespace {

// One row a month, January first.
constexpr MonthSigns signTable[12] = {
    {"Oglak", "Kova", 20, 31},   {"Kova", "Balik", 19, 29},   {"Balik", "Koc", 20, 31},
    {"Koc", "Boga", 20, 30},     {"Boga", "Ikizler", 21, 31}, {"Ikizler", "Yengec", 21, 30},
    {"Yengec", "Aslan", 23, 31}, {"Aslan", "Basak", 23, 31},  {"Basak", "Terazi", 23, 30},
    {"Terazi", "Akrep", 22, 31}, {"Akrep", "Yay", 22, 30},    {"Yay", "Oglak", 22, 31},
};

} // namespace

bool isValidMonth(int32_t month) { return month >= 1 && month <= 12; }

const MonthSigns& signsOfMonth(int32_t month) {
    assert(isValidMonth(month) && "a month from 1 to 12");
    return signTable[month - 1];
}

bool isValidDay(int32_t month, int32_t day) {
    return day >= 1 && day <= signsOfMonth(month).lastDay;
}

} // namespace dialogue
