// The platform layer on POSIX systems.
#include "platform/platform.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

int descriptorOf(Stream stream) {
    switch (stream) {
    case Stream::Input:
        return STDIN_FILENO;
    case Stream::Output:
        return STDOUT_FILENO;
    case Stream::Error:
        return STDERR_FILENO;
    }
    return -1;
}

WriteFailure writeFailureOf(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return WriteFailure::NoSpace;
    case EACCES:
    case EPERM:
        return WriteFailure::AccessDenied;
    case ENOLCK:
        return WriteFailure::LockViolation;
    default:
        return WriteFailure::Other;
    }
}

char** startArguments = nullptr;
int startArgumentCount = 0;

const char* argumentEntry(int32_t index) { return startArguments[index]; }
const char* environmentEntry(int32_t index) { return environ[index]; }

// One read(2), retried only when a signal cut it short before any byte came.
ssize_t readOnce(char* area, size_t capacity) {
    ssize_t n = 0;
    do {
        n = read(STDIN_FILENO, area, capacity);
    } while (n < 0 && errno == EINTR);
    return n;
}

// A terminal hands over one line per request, ended by LF. A console ends
// it with CR LF, and its request of N bytes gives a longer line's first N
// bytes: a line of N-1 characters therefore arrives as those and the CR,
// and its LF comes with the next request.
bool lineFeedOwed = false;

int32_t readTerminal(char* area, int32_t capacity) {
    if (lineFeedOwed) {
        lineFeedOwed = false;
        area[0] = '\n';
        return 1;
    }
    if (capacity < 2) {
        return static_cast<int32_t>(readOnce(area, capacity));
    }
    ssize_t n = readOnce(area, capacity - 1);
    if (n <= 0) {
        return n < 0 ? -1 : 0;
    }
    if (area[n - 1] == '\n') {
        area[n - 1] = '\r';
        area[n] = '\n';
        return static_cast<int32_t>(n + 1);
    }
    if (n < capacity - 1) {
        return static_cast<int32_t>(n); // the end-of-input key in mid-line
    }
    ssize_t more = readOnce(area + n, 1);
    if (more <= 0) {
        return static_cast<int32_t>(n);
    }
    if (area[n] == '\n') {
        area[n] = '\r';
        lineFeedOwed = true;
    }
    return capacity;
}

bool isExecutableFile(const char* path) {
    struct stat info {};
    return stat(path, &info) == 0 && S_ISREG(info.st_mode) && access(path, X_OK) == 0;
}

// COMSPEC when it names an executable file, else sh from the directories of
// PATH. The current directory is not searched unless PATH names it.
std::string findInterpreter() {
    const char* comspec = std::getenv("COMSPEC");
    if (comspec != nullptr && *comspec != 0 && isExecutableFile(comspec)) {
        return comspec;
    }
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return {};
    }
    std::string directories = path;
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

void prepareProcess() {
    // A reader that has gone then shows as EPIPE on the write, and the
    // dialogue goes on. This sets the disposition; no handler is installed.
    std::signal(SIGPIPE, SIG_IGN);
}

bool obtainCommandLine(int argc, char** argv, StringList& list) {
    if (argv == nullptr || argc < 0) {
        return false;
    }
    startArguments = argv;
    startArgumentCount = argc;
    list = {startArgumentCount, argumentEntry};
    return true;
}

bool obtainEnvironment(StringList& list) {
    if (environ == nullptr) {
        return false;
    }
    int32_t count = 0;
    while (environ[count] != nullptr) {
        ++count;
    }
    list = {count, environmentEntry};
    return true;
}

bool isCharacterDevice(Stream stream) {
    struct stat info {};
    if (fstat(descriptorOf(stream), &info) != 0) {
        return true; // a closed descriptor counts as a device, as an absent handle does
    }
    return S_ISCHR(info.st_mode);
}

