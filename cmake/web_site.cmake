# The web page around the WebAssembly program: the site in one folder, and
# the same page as one self-contained file.
#
#   <site>/index.html, page.css, page.js, and the scripts it uses   the page
#   <site>/xterm.js, xterm.css       the terminal, from npm (package-lock.json),
#   <site>/xterm.LICENSE.txt         and its licence
#   <site>/tarih_sorgu.js, .wasm     the program's page form, built by
#                                    TARIH_WEB_PROGRAM_TARGET
#   <site>/manifest.webmanifest      the served site as an installable app:
#   <site>/icon_*.png,               its manifest, its icons (drawn in
#          apple-touch-icon.png      page/icon.svg, rendered by rsvg-convert),
#   <site>/service_worker.js         and the worker that keeps all the files
#                                    above for use offline
#   <site>/tarih_sorgu.html          the page in one file, the module in it,
#                                    as an app neither needs nor can be
#
# <site> is TARIH_WEB_SITE (by default site/ in the build folder). The npm
# packages are installed with `npm ci` into npm/ in the build folder, so that
# the source tree stays as it is; the browser tests take puppeteer-core from
# there. The steps that make a file of the site from others (xterm.js from
# its package, the page in one file, the worker with its list) are node
# scripts in web_site/ beside this file. Then the browser tests
# (tests/web_console) are added.
set(TARIH_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the web page's site is made")
if(NOT TARIH_WEB_PROGRAM_TARGET)
    set(TARIH_WEB_PROGRAM_TARGET tarih_web)
endif()

find_program(TARIH_NPM npm)
if(NOT TARIH_NODE)
    find_program(TARIH_NODE NAMES node nodejs)
endif()
find_program(TARIH_RSVG_CONVERT rsvg-convert)
if(NOT TARIH_NPM OR NOT TARIH_NODE OR NOT TARIH_RSVG_CONVERT)
    if(NOT TARIH_RSVG_CONVERT)
        set(missing "rsvg-convert (Debian's librsvg2-bin), which renders the app's icons, not found")
    else()
        set(missing "npm or node not found")
    endif()
    skipped_tests(web_console_skipped "The web page and its browser tests" "${missing}")
    return()
endif()

# The packages as the lock file pins them, installed again when it changes
# (cmake/npm_ci.cmake). It has the terminal, so that what it says of the
# registry is seen as it starts, not when it ends.
set(TARIH_NPM_DIRECTORY ${CMAKE_BINARY_DIR}/npm)
set(npm_installed ${TARIH_NPM_DIRECTORY}/node_modules/.package-lock.json)
add_custom_command(OUTPUT ${npm_installed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TARIH_NPM_DIRECTORY}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/package.json
            ${PROJECT_SOURCE_DIR}/package-lock.json ${TARIH_NPM_DIRECTORY}
    COMMAND ${CMAKE_COMMAND} -D npm=${TARIH_NPM} -P ${PROJECT_SOURCE_DIR}/cmake/npm_ci.cmake
    WORKING_DIRECTORY ${TARIH_NPM_DIRECTORY}
    DEPENDS ${PROJECT_SOURCE_DIR}/package.json ${PROJECT_SOURCE_DIR}/package-lock.json
            ${PROJECT_SOURCE_DIR}/cmake/npm_ci.cmake
    COMMENT "Installing the page's npm packages (npm ci)"
    USES_TERMINAL
    VERBATIM)

set(page_directory ${PROJECT_SOURCE_DIR}/page)
set(site_steps ${PROJECT_SOURCE_DIR}/cmake/web_site)
set(page_files index.html page.css page.js start_failure.js line_discipline.js terminal_fit.js
    terminal_input.js screen_reader.js program_module.js web_app.js manifest.webmanifest)
set(xterm_directory ${TARIH_NPM_DIRECTORY}/node_modules/@xterm/xterm)
set(site_files)
foreach(file IN LISTS page_files)
    list(APPEND site_files ${TARIH_WEB_SITE}/${file})
    add_custom_command(OUTPUT ${TARIH_WEB_SITE}/${file}
        COMMAND ${CMAKE_COMMAND} -E copy ${page_directory}/${file} ${TARIH_WEB_SITE}/${file}
        DEPENDS ${page_directory}/${file}
        VERBATIM)
endforeach()
# xterm.js without the name of its source map, which the site leaves out.
add_custom_command(OUTPUT ${TARIH_WEB_SITE}/xterm.js ${TARIH_WEB_SITE}/xterm.css
                          ${TARIH_WEB_SITE}/xterm.LICENSE.txt
    COMMAND ${TARIH_NODE} ${site_steps}/copy_xterm.js ${xterm_directory} ${TARIH_WEB_SITE}
    DEPENDS ${npm_installed} ${site_steps}/copy_xterm.js
    VERBATIM)
list(APPEND site_files ${TARIH_WEB_SITE}/xterm.js ${TARIH_WEB_SITE}/xterm.css
     ${TARIH_WEB_SITE}/xterm.LICENSE.txt)

# The app's icons from its one drawing: as drawn, with its corners clear,
# and with the drawing's background filling the corners, as the maskable
# icon must be (a phone cuts it to a shape of its own) and the touch icon
# (which iOS would fill with black).
set(icon_source ${page_directory}/icon.svg)
set(icon_background "#1d1f21")
set(icon_names)
function(site_icon name size)
    set(filled)
    if(ARGN STREQUAL "FILLED")
        set(filled --background-color=${icon_background})
    endif()
    add_custom_command(OUTPUT ${TARIH_WEB_SITE}/${name}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${TARIH_WEB_SITE}
        COMMAND ${TARIH_RSVG_CONVERT} --width=${size} --height=${size} ${filled}
                --output=${TARIH_WEB_SITE}/${name} ${icon_source}
        DEPENDS ${icon_source}
        VERBATIM)
    set(icon_names ${icon_names} ${name} PARENT_SCOPE)
endfunction()
site_icon(icon_192.png 192)
site_icon(icon_512.png 512)
site_icon(icon_maskable_512.png 512 FILLED)
site_icon(apple-touch-icon.png 180 FILLED)
foreach(name IN LISTS icon_names)
    list(APPEND site_files ${TARIH_WEB_SITE}/${name})
endforeach()

set(program_files ${TARIH_WEB_SITE}/tarih_sorgu.js ${TARIH_WEB_SITE}/tarih_sorgu.wasm)

# The one list of the site's files, by name: what index.html may name, what
# the page in one file takes its scripts and their hashes from, and what the
# worker keeps.
set(site_names)
foreach(file IN LISTS site_files program_files)
    get_filename_component(name ${file} NAME)
    list(APPEND site_names ${name})
endforeach()

add_custom_command(OUTPUT ${TARIH_WEB_SITE}/tarih_sorgu.html
    COMMAND ${TARIH_NODE} ${site_steps}/single_page.js ${TARIH_WEB_SITE}
            ${TARIH_WEB_SITE}/tarih_sorgu.html ${site_names}
    DEPENDS ${site_files} ${program_files} ${site_steps}/single_page.js
            ${TARIH_WEB_PROGRAM_TARGET}
    VERBATIM)
# The worker, named for this build by its own code and the bytes of every
# file it keeps.
set(site_worker ${TARIH_WEB_SITE}/service_worker.js)
add_custom_command(OUTPUT ${site_worker}
    COMMAND ${TARIH_NODE} ${site_steps}/site_worker.js ${TARIH_WEB_SITE}
            ${page_directory}/service_worker.js ${site_worker} ${PROJECT_VERSION} ${site_names}
    DEPENDS ${site_files} ${program_files} ${page_directory}/service_worker.js
            ${site_steps}/site_worker.js ${TARIH_WEB_PROGRAM_TARGET}
    VERBATIM)
add_custom_target(web_site ALL DEPENDS ${site_files} ${site_worker} ${TARIH_WEB_SITE}/tarih_sorgu.html)
add_dependencies(web_site ${TARIH_WEB_PROGRAM_TARGET})

if(TARIH_BUILD_TESTS)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/web_console ${CMAKE_BINARY_DIR}/tests/web_console)
endif()

