// What the web backend asks of its host: the JavaScript around the compiled
// program, in a web page (a terminal drawn there) or under Node.js (the
// process's own descriptors). Each host is a JavaScript library linked into
// the program, with one function for each of these; the program knows
// nothing else of where it runs.
#pragma once

#include <cstdint>

extern "C" {

// Whether the standard stream (0 input, 1 output, 2 error) is a character
// device, as its type tells; 1 also when the type cannot be told.
int32_t tarih_host_is_character_device(int32_t stream);

// Whether standard input is a terminal, which hands over typed lines.
int32_t tarih_host_is_terminal_input();

// Whether standard input is a pipe, a FIFO or a socket: a stream whose
// writer may hand over a line in pieces.
int32_t tarih_host_is_stream_input();

// One write request: the bytes taken, or one of hostWrite* below.
int32_t tarih_host_write(int32_t stream, const char* bytes, int32_t count);

// One read request of standard input that is not a terminal: the bytes
// read, 0 at the end of input, -1 for a failed read.
int32_t tarih_host_read(char* area, int32_t capacity);

// Waits for the next typed line and keeps it: its length without its line
// end, or hostLineEnd or hostLineFailed. In a page this is where the
// program waits for the user.
int32_t tarih_host_read_line();

// Moves the first count bytes of the line kept into the area.
void tarih_host_take_line(char* area, int32_t count);

// Drops what is left of the line kept.
void tarih_host_drop_line();

// Runs the text through the command interpreter and waits for it: its exit
// status, or -1 when there is none or it could not be started.
int32_t tarih_host_run_command(const char* text, int32_t length);

// Ends the run with the exit code.
[[noreturn]] void tarih_host_exit(int32_t code);
}

namespace platform::web {

// Why a write failed, as tarih_host_write tells it.
inline constexpr int32_t hostWriteFailed = -1;
inline constexpr int32_t hostWriteNoSpace = -2;
inline constexpr int32_t hostWriteAccessDenied = -3;
inline constexpr int32_t hostWriteLockViolation = -4;

// What tarih_host_read_line gives instead of a line.
inline constexpr int32_t hostLineEnd = -1;    // the end of input
inline constexpr int32_t hostLineFailed = -2; // the terminal could not be read

} // namespace platform::web
