// The closing pause's command on POSIX systems: the interpreter is found and
// started with the command, and waited for.
#include "platform/platform.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

bool isExecutableFile(const char* path) {
    struct stat info {};
    return stat(path, &info) == 0 && S_ISREG(info.st_mode) && access(path, X_OK) == 0;
}

// The directories to look for the shell in: PATH's, or without a PATH the
// system's default path, where the shell and execvp look too.
std::string searchPath() {
    const char* path = std::getenv("PATH");
    if (path != nullptr) {
        return path;
    }
    std::size_t size = confstr(_CS_PATH, nullptr, 0);
    if (size == 0) {
        return {};
    }
    std::string directories(size, '\0');
    confstr(_CS_PATH, directories.data(), size);
    directories.resize(size - 1);
    return directories;
}

// COMSPEC when it names an executable file, else sh from the directories of
// the search path. The current directory is not searched unless the path
// names it.
std::string findInterpreter() {
    const char* comspec = std::getenv("COMSPEC");
    if (comspec != nullptr && *comspec != 0 && isExecutableFile(comspec)) {
        return comspec;
    }
    std::string directories = searchPath();
    std::size_t start = 0;
    for (;;) {
        std::size_t end = directories.find(':', start);
        std::string directory = directories.substr(start, end - start);
        if (!directory.empty()) {
            std::string candidate = directory + "/sh";
            if (isExecutableFile(candidate.c_str())) {
                return candidate;
            }
        }
        if (end == std::string::npos) {
            return {};
        }
        start = end + 1;
    }
}

} // namespace

int32_t runCommandInterpreter(const char* text, int32_t length) {
    std::string interpreter = findInterpreter();
    if (interpreter.empty()) {
        return -1;
    }
    std::string command(text, static_cast<std::size_t>(length));
    char* arguments[] = {interpreter.data(), const_cast<char*>("-c"), command.data(), nullptr};

    // The command gets the signal dispositions a shell would give it: the
    // program's own choices for SIGPIPE and SIGXFSZ are not passed on.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    pid_t child = 0;
    int error = posix_spawn(&child, interpreter.c_str(), nullptr, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        return -1;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace platform
