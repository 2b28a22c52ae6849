# Read by ctest: one entry per console case, wine_console.<case> for the
# Windows build under wine and wine_console.linux.<case> for the Linux build,
# from the cases that the test program lists. case_settings.cmake, written
# by the build, gives the program, its environment and the fixtures.
if(NOT EXISTS "${console_program}")
    add_test(wine_console_not_built "${console_program}")
    return()
endif()
execute_process(COMMAND "${console_program}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
    add_test(wine_console_not_listed "${console_program}" --gtest_list_tests)
    return()
endif()

string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z]+)/([A-Za-z]+)\\.$")
        set(instantiation "${CMAKE_MATCH_1}")
        set(suite "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
    elseif(line MATCHES "^  ([A-Za-z]+)/([A-Za-z0-9]+)")
        set(filter "--gtest_filter=${suite}.${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
        if(instantiation STREQUAL "Linux")
            set(name "wine_console.linux.${CMAKE_MATCH_2}")
            add_test("${name}" "${console_program}" "${filter}")
            set_tests_properties("${name}" PROPERTIES TIMEOUT 20)
        else()
            set(name "wine_console.${CMAKE_MATCH_2}")
            add_test("${name}" "${console_program}" "${filter}")
            set_tests_properties("${name}" PROPERTIES
                TIMEOUT 30
                FIXTURES_REQUIRED "${console_fixtures}"
                ENVIRONMENT "${console_environment}")
        endif()
    endif()
endforeach()
