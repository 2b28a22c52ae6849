// The run-time error numbers and the start-up failures, and the message of
// each.
#pragma once

#include <cstdint>
#include <string_view>

namespace console {

// Each number the program raises, named for the failure it reports; the
// report shows it after the letter F.
namespace errors {

inline constexpr int32_t overflow = 6100;          // a value or repeat count beyond 32 bits
inline constexpr int32_t invalidCharacter = 6101;  // a byte not allowed where it stands
inline constexpr int32_t secondNumberSign = 6302;  // two number signs in one item
inline constexpr int32_t invalidBase = 6303;       // a base neither 0 nor 2 to 36
inline constexpr int32_t lineTooLong = 6407;       // a console line that does not fit a block
inline constexpr int32_t accessDenied = 6421;      // standard output refuses the write
inline constexpr int32_t noSpace = 6422;           // standard output has no room left
inline constexpr int32_t readFailed = 6500;        // a read of standard input failed
inline constexpr int32_t endOfInput = 6501;        // the input ended inside a statement
inline constexpr int32_t zeroRepeatCount = 6502;   // a repeat count of 0, or none before '*'
inline constexpr int32_t secondRepeatCount = 6503; // a repeat count while one is owed
inline constexpr int32_t notPlainValue = 6504;     // a quoted or parenthesised value
inline constexpr int32_t noMemory = 6700;          // no memory left for a statement's copy

} // namespace errors

// The fixed text for the number; empty for a number the program never raises.
std::string_view errorMessage(int32_t number);

// Each table that a run cannot start without, named for it; the short
// start-up report shows its number after the letter R.
namespace startUpErrors {

inline constexpr int32_t noArgumentVector = 6008;
inline constexpr int32_t noEnvironmentVector = 6009;
inline constexpr int32_t noExitStepTable = 6024; // the table of exit steps
inline constexpr int32_t noStreamTable = 6026;   // the records of the standard streams
inline constexpr int32_t noHandleTable = 6027;   // the records of their handles

} // namespace startUpErrors

// The fixed text of a start-up failure; empty for a number that is none.
std::string_view startUpMessage(int32_t number);

} // namespace console
