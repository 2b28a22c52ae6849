// Raising a run-time error, and its report written piece by piece on
// standard error.
#include "console/run_time_error.h"

#include "console/connections.h"
#include "console/error_catalogue.h"
#include "console/exit_steps.h"
#include "console/raw_write.h"

#include <string_view>

namespace console {

namespace {

constexpr int exitCodeAfterReport = 1;

// Each piece goes out at once; a failed write of the report is let go.
void writePiece(std::string_view piece) {
    writeRaw(platform::Stream::Error, piece.data(), static_cast<int32_t>(piece.size()));
}

} // namespace

void raiseRunTimeError(int32_t number, StatementKind statement) {
    RunTimeError error{number, statement, {}, errorMessage(number)};
    if (statement != StatementKind::None) {
        error.unitName = unitName;
    }
    reportRunTimeError(error);
}

void reportRunTimeError(const RunTimeError& error) {
    writePiece("\r\n");
    writePiece("run-time error ");

    char numberText[12] = {'F'};
    int length = 1;
    char digits[10];
    int count = 0;
    auto value = static_cast<uint32_t>(error.number);
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) {
        numberText[length++] = digits[--count];
    }
    writePiece({numberText, static_cast<std::size_t>(length)});

    if (error.statement == StatementKind::None) {
        writePiece("\r\n- ");
    } else {
        writePiece(error.statement == StatementKind::Read ? ": READ(" : ": WRITE(");
        writePiece(error.unitName);
        writePiece(error.message.empty() ? ")\r\n" : ")\r\n- ");
    }
    writePiece(error.message);
    writePiece("\r\n");
    normalExit(exitCodeAfterReport);
}

} // namespace console
