// The console connections named "CON": which there are, and which one input
// and output each use.
//
// At an interactive console (standard input and standard output both
// character devices) one connection serves both directions and its buffer
// alternates between input blocks and output records. Otherwise input and
// output each have their own connection.
#pragma once

#include "console/console_connection.h"

namespace console {

// Makes the interactive test and creates fresh connections, with no
// statement made on them yet (currentStatementKind is None). Writes nothing.
void openConsoleConnections();

ConsoleConnection& inputConnection();
ConsoleConnection& outputConnection();

// Whether standard input is a character device, as found at start-up.
bool inputIsCharacterDevice();

} // namespace console
