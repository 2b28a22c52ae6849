// Reading the run-time error report back from the bytes on standard error,
// and showing bytes so that a difference can be read.
#pragma once

#include "tests/support/escaped_bytes.h"

#include <optional>
#include <string>
#include <string_view>

namespace testing_support {

struct Report {
    int number;
    std::string statement; // "READ", "WRITE", or "" for a failure outside a transfer
    std::string message;
};

// The one report that the bytes hold in the fixed layout, or nullopt when
// they hold anything else.
std::optional<Report> readReport(std::string_view bytes);

} // namespace testing_support
