# The POSIX backend, a file per concern: the process, the streams, the read
# request and the wait for a descriptor, the typed line at a terminal, the
# pause's interpreter and memory; and from platform/common/ what it shares
# with the other backends.
set(TARIH_PLATFORM_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../common/process_lists.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../common/stream_line.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../common/typed_line.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../common/write_failure.cpp
    ${CMAKE_CURRENT_LIST_DIR}/descriptor_requests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/interpreter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/memory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/process.cpp
    ${CMAKE_CURRENT_LIST_DIR}/streams.cpp
    ${CMAKE_CURRENT_LIST_DIR}/terminal_line.cpp
)

# A shared library that no symbol of the program needs is not loaded.
# Linked statically, a run loads no shared libraries, which is most of its
# start-up time and of its resident memory; bench/run measures that build.
# Debian's packages link dynamically, so that is the default.
set(link_options -Wl,--as-needed)
if(TARIH_LINK_STATIC)
    list(APPEND link_options -static)
endif()
tarih_program(tarih_sorgu OPTIMISED_ACROSS_FILES LINK_OPTIONS ${link_options})
unset(link_options)
