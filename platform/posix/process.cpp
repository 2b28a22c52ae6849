// The process on POSIX systems: its settings at start-up, and its end. Its
// command line and environment are the C run-time's (process_lists.cpp in
// platform/common/).
#include "platform/platform.h"

#include <csignal>
#include <cstdlib>

namespace platform {

void prepareProcess() {
    // A reader that has gone then shows as EPIPE on the write, and the
    // dialogue goes on; a write beyond the file-size limit fails with EFBIG,
    // which is reported for lack of space, instead of ending the process.
    // These set the dispositions; no handler is installed.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

void exitProcess(int code) { std::exit(code); }

} // namespace platform
