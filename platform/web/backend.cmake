# The web backend, a file per concern as the others have, and the program
# that it makes as WebAssembly with emscripten: two programs linked from the
# same objects, one over each of its hosts, the JavaScript libraries in
# this folder.
#
#   <dir>/tarih_sorgu.js          run by Node.js (node_host.js), its streams
#                                 the process's descriptors; one file, the
#                                 module inside
#   <dir>/site/tarih_sorgu.js     for a web page and its terminal
#   <dir>/site/tarih_sorgu.wasm   (browser_host.js), the module beside it
#
# <dir> is TARIH_WEB_OUTPUT_DIRECTORY, by default the build directory.
set(TARIH_PLATFORM_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../common/process_lists.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../common/stream_line.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../common/typed_line.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../common/write_failure.cpp
    ${CMAKE_CURRENT_LIST_DIR}/host_requests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/interpreter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/memory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/process.cpp
    ${CMAKE_CURRENT_LIST_DIR}/streams.cpp
    ${CMAKE_CURRENT_LIST_DIR}/terminal_line.cpp
)

set(TARIH_WEB_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} CACHE PATH
    "Where the Node.js form goes; the page's form goes into its site/")

# What both forms are: the program's own memory grows when it must, as a
# native heap does, and nothing of the C library's files and streams is
# linked in, since the backend writes through its host.
set(web_common_options -sALLOW_MEMORY_GROWTH=1 -sFILESYSTEM=0)

# Debian's emcc needs its JavaScript modules (acorn) from the system's
# Node.js library path to optimise what it links, so each link runs with
# that path in its environment.
set(web_link_launcher ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

set(web_host_directory ${CMAKE_CURRENT_LIST_DIR})
function(web_form target host directory)
    # The entry point and the backend are compiled once for both forms
    # (platform/platform.cmake).
    tarih_program(${target} LINK_OPTIONS ${web_common_options}
        "SHELL:--js-library ${web_host_directory}/${host}" ${ARGN})
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME tarih_sorgu
        RUNTIME_OUTPUT_DIRECTORY ${directory}
        LINK_DEPENDS ${web_host_directory}/${host}
        CXX_LINKER_LAUNCHER "${web_link_launcher}")
endfunction()

# Node.js runs main at once, and every host call returns only when it is
# done. The module is inside the script (Node cannot fetch it by path), and
# its first line, #!/usr/bin/env node, lets a system start it as a command,
# as the npm package does.
web_form(tarih_sorgu node_host.js ${TARIH_WEB_OUTPUT_DIRECTORY}
    -sENVIRONMENT=node -sSINGLE_FILE=1 "SHELL:--extern-pre-js ${web_host_directory}/node_command.js")
set_property(TARGET tarih_sorgu APPEND PROPERTY LINK_DEPENDS ${web_host_directory}/node_command.js)

# A page starts each run itself (createTarihSorgu, then start()), and the
# program waits for a typed line without blocking the page: ASYNCIFY keeps
# its state across tarih_host_read, the one call that waits.
web_form(tarih_sorgu_site browser_host.js ${TARIH_WEB_OUTPUT_DIRECTORY}/site
    -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=createTarihSorgu -sINVOKE_RUN=0
    -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=['tarih_host_read']"
    -sEXPORTED_FUNCTIONS=_main "-sEXPORTED_RUNTIME_METHODS=['ccall']")
