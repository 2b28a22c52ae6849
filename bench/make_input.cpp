// Writes the benchmark input to standard output: N rejected months ("13"),
// then month 1, day 1 and an empty reply at the closing pause. Every line
// ends in CR LF.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_input N\n", stderr);
        return 2;
    }
    char* end = nullptr;
    long long count = std::strtoll(argv[1], &end, 10);
    if (*argv[1] == 0 || *end != 0 || count < 0) {
        std::fputs("make_input: N must be a count\n", stderr);
        return 2;
    }
    static char chunk[4 * 4096];
    const char line[] = "13\r\n";
    const long long perChunk = sizeof chunk / (sizeof line - 1);
    for (long long i = 0; i < perChunk; ++i) {
        std::memcpy(chunk + i * (sizeof line - 1), line, sizeof line - 1);
    }
    for (long long left = count; left > 0;) {
        long long lines = left < perChunk ? left : perChunk;
        std::fwrite(chunk, sizeof line - 1, static_cast<std::size_t>(lines), stdout);
        left -= lines;
    }
    std::fputs("1\r\n1\r\n\r\n", stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
