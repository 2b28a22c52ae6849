# The POSIX backend, a file per concern: the streams, the read request and
# the wait for a descriptor, the typed line at a terminal, the pause's
# interpreter, memory, and the process itself; and from platform/common/
# what it shares with the other backends.
set(TARIH_PLATFORM_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../common/process_lists.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../common/stream_line.cpp
    ${CMAKE_CURRENT_LIST_DIR}/descriptor_requests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/interpreter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/memory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/process.cpp
    ${CMAKE_CURRENT_LIST_DIR}/streams.cpp
    ${CMAKE_CURRENT_LIST_DIR}/terminal_line.cpp
)
# A shared library that no symbol of the program needs is not loaded.
set(TARIH_PLATFORM_LINK_OPTIONS -Wl,--as-needed)
