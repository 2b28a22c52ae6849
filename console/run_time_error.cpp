// Raising a run-time error, and its report written piece by piece on
// standard error; the short report of a start-up that fails for lack of
// memory is written the same way.
#include "console/run_time_error.h"

#include "console/error_catalogue.h"
#include "console/exit_codes.h"
#include "console/exit_steps.h"
#include "console/raw_write.h"
#include "console/statement_kind.h"
#include "platform/platform.h"

#include <array>
#include <cassert>
#include <cstring>
#include <string_view>

namespace console {

namespace {

// Each piece goes out at once; a failed write of a report is let go.
void writePiece(std::string_view piece) {
    writeRaw(platform::Stream::Error, piece.data(), static_cast<int32_t>(piece.size()));
}

// A report's text, put together before it is written.
class PieceText {
  public:
    void append(std::string_view bytes) {
        assert(length_ + bytes.size() <= text_.size() && "a report's piece fits");
        std::memcpy(text_.data() + length_, bytes.data(), bytes.size());
        length_ += bytes.size();
    }

    // The letter, then the number in decimal with no sign and no leading
    // zeros or blanks: F6501, R6027.
    void appendNumber(char letter, int32_t number) {
        append({&letter, 1});
        char digits[10];
        std::size_t count = 0;
        auto value = static_cast<uint32_t>(number);
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count > 0) {
            append({&digits[--count], 1});
        }
    }

    [[nodiscard]] std::string_view text() const { return {text_.data(), length_}; }

  private:
    std::array<char, 64> text_{};
    std::size_t length_ = 0;
};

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

    PieceText number;
    number.appendNumber('F', error.number);
    writePiece(number.text());

    if (error.statement == StatementKind::None) {
        writePiece("\r\n- ");
    } else {
        writePiece(error.statement == StatementKind::Read ? ": READ(" : ": WRITE(");
        writePiece(error.unitName);
        writePiece(error.message.empty() ? ")\r\n" : ")\r\n- ");
    }
    writePiece(error.message);
    writePiece("\r\n");
    normalExit(exitCodes::afterReport);
}

void reportStartUpFailure(int32_t number) {
    writePiece("\r\n");
    writePiece("runtime error ");
    // The number and the message go out in one piece.
    PieceText failure;
    failure.appendNumber('R', number);
    failure.append("\r\n- ");
    failure.append(startUpMessage(number));
    failure.append("\r\n");
    writePiece(failure.text());
    platform::exitProcess(exitCodes::noMemoryAtStartUp);
}

} // namespace console
