// How a fuzz target reports a broken rule: a readable account of what was
// expected and what came, with every control byte made visible, then abort,
// so that libFuzzer and the corpus driver both see a crash.
#pragma once

#include <string>
#include <string_view>

namespace fuzz {

// Prints the rule that broke and the two byte strings, escaped, then aborts.
[[noreturn]] void fail(std::string_view rule, std::string_view expected, std::string_view actual);

// Prints the case's input, escaped, before a failure is reported, so that
// the report says what was run even when the input came from a file.
void setCaseInput(std::string_view input);

} // namespace fuzz
