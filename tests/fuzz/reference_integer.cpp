// The reference conversion, written for reading rather than for speed: the
// text is walked with an index, every limit is compared in 64 bits, and the
// digits are found in a string of all 36 of them.
#include "tests/fuzz/reference_integer.h"

namespace fuzz {

namespace {

constexpr int32_t overflow = 6100;
constexpr int32_t badCharacter = 6101;
constexpr int32_t secondNumberSign = 6302;
constexpr int32_t badBase = 6303;

constexpr int64_t decimalLimit = 2147483647;
constexpr int64_t patternLimit = 4294967295;

constexpr std::string_view lowerDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view upperDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The worth of a digit in base 36, or -1 for a byte that is none.
int64_t digitWorth(char c) {
    std::size_t at = lowerDigits.find(c);
    if (at == std::string_view::npos) {
        at = upperDigits.find(c);
    }
    return at == std::string_view::npos ? -1 : static_cast<int64_t>(at);
}

// The magnitude as a 32-bit pattern, negated in two's complement after a
// minus sign.
ReferenceInteger result(int64_t magnitude, bool negative) {
    auto pattern = static_cast<uint32_t>(magnitude);
    if (negative) {
        pattern = ~pattern + 1;
    }
    return {static_cast<int32_t>(pattern), 0};
}

ReferenceInteger error(int32_t number) { return {0, number}; }

} // namespace

ReferenceInteger referenceInteger(std::string_view text) {
    if (text == "-2147483648") {
        return {INT32_MIN, 0};
    }
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    // Decimal digits, up to the end, a Ctrl-Z, or the number sign of a base.
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\x1a') {
            return result(value, negative);
        }
        if (c == '#') {
            break;
        }
        if (c < '0' || c > '9') {
            return error(badCharacter);
        }
        value = value * 10 + (c - '0');
        if (value > decimalLimit) {
            return error(overflow);
        }
    }
    if (i == text.size()) {
        return result(value, negative);
    }

    // A base, then its digits.
    int64_t base = value == 0 ? 16 : value;
    if (base < 2 || base > 36) {
        return error(badBase);
    }
    int64_t limit = base == 10 ? decimalLimit : patternLimit;
    value = 0;
    for (++i; i < text.size(); ++i) {
        char c = text[i];
        if (c == '#') {
            return error(secondNumberSign);
        }
        int64_t digit = digitWorth(c);
        if (digit < 0 || digit >= base) {
            return error(badCharacter);
        }
        value = value * base + digit;
        if (value > limit) {
            return error(overflow);
        }
    }
    return result(value, negative);
}

} // namespace fuzz
