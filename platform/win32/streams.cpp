// The standard handles of a 32-bit Windows console program: what each one
// is, and the write and read requests made on them.
//
// Only the Win32 calls themselves are used: no C stream or low-level I/O of
// the C library, so nothing translates line ends and nothing buffers.
//
// A pipe hands over what its writer has written so far: a writer that makes
// a line in two writes gives its first part alone. Its block is then made
// whole before it is handed over (completePipeLine), so that a cut line never
// passes for a whole one. A file's block, a console's, and a request that
// ends in a line end are handed over as they came.
#include "platform/common/console_line.h"
#include "platform/common/remembered_answer.h"
#include "platform/platform.h"
#include "platform/win32/error_rules.h"

#include <cstdint>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace platform {

namespace {

HANDLE handleOf(Stream stream) {
    switch (stream) {
    case Stream::Input:
        return GetStdHandle(STD_INPUT_HANDLE);
    case Stream::Output:
        return GetStdHandle(STD_OUTPUT_HANDLE);
    case Stream::Error:
        return GetStdHandle(STD_ERROR_HANDLE);
    }
    return INVALID_HANDLE_VALUE;
}

bool isAbsent(HANDLE handle) { return handle == nullptr || handle == INVALID_HANDLE_VALUE; }

} // namespace

bool isCharacterDevice(Stream stream) {
    HANDLE handle = handleOf(stream);
    if (isAbsent(handle)) {
        return true;
    }
    SetLastError(NO_ERROR);
    DWORD type = GetFileType(handle);
    if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) {
        return true; // the type cannot be told
    }
    return type == FILE_TYPE_CHAR;
}

WriteResult writeStream(Stream stream, const char* bytes, int32_t count) {
    DWORD written = 0;
    if (!WriteFile(handleOf(stream), bytes, static_cast<DWORD>(count), &written, nullptr)) {
        return {-1, win32::writeFailureOf(GetLastError())};
    }
    return {static_cast<int32_t>(written), WriteFailure::None};
}

namespace {

// What one read of the console leaves to the next: the line feed of a line
// whose CR filled the last request, or the rest of a cut line, which the
// console keeps in its input buffer, where the next reader, cmd.exe after
// the program, would find it.
common::ConsoleLine line;

// What standard input is, asked at the first read that needs to know.
common::RememberedAnswer fromConsole;
common::RememberedAnswer fromPipe;

[[gnu::noinline]] bool inputIsConsole(HANDLE input) {
    return fromConsole.ask([input] {
        DWORD mode = 0;
        return GetConsoleMode(input, &mode) != 0;
    });
}

// Whether the console hands over keys as they come: its line input is off,
// as a parent may leave it. Asked at each read, since the parent decides.
bool keysAsTheyCome(HANDLE input) {
    DWORD mode = 0;
    return GetConsoleMode(input, &mode) != 0 && (mode & ENABLE_LINE_INPUT) == 0;
}

// A line from a console whose line input is off, which hands over keys as
// they come and Enter as a CR alone: collected a key at a time up to its
// Enter, so that nothing typed after the line is taken, and handed over as
// a console with line input hands it over. A line longer than the area
// gives its first bytes, and its rest stays for the discard.
[[gnu::cold, gnu::noinline]] int32_t readKeyLine(HANDLE input, char* area, int32_t capacity) {
    if (int32_t owed = line.handOwed(area); owed >= 0) {
        return owed;
    }
    int32_t length = 0;
    for (;;) {
        char key = 0;
        DWORD got = 0;
        if (!ReadFile(input, &key, 1, &got, nullptr)) {
            return -1;
        }
        if (got == 0) {
            return length == 0 ? 0 : line.endLine(area, length, capacity);
        }
        if (key == '\r' || key == '\n') {
            return line.endLine(area, length, capacity);
        }
        area[length++] = key;
        if (length == capacity) {
            return line.cutLine(area, capacity);
        }
    }
}

// After a pipe's last line that had no line end came alone, the next request
// gives the end of input that followed it.
bool pipeEndOwed = false;

// A read that gave got bytes (0 < got < capacity) and no line end at their
// end. From a pipe, further requests fill the rest of the area until the
// block ends in a line end, the area is full, or the writer closes its end:
// then the bytes so far are the last line, and the end of input is owed to
// the next request. A failed request drops the bytes so far: the statement
// that needed them fails anyway, and a line without its end is never handed
// over. Anything else keeps its block as it came.
[[gnu::cold, gnu::noinline]] int32_t completePipeLine(HANDLE input, char* area, DWORD got,
                                                      int32_t capacity) {
    if (!fromPipe.ask([input] { return GetFileType(input) == FILE_TYPE_PIPE; })) {
        return static_cast<int32_t>(got);
    }
    const auto size = static_cast<DWORD>(capacity);
    while (got < size && area[got - 1] != '\n') {
        DWORD more = 0;
        if (!ReadFile(input, area + got, size - got, &more, nullptr)) {
            if (!win32::isEndOfInput(GetLastError())) {
                return -1;
            }
            more = 0;
        }
        if (more == 0) {
            pipeEndOwed = true;
            break;
        }
        got += more;
    }
    return static_cast<int32_t>(got);
}

} // namespace

int32_t readInput(char* area, int32_t capacity) {
    HANDLE input = handleOf(Stream::Input);
    DWORD got = 0;
    line.beginRequest();
    if (pipeEndOwed) {
        pipeEndOwed = false;
        return 0;
    }
    if (capacity >= 2 && inputIsConsole(input) && keysAsTheyCome(input)) {
        return readKeyLine(input, area, capacity);
    }
    if (!ReadFile(input, area, static_cast<DWORD>(capacity), &got, nullptr)) {
        // The writer of a pipe has closed its end: that is the end of input.
        return win32::isEndOfInput(GetLastError()) ? 0 : -1;
    }
    if (got == 0 || area[got - 1] == '\n') {
        return static_cast<int32_t>(got);
    }
    if (got == static_cast<DWORD>(capacity)) {
        return inputIsConsole(input) ? line.cutLine(area, capacity) : capacity;
    }
    return completePipeLine(input, area, got, capacity);
}

bool discardRestOfInputLine() {
    if (!line.takeCut()) {
        return true;
    }
    // The console hands over at most one line per request, so a request
    // never takes what was typed after the line's CR LF. With its line input
    // turned off (a parent may leave it so) it hands over keys as they come,
    // and Enter as a CR alone: the rest is then taken a key at a time, so
    // that nothing typed after the line goes with it, and CR ends it too.
    HANDLE input = handleOf(Stream::Input);
    DWORD mode = 0;
    const bool lineInput = GetConsoleMode(input, &mode) == 0 || (mode & ENABLE_LINE_INPUT) != 0;
    char rest[132];
    const DWORD asked = lineInput ? sizeof rest : 1;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(input, rest, asked, &got, nullptr) || got == 0) {
            return false;
        }
        const char last = rest[got - 1];
        if (last == '\n' || (!lineInput && last == '\r')) {
            return true;
        }
    }
}

} // namespace platform
