# Read by ctest (tests/web_console/CMakeLists.txt): an entry
# web_console.<engine>.<case> for each that console.test.js lists, which runs
# that case alone in that engine, with a temporary folder of its own. The
# WebKit and WPE entries need the run's desktop (xvfb.js); the Orca entries
# run one at a time.
string(REPLACE ";" "," engine_list "${engines}")
execute_process(COMMAND "${cmake}" -E env ${environment} "TARIH_WEB_ENGINES=${engine_list}"
                        "${node}" "${test_file}" --list-cases
                OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed OR listing STREQUAL "")
    add_test(web_console.NOT_LISTED sh -c "echo '${test_file} --list-cases listed no case'; exit 1")
    set_tests_properties(web_console.NOT_LISTED PROPERTIES TIMEOUT 10)
    return()
endif()
string(STRIP "${listing}" listing)
string(REPLACE "\n" ";" cases "${listing}")
foreach(entry IN LISTS cases)
    string(REGEX REPLACE "\\..*" "" engine "${entry}")
    string(REGEX REPLACE "^[^.]*\\." "" case "${entry}")
    add_test("web_console.${entry}" "${cmake}" -E env ${environment} "TARIH_WEB_ENGINE=${engine}"
             "TARIH_WEB_CASE=${case}" "TARIH_WEB_TEMP=${temporary}/${entry}"
             "${node}" --test "${test_file}")
    set_tests_properties("web_console.${entry}" PROPERTIES TIMEOUT 90)
    if(engine STREQUAL "webkit" OR engine STREQUAL "wpe")
        set_tests_properties("web_console.${entry}" PROPERTIES FIXTURES_REQUIRED web_display)
    elseif(engine STREQUAL "orca")
        # A desktop session each, one at a time: a screen reader's timing
        # is a person's, which a crowded machine would distort.
        set_tests_properties("web_console.${entry}" PROPERTIES TIMEOUT 150 RESOURCE_LOCK web_orca)
    endif()
endforeach()
