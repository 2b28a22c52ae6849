// The system-call floor of tarih_sorgu on the benchmark input: the same read
// and write requests, in the same order and with the same bytes, and nothing
// else. Input is taken in blocks of 132 bytes and only searched for line
// ends; the first N lines are taken as rejected months without looking at
// them, so the cost left is that of the requests themselves.
//
// Usage: floor N < input > output
#include "dialogue/texts.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unistd.h>

namespace {

constexpr std::size_t blockSize = 132;

char block[blockSize];
std::size_t position = 0;
std::size_t filled = 0;

void put(std::string_view bytes) {
    if (write(STDOUT_FILENO, bytes.data(), bytes.size()) < 0) {
        std::exit(1);
    }
}

void lineEnd() { put("\r\n"); }

// Moves past the next LF, reading blocks as they are used up. False at the
// end of the input.
bool skipLine() {
    for (;;) {
        if (position == filled) {
            ssize_t n = read(STDIN_FILENO, block, blockSize);
            if (n <= 0) {
                return false;
            }
            position = 0;
            filled = static_cast<std::size_t>(n);
        }
        const void* found = std::memchr(block + position, '\n', filled - position);
        if (found != nullptr) {
            position = static_cast<std::size_t>(static_cast<const char*>(found) - block) + 1;
            return true;
        }
        position = filled;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    long long rejected = std::strtoll(argv[1], nullptr, 10);
    namespace texts = dialogue::texts;

    bool first = true;
    for (std::string_view row : texts::banner) {
        if (!first) {
            lineEnd();
        }
        put(row);
        first = false;
    }
    lineEnd(); // the empty line after the banner
    lineEnd();
    put(texts::monthQuestion);

    for (long long i = 0; i < rejected; ++i) {
        if (!skipLine()) {
            return 1;
        }
        lineEnd();
        put(texts::wrongMonth);
    }

    if (!skipLine()) { // month 1
        return 1;
    }
    lineEnd();
    put(texts::dayQuestion);
    if (!skipLine()) { // day 1
        return 1;
    }
    lineEnd();
    put("Burcunuz Oglak.");
    lineEnd();
    put("Programi sonlandirmak icin enter a basiniz.\r\n");
    if (!skipLine()) { // the empty reply
        return 1;
    }
    lineEnd();
    return 0;
}
