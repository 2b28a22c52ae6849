# One CTest entry per case of a GoogleTest program, so that a failure names
# its case and `ctest -R` finds it:
#
#   case_entries(TARGET <program> PREFIX <prefix> FILTER <gtest filter>
#                NAMES CASE|FULL TIMEOUT <seconds>
#                [FIXTURES <fixture>...] [ENVIRONMENT <VAR=value>...])
#
# The cases are those that the built program lists under the filter, each
# time ctest starts, so the table in the code is the only list of them.
# NAMES FULL names an entry <prefix><Suite.Test/Case> (<prefix><Suite.Test>
# for a plain test); NAMES CASE only <prefix><Case> (<prefix><Test>), which
# must then be unique: two cases of one name stop ctest with an error. Each
# entry's command is `cmake -E env <VAR=value>... <program> --gtest_filter=
# <its case>`, so an entry cannot lose its environment.
function(case_entries)
    cmake_parse_arguments(PARSE_ARGV 0 entry "" "TARGET;PREFIX;FILTER;NAMES;TIMEOUT"
                          "FIXTURES;ENVIRONMENT")
    if(NOT entry_NAMES MATCHES "^(CASE|FULL)$" OR NOT entry_FILTER OR NOT entry_TIMEOUT)
        message(FATAL_ERROR "case_entries(${entry_TARGET}): give FILTER, NAMES CASE|FULL and TIMEOUT")
    endif()
    string(MAKE_C_IDENTIFIER "${entry_TARGET}_${entry_PREFIX}" settings_name)
    set(settings ${CMAKE_CURRENT_BINARY_DIR}/${settings_name}cases.cmake)
    file(GENERATE OUTPUT ${settings} CONTENT
"set(case_cmake [==[${CMAKE_COMMAND}]==])
set(case_program [==[$<TARGET_FILE:${entry_TARGET}>]==])
set(case_filter [==[${entry_FILTER}]==])
set(case_names [==[${entry_NAMES}]==])
set(case_prefix [==[${entry_PREFIX}]==])
set(case_timeout [==[${entry_TIMEOUT}]==])
set(case_fixtures [==[${entry_FIXTURES}]==])
set(case_environment [==[${entry_ENVIRONMENT}]==])
include([==[${CMAKE_CURRENT_FUNCTION_LIST_DIR}/add_case_entries.cmake]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${settings})
endfunction()
