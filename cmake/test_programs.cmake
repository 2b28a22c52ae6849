# The tests' two ways of being registered with CTest.
#
#   test_program(<name> SOURCES <file>... [LINK <library>...] [DEPENDS <target>...]
#                TIMEOUT <seconds> [PREFIX <prefix>] | CASE_ENTRIES)
#
# A GoogleTest program linked with gtest_main. With TIMEOUT each of its
# cases becomes its own entry, named Suite.Test/Case after the prefix, if
# any (the parameter's value stays out of the name), that fails after that
# many seconds. With CASE_ENTRIES its entries are made by case_entries()
# (case_entries.cmake). DEPENDS names what its cases run, built before it.
#
#   skipped_tests(<entry> <what> <why>)
#
# A layer that cannot run here: the one entry <entry> reports itself as not
# run, with the reason in its output (ctest -R _skipped -V). The configure
# output says so only at --log-level=VERBOSE: someone who builds the program
# alone has nothing to learn from it.
function(test_program name)
    cmake_parse_arguments(PARSE_ARGV 1 program "CASE_ENTRIES" "TIMEOUT;PREFIX" "SOURCES;LINK;DEPENDS")
    if(NOT program_TIMEOUT AND NOT program_CASE_ENTRIES)
        message(FATAL_ERROR "test_program(${name}): give TIMEOUT or CASE_ENTRIES")
    endif()
    add_executable(${name} ${program_SOURCES})
    target_link_libraries(${name} PRIVATE ${program_LINK} GTest::gtest_main)
    if(program_DEPENDS)
        add_dependencies(${name} ${program_DEPENDS})
    endif()
    if(program_TIMEOUT)
        set(prefix)
        if(program_PREFIX)
            set(prefix TEST_PREFIX ${program_PREFIX})
        endif()
        gtest_discover_tests(${name} ${prefix} NO_PRETTY_VALUES
                             PROPERTIES TIMEOUT ${program_TIMEOUT})
    endif()
endfunction()

function(skipped_tests entry what why)
    message(VERBOSE "${what}: SKIPPED, ${why}")
    add_test(NAME ${entry} COMMAND sh -c "echo 'SKIPPED: ${what}, ${why}'; exit 77")
    set_tests_properties(${entry} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 10)
endfunction()
