// Preparing the console layer before the dialogue, and ending its last line
// after it.
#pragma once

namespace console {

// Opens the console connections and registers consoleEndOfRun. Writes nothing.
void consoleStartUp();

// The end-of-run step. Runs at most once; writes CR LF to standard output
// when the console output line is still open, then drops the rest of a
// console line that the run left cut.
void consoleEndOfRun();

} // namespace console
