// What the web backend asks of its host: the JavaScript around the compiled
// program, in a web page (a terminal drawn there) or under Node.js (the
// process's own descriptors). Each host is a JavaScript library linked into
// the program, with one function for each of these; the program knows
// nothing else of where it runs.
//
// A host reports what it found and decides nothing: a request gives what
// it got, or -1 when it failed, and tarih_host_failure then names the
// failure as the host's system named it. What a failure means for the
// program, and what an end of input owes to the next request, the backend
// decides (streams.cpp, typed_line.cpp).
#pragma once

#include <cstdint>

extern "C" {

// The name of the failure of the last request that gave -1, as the host
// got it: under Node.js its error code ("ENOSPC", "EAGAIN", "EOF"), in a
// page "". Copied into the area with a zero byte after it, cut to fit.
void tarih_host_failure(char* area, int32_t capacity);

// Whether the host runs on Windows (Node.js there), whose console hands over
// its lines with CR LF and whose errors come in Windows' own sense.
int32_t tarih_host_on_windows();

// What the standard stream (0 input, 1 output, 2 error) is, as its type
// tells: 1 yes, 0 no, -1 when the host cannot tell its type.
int32_t tarih_host_is_character_device(int32_t stream);
int32_t tarih_host_is_terminal(int32_t stream);
int32_t tarih_host_is_stream(int32_t stream); // a pipe, a FIFO or a socket

// Whether the stream's descriptor is open: 1, or 0 when it is not.
int32_t tarih_host_is_open(int32_t stream);

// One write request: the bytes taken, or -1.
int32_t tarih_host_write(int32_t stream, const char* bytes, int32_t count);

// One read request of standard input, at most capacity bytes: the bytes
// read, 0 when the read gave none, or -1. At a terminal a read gives at
// most one typed line, and none for the end-of-input key at the start of a
// line. In a page this is where the program waits for the user.
int32_t tarih_host_read(char* area, int32_t capacity);

// Waits so long before a request is made again.
void tarih_host_sleep(int32_t milliseconds);

// Runs the text through the command interpreter and waits for it: its exit
// status, or -1 when there is none or it could not be started.
int32_t tarih_host_run_command(const char* text, int32_t length);

// Ends the run with the exit code.
[[noreturn]] void tarih_host_exit(int32_t code);
}
