# Read by ctest (tests/web_console/CMakeLists.txt): an entry web_console.<case>
# for each case that console.test.js lists, which runs that case alone.
execute_process(COMMAND "${cmake}" -E env ${environment} "${node}" "${test_file}" --list-cases
                OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed OR listing STREQUAL "")
    add_test(web_console.NOT_LISTED sh -c "echo '${test_file} --list-cases listed no case'; exit 1")
    set_tests_properties(web_console.NOT_LISTED PROPERTIES TIMEOUT 10)
    return()
endif()
string(STRIP "${listing}" listing)
string(REPLACE "\n" ";" cases "${listing}")
foreach(case IN LISTS cases)
    add_test("web_console.${case}" "${cmake}" -E env ${environment} "TARIH_WEB_CASE=${case}"
             "${node}" --test "${test_file}")
    set_tests_properties("web_console.${case}" PROPERTIES TIMEOUT 90)
endforeach()
