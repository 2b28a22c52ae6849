// The name that each parameterised case has in its test's name,
// Suite.Test/<name>: the case's own, so that a failure says which case it
// is and the name is the same in every build. For every
// INSTANTIATE_TEST_SUITE_P:
//
//   INSTANTIATE_TEST_SUITE_P(Kinds, ReportTest, testing::ValuesIn(reportCases),
//                            testing_support::byName);
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace testing_support {

// A case of a table: it has a member `name`, or a member function name().
template <typename Case>
concept NamedCase = requires(const Case& test) {
    std::string(test.name);
}
|| requires(const Case& test) { std::string(test.name()); };

template <NamedCase Case> std::string nameOf(const Case& test) {
    if constexpr (requires { std::string(test.name()); }) {
        return std::string(test.name());
    } else {
        return std::string(test.name);
    }
}

// A case combined with other parameters (testing::Combine): the names of
// the parts joined by "_". A part that is not a case is named by a nameOf
// declared beside its type.
template <typename... Parts> std::string nameOf(const std::tuple<Parts...>& parts) {
    return std::apply(
        [](const auto& first, const auto&... rest) {
            // Appended piece by piece: GCC 12 at -O2 and above takes the
            // insert at the front of "_" + name for an overlapping copy
            // (-Wrestrict) where it is none.
            std::string name = nameOf(first);
            ((name += '_', name += nameOf(rest)), ...);
            return name;
        },
        parts);
}

struct ByName {
    template <typename Param>
    std::string operator()(const testing::TestParamInfo<Param>& info) const {
        return nameOf(info.param);
    }
};

inline constexpr ByName byName{};

} // namespace testing_support
