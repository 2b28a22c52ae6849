// Reporting a broken rule from a fuzz target.
#include "tests/fuzz/fuzz_failure.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

namespace {

std::string caseInput;

} // namespace

std::string escaped(std::string_view bytes) {
    static const char hex[] = "0123456789abcdef";
    std::string text;
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        switch (b) {
        case '\r':
            text += "\\r";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\t':
            text += "\\t";
            break;
        case '\\':
            text += "\\\\";
            break;
        default:
            if (b >= 32 && b < 127) {
                text += c;
            } else {
                text += "\\x";
                text += hex[b >> 4];
                text += hex[b & 15];
            }
        }
    }
    return text;
}

void setCaseInput(std::string_view input) { caseInput.assign(input); }

void fail(std::string_view rule, std::string_view expected, std::string_view actual) {
    std::fprintf(
        stderr, "\nbroken rule: %.*s\n  case:     \"%s\"\n  expected: \"%s\"\n  actual:   \"%s\"\n",
        static_cast<int>(rule.size()), rule.data(), escaped(caseInput).c_str(),
        escaped(expected).c_str(), escaped(actual).c_str());
    std::abort();
}

} // namespace fuzz
