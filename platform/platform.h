// The one interface between the program and the operating system.
//
// Everything the console run-time asks of the system goes through these
// calls; nothing else in the program includes a system header. Each backend
// (platform/posix/, platform/win32/, platform/web/) implements all of them, a
// file per concern, and the build picks the backend for the whole program.
// Each call is in the file of the same name in every backend: process.cpp
// (the process's start and end; the command line and the environment that
// the C run-time hands over are platform/common/process_lists.cpp),
// streams.cpp (the standard streams), interpreter.cpp (the pause's command)
// and memory.cpp.
// What more than one backend does alike is written once in platform/common/,
// which only the backends include. Tests link a fake of their own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

enum class Stream { Input, Output, Error };

// Why a write failed, in the program's own terms. Each backend maps its
// native error codes onto these in one place.
enum class WriteFailure { None, NoSpace, AccessDenied, LockViolation, Other };

struct WriteResult {
    int32_t accepted;    // bytes the system took, or -1 when the request failed
    WriteFailure reason; // None unless accepted is -1
};

// A list of strings the process was started with (its command line, its
// environment), read in place: the backend keeps the storage.
struct StringList {
    int32_t count;
    const char* (*entry)(int32_t index);
};

// Settings that must be in force before anything else runs.
void prepareProcess();

// The command line and the environment as the process received them. The
// arguments of the language's entry point are passed on for the backends that
// take them from there. False when the system cannot provide them.
bool obtainCommandLine(int argc, char** argv, StringList& list);
bool obtainEnvironment(StringList& list);

// Whether the standard stream is a character device (a terminal, the null
// device). A stream that is absent or whose type cannot be told counts as one.
bool isCharacterDevice(Stream stream);

// One write request of count bytes (count > 0) on a standard stream.
WriteResult writeStream(Stream stream, const char* bytes, int32_t count);

// One read request of at most capacity bytes from standard input: the number
// of bytes read, 0 at the end of input, or -1 for a failed read. At a
// terminal one request gives at most one typed line, ended by CR LF. Of a
// longer line it gives the first capacity bytes, and never a LF as the last
// of them: that would pass for the line's end.
int32_t readInput(char* area, int32_t capacity);

// A console line longer than the request leaves its rest in the console for
// whoever reads next: after the program, the shell, which would run it. This
// reads that rest and drops it, up to and including its line end, and does
// nothing when the last read of the console did not cut a line; what was
// typed after the line stays. True when the line has ended: by its line end,
// by the end-of-input key after text (which ends a line too), or because no
// line was cut. False when the input stopped first (a hang-up, a failed
// read): the user never ended that line, so its first bytes are no line.
bool discardRestOfInputLine();

// Runs the text through the system's command interpreter and waits for it.
// The interpreter's exit status, or -1 when no interpreter could be started.
int32_t runCommandInterpreter(const char* text, int32_t length);

// Memory for the run-time's own records. Null when none is left.
void* allocate(std::size_t size);
void release(void* block);

// Ends the process with the exit code. Runs none of the program's exit steps.
[[noreturn]] void exitProcess(int code);

} // namespace platform
