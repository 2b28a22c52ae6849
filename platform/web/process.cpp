// The process in WebAssembly: its end, which the host carries out. Its
// command line and environment are those the run-time built
// (process_lists.cpp in platform/common/).
#include "platform/platform.h"
#include "platform/web/host.h"

namespace platform {

// A host has no signal to set: a reader that has gone shows as a failed
// write in any case.
void prepareProcess() {}

void exitProcess(int code) { tarih_host_exit(code); }

} // namespace platform
