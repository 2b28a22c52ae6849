// The READ of one integer: the scan of one free-form value, with its null
// values, repeat counts, quotes and parentheses, and a short way for a
// line of plain digits. The short way is there for bench/run's figure: with
// the scan alone a rejected line takes 282 user instructions, 4.3 times the
// floor's 65.5 (target 3); with it, 183.
#include "console/number_input.h"

#include "console/connections.h"
#include "console/error_catalogue.h"
#include "console/input_record.h"
#include "console/parse_integer.h"
#include "console/raw_write.h"
#include "console/run_time_error.h"

#include <algorithm>
#include <array>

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

// The first byte of the next line is lost when a quoted value runs on.
void dropFirstByteOfNextLine() {
    ConsoleConnection& connection = inputConnection();
    if (connection.last >= connection.position) {
        ++connection.position;
        return;
    }
    fillInputRecord();
}

bool isBlank(char b) { return b == ' ' || b == '\t'; }

// The bytes that a rule of the scan other than the last is about: line
// ends, blanks, parentheses, quotes, the asterisk, comma and slash.
constexpr std::array<bool, 256> ruledBytes = [] {
    std::array<bool, 256> table{};
    for (unsigned char b : {'\r', '\n', ' ', '\t', '(', ')', '\'', '"', '*', ',', '/'}) {
        table[b] = true;
    }
    return table;
}();

bool isRuled(char b) { return ruledBytes[static_cast<unsigned char>(b)]; }

// Scans one value. True when it is not null, with its text in itemText.
bool scanValue(ReadStatementState& state) {
    state.itemLength = 0;
    state.itemMode = ItemMode::Plain;
    state.lineEnded = false;
    for (;;) {
        char b = takeInputByte();
        // Digits and the like go straight to the text, as the last rule has
        // it, unless a quote is open.
        if (!isRuled(b) && state.itemMode != ItemMode::Quoted) {
            appendToItem(state, b);
            continue;
        }
        if (b == '\r' || b == '\n') {
            stepBackInput();
            endInputRecord();
            if (state.itemMode == ItemMode::Quoted) {
                dropFirstByteOfNextLine();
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
            char c = takeInputByte();
            if (c == state.quote) {
                appendToItem(state, b);
                continue;
            }
            if (c == '\n') {
                stepBackInput();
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

// Most replies are a few digits and the line end. When the block at hand
// holds them, the scan's rules take the digits as the item, end the line at
// the CR or LF behind them and convert the digits; this finds the same value
// in one pass and leaves the input at that CR or LF. Anything else is left
// untouched for the scan: false then.
bool takePlainDigits(ConsoleConnection& connection, int32_t& value) {
    const int32_t first = connection.position;
    // The line end has to stand in the block, after at most the limit of digits.
    const int32_t lastLineEnd = std::min(connection.last, first + plainDigitsLimit);
    int32_t index = first;
    // Unsigned: a tenth digit is taken before the test below turns the run
    // down, and must not overflow on the way.
    uint32_t digits = 0;
    for (; index <= lastLineEnd; ++index) {
        auto digit = static_cast<unsigned char>(connection.buffer[index]) - uint32_t{'0'};
        if (digit > 9) {
            break;
        }
        digits = digits * 10 + digit;
    }
    if (index == first || index > lastLineEnd) {
        return false;
    }
    char end = connection.buffer[index];
    if (end != '\r' && end != '\n') {
        return false;
    }
    connection.position = index;
    value = static_cast<int32_t>(digits);
    return true;
}

} // namespace

void readInteger(int32_t& variable) {
    setCurrentStatementKind(StatementKind::Read);
    ConsoleConnection& connection = inputConnection();
    // On the shared connection an open prompt line is ended before the user
    // types, and the buffer, which held the prompt's record, is let go.
    if (connection.lineOpen) {
        writeRaw(platform::Stream::Output, "\r\n", 2);
        connection.last = -1;
    }
    // The statement's first block is read here rather than by the scan's
    // first byte, so that the fast path below sees it too.
    if (connection.position > connection.last) {
        fillInputRecord();
        stepBackInput();
    }
    int32_t digits = 0;
    if (takePlainDigits(connection, digits)) {
        variable = digits;
        endInputRecord();
        return;
    }
    ReadStatementState state;
    if (scanValue(state)) {
        variable = convert(state);
    }
    if (!state.lineEnded) {
        endInputRecord();
    }
}

} // namespace console