namespace {

// What follows a write(2) that failed: it is made again when a signal cut it
// short before any byte went, and otherwise it is the failure. Kept apart
// from writeStream, whose every call is one record or one line end.
[[gnu::cold, gnu::noinline]] WriteResult writeAfterFailure(int descriptor, const char* bytes,
                                                           int32_t count) {
    ssize_t n = -1;
    while (n < 0 && errno == EINTR) {
        n = write(descriptor, bytes, static_cast<size_t>(count));
    }
    if (n < 0) {
        return {-1, writeFailureOf(errno)};
    }
    return {static_cast<int32_t>(n), WriteFailure::None};
}

} // namespace

WriteResult writeStream(Stream stream, const char* bytes, int32_t count) {
    int descriptor = descriptorOf(stream);
    ssize_t n = write(descriptor, bytes, static_cast<size_t>(count));
    if (n < 0) {
        return writeAfterFailure(descriptor, bytes, count);
    }
    return {static_cast<int32_t>(n), WriteFailure::None};
}

int32_t readInput(char* area, int32_t capacity) {
    // Standard input stays what it was at start-up: asked once, not per block.
    static const bool fromTerminal = isatty(STDIN_FILENO) != 0;
    if (fromTerminal) {
        return readTerminal(area, capacity);
    }
    ssize_t n = readOnce(area, static_cast<size_t>(capacity));
    if (n < 0) {
        return errno == EPIPE ? 0 : -1;
    }
    return static_cast<int32_t>(n);
}

int32_t runCommandInterpreter(const char* text, int32_t length) {
    std::string interpreter = findInterpreter();
    if (interpreter.empty()) {
        return -1;
    }
    std::string command(text, static_cast<std::size_t>(length));
    char* arguments[] = {interpreter.data(), const_cast<char*>("-c"), command.data(), nullptr};

    // The command gets the signal dispositions a shell would give it: the
    // program's own choice for SIGPIPE is not passed on.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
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

namespace {

// The run-time's blocks carry a header that says which size they are. Small
// blocks are kept on a list of their size when released and handed out
// again from there: every output statement allocates its item copies and
// releases them, and a list hands back the same blocks for a fraction of
// what the general heap costs. Larger blocks go to the heap directly.
struct alignas(std::max_align_t) BlockHeader {
    std::size_t sizeClass; // the list it returns to, or largeBlock
    BlockHeader* nextFree; // while on its list
};

constexpr std::size_t sizeUnit = sizeof(BlockHeader);
constexpr std::size_t smallClasses = 16; // up to 16 units of bytes
constexpr std::size_t largeBlock = smallClasses + 1;

BlockHeader* freeBlocks[smallClasses + 1] = {};

// A block that no list has to give: from the heap, sized up to its class
// when it is small. Kept apart from allocate, which every item copy calls
// and which nearly always finds a block on its list.
[[gnu::cold, gnu::noinline]] void* allocateFromHeap(std::size_t size) {
    std::size_t sizeClass = (size + sizeUnit - 1) / sizeUnit;
    if (size <= smallClasses * sizeUnit) {
        size = sizeClass * sizeUnit;
    } else {
        if (size > SIZE_MAX - sizeof(BlockHeader)) {
            return nullptr;
        }
        sizeClass = largeBlock;
    }
    auto* block = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (block == nullptr) {
        return nullptr;
    }
    block->sizeClass = sizeClass;
    return block + 1;
}

} // namespace

void* allocate(std::size_t size) {
    if (size <= smallClasses * sizeUnit) {
        std::size_t sizeClass = (size + sizeUnit - 1) / sizeUnit;
        BlockHeader* block = freeBlocks[sizeClass];
        if (block != nullptr) {
            freeBlocks[sizeClass] = block->nextFree;
            return block + 1;
        }
    }
    return allocateFromHeap(size);
}

void release(void* block) {
    if (block == nullptr) {
        return;
    }
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    if (header->sizeClass == largeBlock) {
        std::free(header);
        return;
    }
    header->nextFree = freeBlocks[header->sizeClass];
    freeBlocks[header->sizeClass] = header;
}

void exitProcess(int code) { std::exit(code); }

} // namespace platform
