// A library preloaded into the program's process (LD_PRELOAD) that refuses
// every write request on standard output with the errno that
// TARIH_REFUSED_WRITE_ERRNO names, as a system may refuse one: a quota
// reached, a lock, a file too large. Every other request goes through.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern "C" ssize_t write(int fd, const void* buf, size_t n) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static const auto next = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    static const char* const refusal = std::getenv("TARIH_REFUSED_WRITE_ERRNO");
    if (fd == STDOUT_FILENO && refusal != nullptr) {
        errno = std::atoi(refusal);
        return -1;
    }
    return next(fd, buf, n);
}
