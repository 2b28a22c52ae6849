// The run-time's start-up: what the process was started with, and the tables
// that the run keeps.
#pragma once

namespace console {

// Prepares the process, obtains its command line and environment, which the
// dialogue does not use, and makes the start-up tables and the table of exit
// steps. A run that cannot have them does not start, and no exit step runs:
// without the command line or the environment it ends with exit code -1
// and writes nothing; without memory for a table it ends with the short
// start-up report on standard error and exit code 255.
void runTimeStartUp(int argc, char** argv);

} // namespace console
