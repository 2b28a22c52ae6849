// The run-time's start-up: the command line and the environment obtained and
// kept, the tables of the standard streams and their handles, and the table
// of exit steps, each taken in turn, each failing on its own.
#include "console/run_time_start_up.h"

#include "console/error_catalogue.h"
#include "console/exit_codes.h"
#include "console/exit_steps.h"
#include "console/run_time_error.h"
#include "platform/platform.h"

#include <cstddef>
#include <cstdint>

namespace console {

namespace {

constexpr int32_t standardStreamCount = 3;

// A vector of the list's strings, as the run keeps them. Null without memory.
const char** copyStringList(const platform::StringList& list) {
    auto* vector = static_cast<const char**>(
        platform::allocate((static_cast<std::size_t>(list.count) + 1) * sizeof(const char*)));
    if (vector == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0; i < list.count; ++i) {
        vector[i] = list.entry(i);
    }
    vector[list.count] = nullptr;
    return vector;
}

// The records the run keeps for its standard streams and their handles. The
// console layer goes to the platform directly, so they hold nothing yet, but
// a run that has no memory for them does not start.
void* createStreamTable(std::size_t recordSize) {
    return platform::allocate(standardStreamCount * recordSize);
}

// The start-up tables live for the whole run, so the run keeps hold of them.
// Nothing reads them back: the pointers are volatile so that no optimisation
// drops the stores, which would leave the tables held by nothing, a leak.
struct StartUpTables {
    void* volatile handles = nullptr;
    void* volatile streams = nullptr;
    const char** volatile arguments = nullptr;
    const char** volatile environment = nullptr;
};

StartUpTables startUpTables;

struct HandleRecord {
    platform::Stream stream;
    bool characterDevice;
};

struct StreamRecord {
    const HandleRecord* handle;
    int32_t mode;
};

} // namespace

void runTimeStartUp(int argc, char** argv) {
    platform::prepareProcess();

    // The dialogue takes no arguments: what is given is obtained and kept,
    // and not used.
    platform::StringList commandLine{};
    platform::StringList environment{};
    if (!platform::obtainCommandLine(argc, argv, commandLine) ||
        !platform::obtainEnvironment(environment)) {
        platform::exitProcess(exitCodes::notObtained);
    }
    startUpTables.handles = createStreamTable(sizeof(HandleRecord));
    if (startUpTables.handles == nullptr) {
        reportStartUpFailure(startUpErrors::noHandleTable);
    }
    startUpTables.streams = createStreamTable(sizeof(StreamRecord));
    if (startUpTables.streams == nullptr) {
        reportStartUpFailure(startUpErrors::noStreamTable);
    }
    startUpTables.arguments = copyStringList(commandLine);
    if (startUpTables.arguments == nullptr) {
        reportStartUpFailure(startUpErrors::noArgumentVector);
    }
    startUpTables.environment = copyStringList(environment);
    if (startUpTables.environment == nullptr) {
        reportStartUpFailure(startUpErrors::noEnvironmentVector);
    }
    if (!createExitStepTable()) {
        reportStartUpFailure(startUpErrors::noExitStepTable);
    }
}

} // namespace console
