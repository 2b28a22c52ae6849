# The Windows backend, a file per concern: the process, the streams, the
# error numbers of its calls and the rules about them, the pause's
# interpreter and memory; and from platform/common/ what it shares with the
# other backends. The toolchain links the C and C++ libraries in
# (cmake/mingw-w64-i686.cmake), so the link needs nothing more here.
set(TARIH_PLATFORM_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../common/stream_line.cpp
    ${CMAKE_CURRENT_LIST_DIR}/error_numbers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/error_rules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/interpreter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/memory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/process.cpp
    ${CMAKE_CURRENT_LIST_DIR}/streams.cpp
)
tarih_program(tarih_sorgu)
