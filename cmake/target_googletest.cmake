# GoogleTest for a cross build: the host's installed libraries are for the
# wrong machine, so the target's gtest and gtest_main are built here from the
# sources that Debian's googletest package ships. They name their targets
# as find_package(GTest) does, GTest::gtest and GTest::gtest_main.
set(TARIH_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest sources for cross builds (Debian package googletest)")
if(NOT EXISTS ${TARIH_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources in ${TARIH_GOOGLETEST_SOURCE}: "
                        "apt-get install googletest, or set TARIH_GOOGLETEST_SOURCE")
endif()

# Built without result streaming (--gtest_stream_result_to), which no test
# here uses: it calls getaddrinfo, and glibc warns at every static link of
# a program that does (all the 32-bit x86 build's tests), because
# getaddrinfo needs glibc's shared libraries at run time all the same.
# gtest-port.h turns streaming on for Linux with no way to turn it off, so
# the library and the tests are built from a copy of the sources with that
# one line taken out; the other files are copied as they are.
set(googletest_copy ${CMAKE_BINARY_DIR}/googletest-source)
set(port_header googletest/include/gtest/internal/gtest-port.h)
file(COPY ${TARIH_GOOGLETEST_SOURCE}/CMakeLists.txt DESTINATION ${googletest_copy})
file(COPY ${TARIH_GOOGLETEST_SOURCE}/googletest DESTINATION ${googletest_copy}
     PATTERN gtest-port.h EXCLUDE)
file(READ ${TARIH_GOOGLETEST_SOURCE}/${port_header} port)
set(streaming "#define GTEST_CAN_STREAM_RESULTS_ 1")
string(FIND "${port}" "\n${streaming}\n" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${TARIH_GOOGLETEST_SOURCE}/${port_header} has no line "
                        "\"${streaming}\" to take out: see cmake/target_googletest.cmake")
endif()
string(REPLACE "\n${streaming}\n" "\n/* result streaming left out of this build */\n"
       port "${port}")
# Written only when it changes, so that a new configure rebuilds nothing.
file(WRITE ${CMAKE_BINARY_DIR}/gtest-port.h.new "${port}")
configure_file(${CMAKE_BINARY_DIR}/gtest-port.h.new ${googletest_copy}/${port_header} COPYONLY)

set(BUILD_GMOCK OFF)
set(INSTALL_GTEST OFF)
# SYSTEM: its headers are not ours to warn about.
add_subdirectory(${googletest_copy} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# Its sources are built as they come otherwise: their warnings (GCC 12 finds
# a false -Wrestrict in the library's inlined strings) are not this
# program's, and fail no build where warnings are errors.
foreach(library IN ITEMS gtest gtest_main)
    target_compile_options(${library} PRIVATE -w)
    set_property(TARGET ${library} PROPERTY COMPILE_WARNING_AS_ERROR OFF)
endforeach()
if(NOT TARGET GTest::gtest OR NOT TARGET GTest::gtest_main)
    message(FATAL_ERROR "${TARIH_GOOGLETEST_SOURCE} does not make GTest::gtest and GTest::gtest_main")
endif()
