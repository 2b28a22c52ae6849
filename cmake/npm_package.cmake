# The npm package tarih-sorgu: the program's Node.js form as the command of
# the package, so that `npx tarih-sorgu` runs it at any terminal that has
# Node.js (docs/node.md).
#
#   <build>/npm/tarih-sorgu-<version>.tgz    target npm_package, made with
#                                           npm pack (cmake/npm_pack.cmake)
#
# Its files are the program (the one file with its module inside, run by
# its #!/usr/bin/env node line), README.md (packaging/npm/) and LICENSE; its
# manifest is packaging/npm/package.json.in, with the project's version and
# the lowest Node.js that its tests run (tests/npm/), which its
# engines.node names. Then the package's tests are added.
set(TARIH_LOWEST_NODE 18.20.4)
set(TARIH_NPM_TARBALL ${CMAKE_BINARY_DIR}/npm/tarih-sorgu-${PROJECT_VERSION}.tgz)
set(npm_package_folder ${CMAKE_BINARY_DIR}/npm_package)
configure_file(${PROJECT_SOURCE_DIR}/packaging/npm/package.json.in
               ${npm_package_folder}/package.json @ONLY)

find_program(TARIH_NPM npm)
if(NOT TARIH_NPM)
    skipped_tests(npm_package_skipped "The npm package and its tests" "npm not found")
    return()
endif()
add_custom_command(OUTPUT ${TARIH_NPM_TARBALL}
    COMMAND ${CMAKE_COMMAND} -D npm=${TARIH_NPM} -D program=${TARIH_TESTED_PROGRAM}
            -D manifest=${npm_package_folder}/package.json -D source=${PROJECT_SOURCE_DIR}
            -D staging=${npm_package_folder}/tarih-sorgu -D destination=${CMAKE_BINARY_DIR}/npm
            -D tarball=${TARIH_NPM_TARBALL} -P ${PROJECT_SOURCE_DIR}/cmake/npm_pack.cmake
    DEPENDS ${TARIH_TESTED_PROGRAM} ${npm_package_folder}/package.json
            ${PROJECT_SOURCE_DIR}/packaging/npm/README.md ${PROJECT_SOURCE_DIR}/LICENSE
            ${PROJECT_SOURCE_DIR}/cmake/npm_pack.cmake ${TARIH_TESTED_PROGRAM_TARGET}
    COMMENT "Making the npm package (npm pack): ${TARIH_NPM_TARBALL}"
    VERBATIM)
add_custom_target(npm_package ALL DEPENDS ${TARIH_NPM_TARBALL})

if(TARIH_BUILD_TESTS)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/npm ${CMAKE_BINARY_DIR}/tests/npm)
endif()
