// The rules that every run of the program over the fake platform keeps,
// whatever its input and whatever fails under it. A broken rule aborts.
#pragma once

#include "tests/fuzz/dialogue_case.h"

namespace fuzz {

// Checks the run that just ended with the exit code, through what the fake
// platform recorded: how it ended, the report on standard error, the lines
// on standard output, the read requests and the allocations left.
void checkDialogueRun(const DialogueCase& c, int exitCode);

} // namespace fuzz
