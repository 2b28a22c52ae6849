# Read by ctest through case_entries() (case_entries.cmake): adds the entry
# <case_prefix><case> for each case of the instantiation case_instantiation
# that case_program lists, with its timeout, fixtures and environment.
if(NOT EXISTS "${case_program}")
    add_test("${case_prefix}NOT_BUILT" "${case_program}")
    set_tests_properties("${case_prefix}NOT_BUILT" PROPERTIES TIMEOUT 10)
    return()
endif()
execute_process(COMMAND "${case_program}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
    add_test("${case_prefix}NOT_LISTED" "${case_program}" --gtest_list_tests)
    set_tests_properties("${case_prefix}NOT_LISTED" PROPERTIES TIMEOUT 10)
    return()
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z0-9_]+)/([A-Za-z0-9_]+)\\.$")
        set(suite "")
        if(CMAKE_MATCH_1 STREQUAL case_instantiation)
            set(suite "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
        endif()
    elseif(line MATCHES "^[^ ]")
        set(suite "")
    elseif(suite AND line MATCHES "^  ([A-Za-z0-9_]+)/([A-Za-z0-9_]+)")
        set(name "${case_prefix}${CMAKE_MATCH_2}")
        add_test("${name}" "${case_program}"
                 "--gtest_filter=${suite}.${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
        set_tests_properties("${name}" PROPERTIES
            TIMEOUT "${case_timeout}"
            SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
            FIXTURES_REQUIRED "${case_fixtures}"
            ENVIRONMENT "${case_environment}")
    endif()
endforeach()
