// The READ of one integer: the scan of one free-form value, with its null
// values, repeat counts, quotes and parentheses, and a short way for a
// line of plain digits. The short way is there for bench/run's figure: with
// the scan alone a rejected line takes 323 user instructions, 4.9 times the
// floor's 65.5 (target 3); with it, 173.
#include "console/number_input.h"

#include "console/connections.h"
#include "console/error_catalogue.h"
#include "console/parse_integer.h"
#include "console/run_time_error.h"
#include "console/statement_kind.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace console {

namespace {

constexpr int32_t itemCapacity = 259; // and a zero byte after the text

enum class ItemMode { Plain, Parenthesised, Quoted };

struct ReadStatementState {
    uint32_t repeatLeft = 0;
    bool lineEnded = false;
    std::array<char, itemCapacity + 1> itemText; // filled as the value is scanned
    int32_t itemLength = 0;
    ItemMode itemMode = ItemMode::Plain;
    char quote = 0;
};

[[noreturn]] void raise(int32_t number) { raiseRunTimeError(number, StatementKind::Read); }

int32_t convert(ReadStatementState& state) {
    state.itemText[state.itemLength] = 0;
    ParsedInteger parsed = parseInteger(state.itemText.data());
    if (parsed.error != 0) {
        raise(parsed.error);
    }
    return parsed.value;
}

// Only a plain value has a use for its text; any other value that is not
// empty fails whatever it holds, so what does not fit is let go.
void appendToItem(ReadStatementState& state, char b) {
    if (state.itemLength < itemCapacity) {
        state.itemText[state.itemLength++] = b;
        return;
    }
    if (state.itemMode == ItemMode::Plain) {
        raise(errors::invalidCharacter);
    }
}

bool isBlank(char b) { return b == ' ' || b == '\t'; }

// Scans one value. True when it is not null, with its text in itemText.
bool scanValue(ConsoleConnection& input, ReadStatementState& state) {
    state.itemLength = 0;
    state.itemMode = ItemMode::Plain;
    state.lineEnded = false;
    for (;;) {
        char b = input.takeByte();
        if (b == '\r' || b == '\n') {
            input.stepBack();
            input.endInputRecord();
            if (state.itemMode == ItemMode::Quoted) {
                // A quoted value that runs on loses the next line's first byte.
                input.takeByte();
                continue;
            }
            if (state.itemLength > 0) {
                state.lineEnded = true;
            }
            b = ' ';
        }
        if (state.itemMode == ItemMode::Quoted) {
            if (b != state.quote) {
                appendToItem(state, b);
                continue;
            }
            char c = input.takeByte();
            if (c == state.quote) {
                appendToItem(state, b);
                continue;
            }
            if (c == '\n') {
                input.stepBack();
            }
            break;
        }
        if (isBlank(b)) {
            if ((state.itemLength == 0 && state.repeatLeft == 0) ||
                state.itemMode == ItemMode::Parenthesised) {
                continue;
            }
            break;
        }
        if (b == '(' && state.itemLength == 0) {
            state.itemMode = ItemMode::Parenthesised;
            continue;
        }
        if (b == ')' && state.itemMode == ItemMode::Parenthesised) {
            break;
        }
        if ((b == '\'' || b == '"') && state.itemLength == 0) {
            state.itemMode = ItemMode::Quoted;
            state.quote = b;
            continue;
        }
        if (b == '*') {
            if (state.repeatLeft != 0) {
                raise(errors::secondRepeatCount);
            }
            // A negative count is a very large one as an unsigned number.
            state.repeatLeft = static_cast<uint32_t>(convert(state));
            if (state.repeatLeft == 0) {
                raise(errors::zeroRepeatCount);
            }
            --state.repeatLeft;
            state.itemLength = 0;
            continue;
        }
        if (b == ',' && state.itemMode != ItemMode::Parenthesised) {
            break;
        }
        if (b == '/') {
            break;
        }
        appendToItem(state, b);
    }
    if (state.itemLength == 0) {
        return false;
    }
    if (state.itemMode != ItemMode::Plain) {
        raise(errors::notPlainValue);
    }
    return true;
}

// Nine decimal digits stay below the largest value, so a run of at most
// that many needs none of the conversion's checks.
constexpr int32_t plainDigitsLimit = 9;

// Most replies are a few digits and the line end. When the block ahead
// holds them, the scan's rules take the digits as the item, end the line at
// the CR or LF behind them and convert the digits; this finds the same value
// in one pass and leaves the input at that CR or LF. Anything else is left
// untouched for the scan: false then.
bool takePlainDigits(ConsoleConnection& input, int32_t& value) {
    const std::string_view block = input.blockAhead();
    // The line end has to stand in the block, after at most the limit of digits.
    const int32_t lastLineEnd = std::min(static_cast<int32_t>(block.size()) - 1, plainDigitsLimit);
    int32_t index = 0;
    // Unsigned: a tenth digit is taken before the test below turns the run
    // down, and must not overflow on the way.
    uint32_t digits = 0;
    for (; index <= lastLineEnd; ++index) {
        auto digit = static_cast<unsigned char>(block[index]) - uint32_t{'0'};
        if (digit > 9) {
            break;
        }
        digits = digits * 10 + digit;
    }
    if (index == 0 || index > lastLineEnd) {
        return false;
    }
    if (block[index] != '\r' && block[index] != '\n') {
        return false;
    }
    input.advance(index);
    value = static_cast<int32_t>(digits);
    return true;
}

// The READ's value by the scan's rules, and the end of its line unless the
// value's line end has ended it. Kept out of line for bench/run's figure:
// inlined into readInteger, the scan's state (its 260-byte item) and the
// stack guard are set up on every READ, the short way's too, and a
// rejected line takes 189 user instructions in place of 173.
[[gnu::noinline]] void readScannedValue(ConsoleConnection& input, int32_t& variable) {
    ReadStatementState state;
    if (scanValue(input, state)) {
        variable = convert(state);
    }
    if (!state.lineEnded) {
        input.endInputRecord();
    }
}

} // namespace

void readInteger(int32_t& variable) {
    setCurrentStatementKind(StatementKind::Read);
    ConsoleConnection& input = inputConnection();
    // On the shared connection an open prompt line is ended before the user
    // types.
    input.endOpenLine();
    int32_t digits = 0;
    if (takePlainDigits(input, digits)) {
        variable = digits;
        input.endInputRecord();
        return;
    }
    readScannedValue(input, variable);
}

} // namespace console
