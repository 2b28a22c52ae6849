# Read by ctest through case_entries() (case_entries.cmake): adds an entry
# for each case that case_program lists under case_filter, named as
# case_names says, its environment in its own command, with its timeout and
# fixtures.
if(NOT EXISTS "${case_program}")
    add_test("${case_prefix}NOT_BUILT" "${case_program}")
    set_tests_properties("${case_prefix}NOT_BUILT" PROPERTIES TIMEOUT 10)
    return()
endif()
execute_process(COMMAND "${case_program}" --gtest_list_tests "--gtest_filter=${case_filter}"
                OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
    add_test("${case_prefix}NOT_LISTED" "${case_program}" --gtest_list_tests)
    set_tests_properties("${case_prefix}NOT_LISTED" PROPERTIES TIMEOUT 10)
    return()
endif()

# "Suite." or "Instantiation/Suite." starts a suite; "  Test" or
# "  Test/Case" follows, each perhaps with "  # GetParam() = ...", dropped
# here before the lines become a list.
string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(added 0)
foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ]+)\\.$")
        set(suite "${CMAKE_MATCH_1}")
        continue()
    endif()
    if(NOT line MATCHES "^  ([^ ]+)$")
        continue()
    endif()
    set(test "${CMAKE_MATCH_1}")
    if(test MATCHES "^DISABLED_" OR suite MATCHES "(^|/)DISABLED_")
        continue()
    endif()
    if(case_names STREQUAL "FULL")
        set(name "${case_prefix}${suite}.${test}")
    else()
        string(REGEX REPLACE "^.*/" "" case "${test}")
        set(name "${case_prefix}${case}")
    endif()
    set(test "${suite}.${test}")
    if(DEFINED "case_of_${name}")
        message(FATAL_ERROR "${case_program}: both ${case_of_${name}} and ${test} "
                            "would be the ctest entry ${name}; rename one, or name the entries "
                            "with NAMES FULL")
    endif()
    set("case_of_${name}" "${test}")
    math(EXPR added "${added} + 1")
    add_test("${name}" "${case_cmake}" -E env ${case_environment}
             "${case_program}" "--gtest_filter=${test}")
    set_tests_properties("${name}" PROPERTIES
        TIMEOUT "${case_timeout}"
        SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
        FIXTURES_REQUIRED "${case_fixtures}")
endforeach()
if(added EQUAL 0)
    message(FATAL_ERROR "${case_program} lists no case under the filter ${case_filter}")
endif()
