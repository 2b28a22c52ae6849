#include "runtime/console_start_up.h"

#include "console/connections.h"
#include "console/input_record.h"
#include "console/raw_write.h"
#include "runtime/exit_steps.h"

namespace runtime {

namespace {

bool begun = false;

} // namespace

void consoleStartUp() {
    begun = false;
    console::openConsoleConnections();
    registerExitStep(consoleEndOfRun);
}

void consoleEndOfRun() {
    if (begun) {
        return;
    }
    begun = true;
    // The line stays marked open: nothing is written after this.
    if (console::outputConnection().lineOpen) {
        console::writeRaw(platform::Stream::Output, "\r\n", 2);
    }
    // A typed line that a READ cut short (6407) is not left to the parent,
    // whether it ended or not.
    console::discardRestOfInputLine();
}

} // namespace runtime
