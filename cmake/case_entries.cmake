# One CTest entry per case of a parameterised GoogleTest program, named
# <prefix><case>, so that a failure names its case and `ctest -R` finds it:
#
#   case_entries(TARGET <program> INSTANTIATION <name> PREFIX <prefix>
#                TIMEOUT <seconds> [FIXTURES <fixture>...] [ENVIRONMENT <VAR=value>...])
#
# The cases are those of the instantiation <name> (the part before the first
# "/" of the test names), listed from the built program each time ctest
# starts, so the table in the code is the only list of them.
function(case_entries)
    cmake_parse_arguments(PARSE_ARGV 0 entry "" "TARGET;INSTANTIATION;PREFIX;TIMEOUT"
                          "FIXTURES;ENVIRONMENT")
    set(settings ${CMAKE_CURRENT_BINARY_DIR}/${entry_TARGET}_${entry_INSTANTIATION}_cases.cmake)
    file(GENERATE OUTPUT ${settings} CONTENT
"set(case_program [==[$<TARGET_FILE:${entry_TARGET}>]==])
set(case_instantiation [==[${entry_INSTANTIATION}]==])
set(case_prefix [==[${entry_PREFIX}]==])
set(case_timeout [==[${entry_TIMEOUT}]==])
set(case_fixtures [==[${entry_FIXTURES}]==])
set(case_environment [==[${entry_ENVIRONMENT}]==])
include([==[${CMAKE_CURRENT_FUNCTION_LIST_DIR}/add_case_entries.cmake]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${settings})
endfunction()
