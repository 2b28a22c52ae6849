// The console layer's start-up, and the end-of-run step that ends its last
// line.
#include "console/console_start_up.h"

#include "console/connections.h"
#include "console/exit_steps.h"
#include "platform/platform.h"

namespace console {

namespace {

bool begun = false;

} // namespace

void consoleStartUp() {
    begun = false;
    openConsoleConnections();
    registerExitStep(consoleEndOfRun);
}

void consoleEndOfRun() {
    if (begun) {
        return;
    }
    begun = true;
    outputConnection().endOpenLine();
    // A typed line that a READ cut short (6407) is not left to the parent,
    // whether it ended or not.
    platform::discardRestOfInputLine();
}

} // namespace console
