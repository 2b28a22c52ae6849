// The console connections named "CON" and the console layer's shared state.
//
// At an interactive console (standard input and standard output both
// character devices) one connection serves both directions and its buffer
// alternates between input blocks and output records. Otherwise input and
// output each have their own connection.
#pragma once

#include "console/statement_kind.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace console {

constexpr int32_t bufferSize = 132;
constexpr std::string_view unitName = "CON";

struct ConsoleConnection {
    std::array<char, bufferSize> buffer{};
    int32_t position = 0;  // next byte to take or to place
    int32_t last = -1;     // last usable byte, -1 when empty
    bool lineOpen = false; // a record is on standard output, its line not yet ended
};

// Makes the interactive test and creates fresh connections. Writes nothing.
void openConsoleConnections();

ConsoleConnection& inputConnection();
ConsoleConnection& outputConnection();

// Whether standard input is a character device, as found at start-up.
bool inputIsCharacterDevice();

// The kind of the last console statement: Write from each output statement,
// Read from each READ. Errors inside a statement are raised with it.
StatementKind currentStatementKind();
void setCurrentStatementKind(StatementKind kind);

} // namespace console
