// The conversion of an integer's text: decimal digits, or digits in a base
// from 2 to 36, checked against the 32-bit range.
#include "console/parse_integer.h"

#include "console/error_catalogue.h"

#include <cstring>

namespace console {

namespace {

constexpr uint64_t largestDecimal = 2147483647;
constexpr uint64_t largestPattern = 4294967295;

constexpr char endOfFileMark = '\x1a';

// The value of a digit in any base up to 36, or 36 for no digit.
uint32_t digitValue(unsigned char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 10;
    }
    return 36;
}

ParsedInteger finish(uint64_t value, bool negative) {
    auto pattern = static_cast<uint32_t>(value);
    if (negative) {
        pattern = 0U - pattern;
    }
    return {static_cast<int32_t>(pattern), 0};
}

ParsedInteger failure(int32_t error) { return {0, error}; }

// Digits after the number sign; the result is taken as a 32-bit pattern.
ParsedInteger parseInBase(const unsigned char* p, uint32_t base, bool negative) {
    const uint64_t largest = base == 10 ? largestDecimal : largestPattern;
    uint64_t value = 0;
    for (;; ++p) {
        if (*p == 0) {
            return finish(value, negative);
        }
        if (*p == '#') {
            return failure(errors::secondNumberSign);
        }
        uint32_t digit = digitValue(*p);
        if (digit >= base) {
            return failure(errors::invalidCharacter);
        }
        value = value * base + digit;
        if (value > largest) {
            return failure(errors::overflow);
        }
    }
}

} // namespace

ParsedInteger parseInteger(const char* text) {
    // The one negative value whose magnitude does not fit the decimal limit.
    // Its sign is looked at first: most texts are then done with at once.
    if (text[0] == '-' && std::strcmp(text, "-2147483648") == 0) {
        return {-2147483647 - 1, 0};
    }
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    uint64_t value = 0;
    for (;; ++p) {
        if (*p == 0 || *p == endOfFileMark) {
            return finish(value, negative);
        }
        if (*p >= '0' && *p <= '9') {
            if (value > largestDecimal / 10) {
                return failure(errors::overflow);
            }
            value = value * 10 + (*p - '0');
            if (value > largestDecimal) {
                return failure(errors::overflow);
            }
            continue;
        }
        if (*p == '#') {
            uint64_t base = value == 0 ? 16 : value;
            if (base < 2 || base > 36) {
                return failure(errors::invalidBase);
            }
            return parseInBase(p + 1, static_cast<uint32_t>(base), negative);
        }
        return failure(errors::invalidCharacter);
    }
}

} // namespace console
