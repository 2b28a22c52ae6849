// A command for the console tests to interrupt with Ctrl-C: it writes
// "started" once it runs, then waits about 9 s, far longer than the key
// takes, and writes "late". It has the system's default handling of the
// key, which ends it. Since the process itself writes "started", a key typed
// once that shows reaches a process that has come up whole; a process that
// is still starting (ping behind cmd.exe's echo, say) may miss the key
// under wine, or live on without its console.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

void say(const char* text, DWORD length) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, length, &written, nullptr);
}

} // namespace

int main() {
    say("started\r\n", 9);
    Sleep(9000);
    say("late\r\n", 6);
    return 0;
}
