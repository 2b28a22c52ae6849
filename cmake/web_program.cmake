# The program as WebAssembly (emscripten), in two forms linked from the
# same objects: the core and the web backend, whose host is JavaScript.
#
#   <dir>/tarih_sorgu.js          run by Node.js, its streams the process's
#                                 descriptors; one file, the module inside
#   <dir>/site/tarih_sorgu.js     for a web page and its terminal, with
#   <dir>/site/tarih_sorgu.wasm   the module beside it
#
# <dir> is TARIH_WEB_OUTPUT_DIRECTORY, by default the build directory. The
# hosts are JavaScript libraries in platform/web/.
set(TARIH_WEB_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} CACHE PATH
    "Where the Node.js form goes; the page's form goes into its site/")

add_library(tarih_web_program OBJECT
    program/main.cpp
    platform/common/process_lists.cpp
    platform/common/stream_line.cpp
    platform/web/interpreter.cpp
    platform/web/memory.cpp
    platform/web/process.cpp
    platform/web/streams.cpp
    platform/web/typed_line.cpp
)
target_link_libraries(tarih_web_program PUBLIC tarih_core)
# As the native program: it throws nothing and asks no type at run time.
target_compile_options(tarih_core PRIVATE -fno-exceptions -fno-rtti)
target_compile_options(tarih_web_program PRIVATE -fno-exceptions -fno-rtti)

set(web_host_directory ${PROJECT_SOURCE_DIR}/platform/web)

# Debian's emcc needs its JavaScript modules (acorn) from the system's
# Node.js library path to optimise what it links.
set(web_link_environment ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# What both forms are: the program's own memory grows when it must, as a
# native heap does, and nothing of the C library's files and streams is
# linked in, since the backend writes through its host.
set(web_common_options -sALLOW_MEMORY_GROWTH=1 -sFILESYSTEM=0)

function(web_form target host directory)
    add_executable(${target})
    target_link_libraries(${target} PRIVATE tarih_web_program tarih_core)
    target_link_options(${target} PRIVATE ${web_common_options}
        "SHELL:--js-library ${web_host_directory}/${host}" ${ARGN})
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME tarih_sorgu
        RUNTIME_OUTPUT_DIRECTORY ${directory}
        LINK_DEPENDS ${web_host_directory}/${host}
        RULE_LAUNCH_LINK "${web_link_environment}")
endfunction()

# Node.js runs main at once, and every host call returns only when it is
# done. The module is inside the script (Node cannot fetch it by path).
web_form(tarih_sorgu node_host.js ${TARIH_WEB_OUTPUT_DIRECTORY}
    -sENVIRONMENT=node -sSINGLE_FILE=1)

# A page starts each run itself (createTarihSorgu, then start()), and the
# program waits for a typed line without blocking the page: ASYNCIFY keeps
# its state across tarih_host_read_line, the one call that waits.
web_form(tarih_sorgu_site browser_host.js ${TARIH_WEB_OUTPUT_DIRECTORY}/site
    -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=createTarihSorgu -sINVOKE_RUN=0
    -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=['tarih_host_read_line']"
    -sEXPORTED_FUNCTIONS=_main "-sEXPORTED_RUNTIME_METHODS=['ccall']")
