// The console connections named "CON" and the console layer's shared state.
//
// At an interactive console (standard input and standard output both
// character devices) one connection serves both directions and its buffer
// alternates between input blocks and output records. Otherwise input and
// output each have their own connection.
#pragma once

#include "console/console_connection.h"
#include "console/statement_kind.h"

#include <string_view>

namespace console {

constexpr std::string_view unitName = "CON";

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
