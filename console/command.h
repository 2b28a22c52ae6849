// A command run through the system's command interpreter.
#pragma once

#include <cstdint>

namespace console {

// Runs the text through the command interpreter and waits for it; what the
// command does and its exit status are not looked at. A text that holds a
// zero byte runs nothing.
void runCommand(const char* text, int32_t length);

} // namespace console
