// The program's sequence: the run-time's start-up, the console's, the
// dialogue once, and the normal exit.
#include "program/program.h"

#include "console/console_start_up.h"
#include "console/exit_codes.h"
#include "console/exit_steps.h"
#include "console/run_time_start_up.h"
#include "dialogue/tarih_sorgu.h"

namespace program {

void runProgram(int argc, char** argv) {
    console::runTimeStartUp(argc, argv);
    console::consoleStartUp();
    dialogue::zodiacDialogue();
    console::normalExit(console::exitCodes::normal);
}

} // namespace program
