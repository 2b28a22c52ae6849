// The fatal error of a console statement and its report on standard error,
// and the short report of a start-up that fails.
#pragma once

#include "console/statement_kind.h"

#include <cstdint>
#include <string_view>

namespace console {

struct RunTimeError {
    int32_t number; // four digits, after the letter F in the report
    StatementKind statement;
    std::string_view unitName; // "CON" for Read and Write, empty for None
    std::string_view message;  // the catalogue's text for the number
};

// Builds the error for the number and reports it; the run ends with exit
// code 1 and this never returns to the failing statement.
[[noreturn]] void raiseRunTimeError(int32_t number, StatementKind statement);

// Writes the report to standard error, piece by piece, then ends the run
// with exit code 1 through the normal exit path.
[[noreturn]] void reportRunTimeError(const RunTimeError& error);

// Writes the short report of a start-up failure for lack of memory to
// standard error ("runtime error ", without the hyphen of a run-time error,
// then R and the number and the message), then ends the process with exit
// code 255. No exit step runs: the run has not begun.
[[noreturn]] void reportStartUpFailure(int32_t number);

} // namespace console
