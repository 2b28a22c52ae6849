// The table of exit steps and the normal exit path.
#pragma once

#include <cstdint>

namespace console {

using ExitStep = void (*)();

// Makes the table with room for the program's steps. False when there is no
// memory for it.
bool createExitStepTable();

// Adds a step to run on the normal exit path, the last one added first.
void registerExitStep(ExitStep step);

// The normal exit path: runs the exit steps, then ends the process.
[[noreturn]] void normalExit(int code);

} // namespace console
