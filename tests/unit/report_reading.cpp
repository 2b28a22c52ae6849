/*
 * Takes a run-time error report apart from front to back: readReport moves one view through the
 * bytes with take, which consumes a piece only if it matches, so a failed try leaves the view in
 * place for the next alternative.
 */
#include "tests/unit/report_reading.h"

#include <cstdio>

namespace testing_support {

namespace {

bool take(std::string_view& rest, std::string_view expected) {
    if (rest.substr(0, expected.size()) != expected) {
        return false;
    }
    rest.remove_prefix(expected.size());
    return true;
}

} // namespace

std::optional<Report> readReport(std::string_view bytes) {
    std::string_view rest = bytes;
    if (!take(rest, "\r\nrun-time error F") || rest.size() < 4) {
        return std::nullopt;
    }
    Report report{0, "", ""};
    for (int i = 0; i < 4; ++i) {
        if (rest[i] < '0' || rest[i] > '9') {
            return std::nullopt;
        }
        report.number = report.number * 10 + (rest[i] - '0');
    }
    rest.remove_prefix(4);
    if (take(rest, ": READ(CON)\r\n- ")) {
        report.statement = "READ";
    } else if (take(rest, ": WRITE(CON)\r\n- ")) {
        report.statement = "WRITE";
    } else if (!take(rest, "\r\n- ")) {
        return std::nullopt;
    }
    std::size_t end = rest.find("\r\n");
    // The first line end must also be the last two bytes, so an empty message, a second line or a
    // second report gives nullopt.
    if (end == std::string_view::npos || end + 2 != rest.size() || end == 0) {
        return std::nullopt;
    }
    report.message = std::string(rest.substr(0, end));
    return report;
}

} // namespace testing_support
