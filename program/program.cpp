// The process's life: what it was started with, the start-up tables, the
// dialogue, and the normal exit.
#include "program/program.h"

#include "console/console_start_up.h"
#include "console/exit_steps.h"
#include "console/raw_write.h"
#include "dialogue/tarih_sorgu.h"
#include "platform/platform.h"

#include <string_view>

namespace program {

namespace {

constexpr int exitCodeNotObtained = -1;
constexpr int exitCodeNoMemory = 255;
constexpr int exitCodeNormal = 0;

constexpr int32_t standardStreamCount = 3;

// What lack of memory at start-up says; the exit steps do not run then.
[[noreturn]] void failStartUp(std::string_view text) {
    for (std::string_view piece :
         {std::string_view("\r\n"), std::string_view("runtime error "), text}) {
        console::writeRaw(platform::Stream::Error, piece.data(),
                          static_cast<int32_t>(piece.size()));
    }
    platform::exitProcess(exitCodeNoMemory);
}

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

void runProgram(int argc, char** argv) {
    platform::prepareProcess();

    // The dialogue takes no arguments: what is given is obtained and kept,
    // and not used.
    platform::StringList commandLine{};
    platform::StringList environment{};
    if (!platform::obtainCommandLine(argc, argv, commandLine) ||
        !platform::obtainEnvironment(environment)) {
        platform::exitProcess(exitCodeNotObtained);
    }
    startUpTables.handles = createStreamTable(sizeof(HandleRecord));
    if (startUpTables.handles == nullptr) {
        failStartUp("R6027\r\n- not enough space for lowio initialization\r\n");
    }
    startUpTables.streams = createStreamTable(sizeof(StreamRecord));
    if (startUpTables.streams == nullptr) {
        failStartUp("R6026\r\n- not enough space for stdio initialization\r\n");
    }
    startUpTables.arguments = copyStringList(commandLine);
    if (startUpTables.arguments == nullptr) {
        failStartUp("R6008\r\n- not enough space for arguments\r\n");
    }
    startUpTables.environment = copyStringList(environment);
    if (startUpTables.environment == nullptr) {
        failStartUp("R6009\r\n- not enough space for environment\r\n");
    }
    if (!console::createExitStepTable()) {
        failStartUp("R6024\r\n- not enough space for _onexit/atexit table\r\n");
    }

    console::consoleStartUp();
    dialogue::zodiacDialogue();
    console::normalExit(exitCodeNormal);
}

} // namespace program
