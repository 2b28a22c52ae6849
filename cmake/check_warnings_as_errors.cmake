# Checks that a build tree fails on a warning: every compile of the
# project's own sources that the tree makes, in the trees nested in it too
# (the Windows build of the default tree, the web build's emscripten tree),
# has the flag that makes warnings errors. CI builds so (.ci/run sets
# TARIH_WARNINGS_AS_ERRORS, which the presets pass on as
# CMAKE_COMPILE_WARNING_AS_ERROR); a tree that adds a target or a nested
# build without it fails here. Third-party sources that a build copies into
# its tree (GoogleTest from Debian's sources in the cross builds) are not
# the project's, and are left out. A compile that a build makes with a
# command of its own (the npm package's Windows helpers in the web build) is
# in no compile_commands.json: it adds the flag itself.
#
#   cmake -DSOURCE=<source dir> -DBUILD=<build dir> -P check_warnings_as_errors.cmake
if(NOT SOURCE OR NOT BUILD)
    message(FATAL_ERROR "usage: cmake -DSOURCE=<source dir> -DBUILD=<build dir> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
file(REAL_PATH "${SOURCE}" source)
file(REAL_PATH "${BUILD}" build)

file(GLOB_RECURSE databases "${build}/compile_commands.json")
if(NOT databases)
    message(FATAL_ERROR "${build} has no compile_commands.json: configure it first")
endif()

set(checked 0)
set(lacking "")
foreach(database IN LISTS databases)
    file(READ "${database}" entries)
    string(JSON count LENGTH "${entries}")
    if(count EQUAL 0)
        continue()
    endif()
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
        string(JSON file GET "${entries}" ${index} file)
        cmake_path(IS_PREFIX source "${file}" NORMALIZE own)
        cmake_path(IS_PREFIX build "${file}" NORMALIZE generated)
        if(NOT own OR generated)
            continue()
        endif()
        math(EXPR checked "${checked} + 1")
        string(JSON command GET "${entries}" ${index} command)
        if(NOT command MATCHES "(^| )-Werror( |$)")
            string(APPEND lacking "\n  ${file} (${database})")
        endif()
    endforeach()
endforeach()

if(checked EQUAL 0)
    message(FATAL_ERROR "${build} compiles none of the sources of ${source}")
endif()
if(lacking)
    message(FATAL_ERROR "compiled without -Werror, so a warning would not fail the build:${lacking}")
endif()
message(STATUS "${checked} compiles in ${build} fail on a warning")
