// The standard handles of a 32-bit Windows console program: what each one
// is, the write and read requests made on them, and the discard of a cut
// line's rest.
//
// Only the Win32 calls themselves are used: no C stream or low-level I/O of
// the C library, so nothing translates line ends and nothing buffers.
//
// Standard input is read as a console hands over its typed lines, or as the
// block of a file or a pipe, which the common piece makes whole when a
// pipe's writer handed over part of a line (stream_line.h).
#include "platform/common/line_hand_over.h"
#include "platform/common/remembered_answer.h"
#include "platform/common/stream_line.h"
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
common::LineHandOver line;

// What standard input is, asked at the first read that needs to know.
common::RememberedAnswer fromConsole;

bool inputIsConsole(HANDLE input) {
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
int32_t readKeyLine(HANDLE input, char* area, int32_t capacity) {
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

} // namespace

namespace backend {

int32_t readInputRequest(char* area, int32_t capacity) {
    DWORD got = 0;
    if (!ReadFile(handleOf(Stream::Input), area, static_cast<DWORD>(capacity), &got, nullptr)) {
        // The writer of a pipe has closed its end: that is the end of input.
        return win32::isEndOfInput(GetLastError()) ? 0 : -1;
    }
    return static_cast<int32_t>(got);
}

bool isStreamInput() { return GetFileType(handleOf(Stream::Input)) == FILE_TYPE_PIPE; }

} // namespace backend

int32_t readInput(char* area, int32_t capacity) {
    HANDLE input = handleOf(Stream::Input);
    line.beginRequest();
    if (capacity >= 2 && inputIsConsole(input) && keysAsTheyCome(input)) {
        return readKeyLine(input, area, capacity);
    }
    int32_t n = common::readStreamBlock(area, capacity);
    if (n == capacity && area[capacity - 1] != '\n' && inputIsConsole(input)) {
        return line.cutLine(area, capacity);
    }
    return n;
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
