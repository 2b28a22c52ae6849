// The byte comparison of every test layer: two byte strings are the same,
// or the failure says at which byte they part and shows a short window of
// each around it, escaped, with a mark under the first differing byte.
#pragma once

#include "tests/support/escaped_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace testing_support {

// How many bytes the window shows before and from the first differing one.
inline constexpr std::size_t bytesBefore = 24;
inline constexpr std::size_t bytesFrom = 24;

// For EXPECT_PRED_FORMAT2(sameBytes, actual, expected).
inline testing::AssertionResult sameBytes(const char* actualExpression,
                                          const char* expectedExpression, std::string_view actual,
                                          std::string_view expected) {
    if (actual == expected) {
        return testing::AssertionSuccess();
    }
    auto at = static_cast<std::size_t>(
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first -
        actual.begin());
    std::size_t from = at > bytesBefore ? at - bytesBefore : 0;
    // The bytes before the difference are the same in both.
    std::string lead = (from > 0 ? "..." : "") + escaped(actual.substr(from, at - from));
    auto window = [&](std::string_view bytes) {
        std::string_view rest = bytes.substr(at);
        return lead + escaped(rest.substr(0, bytesFrom)) + (rest.size() > bytesFrom ? "..." : "");
    };
    const std::string actualLabel = "  actual:   ";
    return testing::AssertionFailure()
           << actualExpression << " differs from " << expectedExpression << " at byte " << at
           << " (lengths " << actual.size() << " and " << expected.size() << ")\n"
           << actualLabel << window(actual) << "\n"
           << "  expected: " << window(expected) << "\n"
           << std::string(actualLabel.size() + lead.size(), ' ') << "^ byte " << at;
}

} // namespace testing_support
