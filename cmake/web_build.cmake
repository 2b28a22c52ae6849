# The web preset's own tree, which is this machine's. emscripten builds the
# program in a tree nested in it, wasm/, from the same files, its own
# toolchain there (its flags are the web backend's, in
# platform/web/backend.cmake). This tree runs the program-level tests
# against the program's Node.js form, with the same cases and expected bytes
# as for the native program, and makes the page around its page form.
# Without emscripten or Node.js the layer is reported as skipped, by a test
# of its own.
find_program(TARIH_EMCC emcc)
find_program(TARIH_NODE NAMES node nodejs)
if(TARIH_EMCC)
    # emcc is a link to emscripten's own directory, which holds its toolchain.
    get_filename_component(emscripten_root ${TARIH_EMCC} REALPATH)
    get_filename_component(emscripten_root ${emscripten_root} DIRECTORY)
    set(TARIH_EMSCRIPTEN_TOOLCHAIN
        ${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake CACHE FILEPATH
        "emscripten's CMake toolchain file")
endif()

enable_testing()
include(${PROJECT_SOURCE_DIR}/cmake/test_programs.cmake)
if(NOT TARIH_EMCC OR NOT EXISTS "${TARIH_EMSCRIPTEN_TOOLCHAIN}" OR NOT TARIH_NODE)
    if(NOT TARIH_NODE)
        set(missing "node not found")
    else()
        set(missing "emscripten (emcc and its CMake toolchain) not found")
    endif()
    skipped_tests(web_program_skipped "The WebAssembly program" "${missing}")
    return()
endif()

# The nested tree builds the program alone: its tests are this tree's. A
# warning fails it as it fails this one.
include(ExternalProject)
set(TARIH_WEB_BUILD ${CMAKE_BINARY_DIR}/wasm)
ExternalProject_Add(tarih_web
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${TARIH_WEB_BUILD}
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS
        -DCMAKE_TOOLCHAIN_FILE=${TARIH_EMSCRIPTEN_TOOLCHAIN}
        -DCMAKE_CROSSCOMPILING_EMULATOR=${TARIH_NODE}
        -DCMAKE_BUILD_TYPE=MinSizeRel
        -DTARIH_BUILD_TESTS=OFF
        -DTARIH_BUILD_BENCH=OFF
        -DTARIH_WEB_OUTPUT_DIRECTORY=${CMAKE_BINARY_DIR}
        -DCMAKE_COMPILE_WARNING_AS_ERROR=${CMAKE_COMPILE_WARNING_AS_ERROR}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS
        ${CMAKE_BINARY_DIR}/tarih_sorgu.js
        ${CMAKE_BINARY_DIR}/site/tarih_sorgu.js
        ${CMAKE_BINARY_DIR}/site/tarih_sorgu.wasm
    USES_TERMINAL_BUILD ON
)

# What the tests run: the Node.js form, under the emulator of the web build
# as a cross build's programs run under theirs.
set(TARIH_TESTED_PROGRAM ${CMAKE_BINARY_DIR}/tarih_sorgu.js)
set(TARIH_TESTED_PROGRAM_TARGET tarih_web)
set(TARIH_TESTED_PROGRAM_EMULATOR ${TARIH_NODE})
# The page's form, which the terminal tests run too.
set(TARIH_WEB_PAGE_PROGRAM ${CMAKE_BINARY_DIR}/site/tarih_sorgu.js)
add_subdirectory(tests)

# The npm package of the Node.js form, and its tests installed.
include(${PROJECT_SOURCE_DIR}/cmake/npm_package.cmake)

# The page around the program, and its tests in a browser.
include(${PROJECT_SOURCE_DIR}/cmake/web_site.cmake)
