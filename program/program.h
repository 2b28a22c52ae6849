// The life of the process around the dialogue: start-up, the dialogue, and
// the normal exit.
#pragma once

namespace program {

// Runs the whole program with what the language's entry point received, and
// ends the process; it never returns.
[[noreturn]] void runProgram(int argc, char** argv);

} // namespace program
