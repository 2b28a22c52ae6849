// The closing pause's command on POSIX systems: the interpreter is found and
// started with the command, and waited for, as system(3) waits: the keys
// that interrupt or quit go to the command, and the program lives on after
// it.
#include "platform/platform.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

bool isExecutableFile(const char* path) {
    struct stat info {};
    return stat(path, &info) == 0 && S_ISREG(info.st_mode) && access(path, X_OK) == 0;
}

// The name of sh in the directory when it is an executable file there: the
// file's path in the area. A directory whose path does not fit a path
// holds no file that could be started.
bool findShIn(const char* directory, std::size_t length, char (&area)[PATH_MAX]) {
    constexpr char name[] = "/sh";
    if (length == 0 || length + sizeof name > sizeof area) {
        return false;
    }
    std::memcpy(area, directory, length);
    std::memcpy(area + length, name, sizeof name);
    return isExecutableFile(area);
}

// sh from the directories of the list, in order. An empty entry names no
// directory: the current directory is not searched unless the list names it.
bool findShAlong(const char* directories, char (&area)[PATH_MAX]) {
    for (const char* start = directories;;) {
        const char* end = std::strchr(start, ':');
        std::size_t length =
            end != nullptr ? static_cast<std::size_t>(end - start) : std::strlen(start);
        if (findShIn(start, length, area)) {
            return true;
        }
        if (end == nullptr) {
            return false;
        }
        start = end + 1;
    }
}

// Without a PATH, the system's default path, where the shell and execvp
// look too.
bool findShOnDefaultPath(char (&area)[PATH_MAX]) {
    std::size_t size = confstr(_CS_PATH, nullptr, 0);
    if (size == 0) {
        return false;
    }
    auto* directories = static_cast<char*>(allocate(size));
    if (directories == nullptr) {
        return false;
    }
    confstr(_CS_PATH, directories, size);
    bool found = findShAlong(directories, area);
    release(directories);
    return found;
}

// COMSPEC when it names an executable file, else sh from the directories of
// the search path, its path then in the area. Null when there is none.
const char* findInterpreter(char (&area)[PATH_MAX]) {
    const char* comspec = std::getenv("COMSPEC");
    if (comspec != nullptr && *comspec != 0 && isExecutableFile(comspec)) {
        return comspec;
    }
    const char* path = std::getenv("PATH");
    bool found = path != nullptr ? findShAlong(path, area) : findShOnDefaultPath(area);
    return found ? area : nullptr;
}

// While the program waits for the command, the keys that interrupt and quit
// are meant for the command alone: the program ignores their signals, and
// takes back its own dispositions afterwards.
struct WaitingDispositions {
    struct sigaction interrupt {};
    struct sigaction quit {};
};

void ignoreInterruptAndQuit(WaitingDispositions& saved) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &saved.interrupt);
    sigaction(SIGQUIT, &ignore, &saved.quit);
}

void restoreInterruptAndQuit(const WaitingDispositions& saved) {
    sigaction(SIGINT, &saved.interrupt, nullptr);
    sigaction(SIGQUIT, &saved.quit, nullptr);
}

// The command gets the signal dispositions a shell would give it: the
// program's own choices for SIGPIPE and SIGXFSZ are not passed on, and
// SIGINT and SIGQUIT are at their default action again, unless the program
// was started with them ignored (in the background, or under nohup): they
// then stay ignored for the command too.
void setDefaults(posix_spawnattr_t& attributes, const WaitingDispositions& saved) {
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    if (saved.interrupt.sa_handler != SIG_IGN) {
        sigaddset(&defaults, SIGINT);
    }
    if (saved.quit.sa_handler != SIG_IGN) {
        sigaddset(&defaults, SIGQUIT);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
}

// Starts the interpreter and waits for it: its exit status, or -1.
int32_t spawnAndWait(const char* interpreter, char* command) {
    // "--" ends the interpreter's options: a command that begins with '-' or
    // '+' is the command too.
    char* arguments[] = {const_cast<char*>(interpreter), const_cast<char*>("-c"),
                         const_cast<char*>("--"), command, nullptr};
    WaitingDispositions saved;
    ignoreInterruptAndQuit(saved);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    setDefaults(attributes, saved);

    pid_t child = 0;
    int error = posix_spawn(&child, interpreter, nullptr, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    int status = 0;
    bool waited = error == 0;
    while (waited && waitpid(child, &status, 0) < 0) {
        waited = errno == EINTR;
    }
    restoreInterruptAndQuit(saved);
    return waited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

int32_t runCommandInterpreter(const char* text, int32_t length) {
    char found[PATH_MAX];
    const char* interpreter = findInterpreter(found);
    if (interpreter == nullptr) {
        return -1;
    }
    auto* command = static_cast<char*>(allocate(static_cast<std::size_t>(length) + 1));
    if (command == nullptr) {
        return -1;
    }
    std::memcpy(command, text, static_cast<std::size_t>(length));
    command[length] = 0;
    int32_t status = spawnAndWait(interpreter, command);
    release(command);
    return status;
}

} // namespace platform
