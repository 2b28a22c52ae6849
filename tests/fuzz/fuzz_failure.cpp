// Reporting a broken rule from a fuzz target.
#include "tests/fuzz/fuzz_failure.h"

#include "tests/support/escaped_bytes.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

namespace {

// Keeps the current case's bytes so that a broken rule is printed with the input that led to it,
// before the process aborts.
std::string caseInput;

} // namespace

void setCaseInput(std::string_view input) { caseInput.assign(input); }

// Never returns; callers go on as if the rule holds.
void fail(std::string_view rule, std::string_view expected, std::string_view actual) {
    std::fprintf(
        stderr, "\nbroken rule: %.*s\n  case:     \"%s\"\n  expected: \"%s\"\n  actual:   \"%s\"\n",
        static_cast<int>(rule.size()), rule.data(), testing_support::escaped(caseInput).c_str(),
        testing_support::escaped(expected).c_str(), testing_support::escaped(actual).c_str());
    std::abort();
}

} // namespace fuzz