# The site as a package, tarih-sorgu-<version>-web.zip in the build folder
# (`cmake --build build/web --target web_package`): one folder with the
# site, README.txt and LICENSE.txt, made by cmake/web_zip.cmake with fixed
# modes, sorted entries and the time of the last commit, so that one commit
# gives the same bytes anywhere (packaging/check_reproducible).
configure_file(${PROJECT_SOURCE_DIR}/packaging/web/README.txt.in ${CMAKE_BINARY_DIR}/README.txt @ONLY)
set(web_package_name tarih-sorgu-${PROJECT_VERSION}-web)
set(web_package ${CMAKE_BINARY_DIR}/${web_package_name}.zip)
set(web_package_files ${site_files} ${program_files} ${site_worker} ${TARIH_WEB_SITE}/tarih_sorgu.html
    ${CMAKE_BINARY_DIR}/README.txt ${PROJECT_SOURCE_DIR}/LICENSE)
add_custom_command(OUTPUT ${web_package}
    COMMAND ${CMAKE_COMMAND} -D "name=${web_package_name}" -D "zip=${web_package}"
            -D "source=${PROJECT_SOURCE_DIR}" -D "files=${web_package_files}"
            -P ${PROJECT_SOURCE_DIR}/cmake/web_zip.cmake
    DEPENDS ${web_package_files} ${PROJECT_SOURCE_DIR}/cmake/web_zip.cmake web_site
    VERBATIM)
add_custom_target(web_package DEPENDS ${web_package})
