# Checks that the program, as installed and stripped, carries the hardening
# of a distribution's package (cmake/hardening.cmake) and is stripped as
# one is (cmake/packaging.cmake):
#
#   cmake -DREADELF=<readelf> -DPROGRAM=<installed program> -P hardened.cmake
#   cmake -DREADELF=<readelf> -DBUILD=<build tree> -DPREFIX=<empty folder>
#         -DINSTALLED=<program's path below the prefix> -P hardened.cmake
#
# The second form first installs the build, stripped, into the folder.
#   - The relocations are made read-only once done: a GNU_RELRO segment.
#   - Linked dynamically, every symbol is bound at start (BIND_NOW), so that
#     none of the table is left writable, and the functions that keep an
#     array on the stack check it on return: the program calls
#     __stack_chk_fail. (Linked statically, the C library's own functions
#     call it whatever the program's do, so the binary cannot tell.)
#   - No .comment section is left, and the build id is.
# The checked forms of the C library's calls (_FORTIFY_SOURCE) leave no mark
# here: every call of the program whose buffer has a size known to the
# compiler is proven safe as it is compiled, so none needs one.
if(NOT READELF)
    message(FATAL_ERROR "hardened.cmake: give -DREADELF=...")
endif()

if(BUILD)
    file(REMOVE_RECURSE "${PREFIX}")
    execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}" --strip
                    OUTPUT_QUIET RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${BUILD} could not be installed into ${PREFIX}")
    endif()
    set(PROGRAM "${PREFIX}/${INSTALLED}")
endif()
if(NOT EXISTS "${PROGRAM}")
    message(FATAL_ERROR "hardened.cmake: no program at ${PROGRAM}")
endif()

# readelf(what): the output of readelf --wide <what> on the program.
function(readelf what)
    execute_process(COMMAND "${READELF}" --wide ${what} "${PROGRAM}"
                    OUTPUT_VARIABLE output RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${READELF} ${what} cannot read ${PROGRAM}")
    endif()
    set(readelf_output "${output}" PARENT_SCOPE)
endfunction()

set(faults)
readelf(--program-headers)
if(NOT readelf_output MATCHES "\n *GNU_RELRO ")
    list(APPEND faults "no GNU_RELRO segment: its relocations stay writable")
endif()

readelf(--dynamic)
if(NOT readelf_output MATCHES "There is no dynamic section")
    if(NOT readelf_output MATCHES "\\(FLAGS\\)[^\n]*BIND_NOW"
       AND NOT readelf_output MATCHES "\\(FLAGS_1\\)[^\n]* NOW")
        list(APPEND faults "not BIND_NOW: its symbols are bound when first called")
    endif()
    readelf(--dyn-syms)
    if(NOT readelf_output MATCHES " __stack_chk_fail(@|\n)")
        list(APPEND faults "it calls no __stack_chk_fail: its stack is not protected")
    endif()
endif()

# The .note section that the strip removes as well is made by none of the
# tools that build this program, so only .comment is looked for.
readelf(--section-headers)
if(readelf_output MATCHES "\\] \\.comment ")
    list(APPEND faults "it keeps the section .comment, which a package's strip removes")
endif()
if(NOT readelf_output MATCHES "\\] \\.note\\.gnu\\.build-id ")
    list(APPEND faults "it lost its build id (.note.gnu.build-id)")
endif()

if(faults)
    list(JOIN faults "; " faults)
    message(FATAL_ERROR "${PROGRAM}: ${faults}")
endif()
message(STATUS "${PROGRAM}: read-only relocations, bound at start when linked dynamically, "
               "stack protected, stripped of .comment, its build id kept")
