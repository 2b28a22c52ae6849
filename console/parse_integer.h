// Conversion of a free-form integer's text to a 32-bit value.
#pragma once

#include <cstdint>

namespace console {

struct ParsedInteger {
    int32_t value;
    int32_t error; // 0, or the run-time error number of the failure
};

// Converts text up to its first zero byte: an optional sign, then decimal
// digits, or a base from 2 to 36 (0 meaning 16) and a number sign followed
// by digits in that base. In the decimal part a Ctrl-Z ends the number.
ParsedInteger parseInteger(const char* text);

} // namespace console
