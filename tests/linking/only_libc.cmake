# Checks that a built program needs the C library alone at run time.
#
#   cmake -DREADELF=<readelf> -DPROGRAM=<program> -P only_libc.cmake
#
# Linked dynamically, its one NEEDED entry must be libc.so.6: a library that
# no symbol needs is not loaded, and the program uses nothing of the C++
# run-time (its containers, operator new, exceptions, type information,
# guarded statics). The dynamic loader that the program names as its
# interpreter may be needed beside it, since it is loaded in any case: on
# 64-bit ARM the stack protector's guard value is the loader's
# __stack_chk_guard. Linked statically, as the 32-bit x86 build is, it has no
# NEEDED entries to read, and its symbol table must then hold nothing of
# that run-time.
foreach(variable IN ITEMS READELF PROGRAM)
    if(NOT ${variable})
        message(FATAL_ERROR "only_libc.cmake: give -D${variable}=...")
    endif()
endforeach()

execute_process(COMMAND ${READELF} --wide --dynamic ${PROGRAM}
    OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${READELF} cannot read ${PROGRAM}")
endif()

if(dynamic MATCHES "There is no dynamic section")
    execute_process(COMMAND ${READELF} --wide --syms ${PROGRAM}
        OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${READELF} cannot read the symbols of ${PROGRAM}")
    endif()
    # The C++ run-time's own names: the std namespace, operator new and
    # delete, type information, the exception personality and the guards of
    # function-local statics. The C library's __cxa_atexit is none of them.
    string(REGEX MATCHALL
        " (_ZN?K?St[A-Za-z0-9_]*|_Z(nw|na|dl|da)[A-Za-z0-9_]*|_ZT[ISV][A-Za-z0-9_]*|__gxx_personality[A-Za-z0-9_]*|__cxa_(guard|throw|begin_catch|allocate_exception|pure_virtual)[A-Za-z0-9_]*)\n"
        found "${symbols}")
    if(found)
        list(REMOVE_DUPLICATES found)
        list(SUBLIST found 0 10 found)
        string(REPLACE "\n" "" found "${found}")
        message(FATAL_ERROR "${PROGRAM} is linked statically and holds the C++ run-time:${found}")
    endif()
    message(STATUS "${PROGRAM}: linked statically, with nothing of the C++ run-time")
    return()
endif()

execute_process(COMMAND ${READELF} --wide --program-headers ${PROGRAM}
    OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${READELF} cannot read the program headers of ${PROGRAM}")
endif()
set(loader "")
if(headers MATCHES "Requesting program interpreter: ([^]\n]+)\\]")
    get_filename_component(loader "${CMAKE_MATCH_1}" NAME)
endif()

string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]*\\]" entries "${dynamic}")
set(needed)
foreach(entry IN LISTS entries)
    string(REGEX REPLACE ".*\\[([^]]*)\\]" "\\1" library "${entry}")
    if(NOT library STREQUAL loader)
        list(APPEND needed ${library})
    endif()
endforeach()
if(NOT needed STREQUAL "libc.so.6")
    list(JOIN needed " " needed)
    message(FATAL_ERROR "${PROGRAM} needs [${needed}], not libc.so.6 alone")
endif()
message(STATUS "${PROGRAM}: needs libc.so.6 alone")
