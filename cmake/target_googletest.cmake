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

set(BUILD_GMOCK OFF)
set(INSTALL_GTEST OFF)
# SYSTEM: its headers are not ours to warn about.
add_subdirectory(${TARIH_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# Its sources are built as they come: their warnings (GCC 12 finds a false
# -Wrestrict in the library's inlined strings) are not this program's.
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)
if(NOT TARGET GTest::gtest OR NOT TARGET GTest::gtest_main)
    message(FATAL_ERROR "${TARIH_GOOGLETEST_SOURCE} does not make GTest::gtest and GTest::gtest_main")
endif()
