# The platform layer in the build: the one backend of the system that the
# program is built for, chosen here and nowhere else, and the one way in
# which every backend makes the program over it.
#
#   tarih_program(<target> [OPTIMISED_ACROSS_FILES] [LINK_OPTIONS <option>...])
#
# The program <target>: the entry point and the backend's sources over the
# core, linked with what the backend's link needs. Each backend's folder
# has a backend.cmake that lists its sources in TARIH_PLATFORM_SOURCES (the
# backend's tests link them too) and then calls this: the POSIX and Windows
# backends once, the web backend once over each of its two hosts. The entry
# point and the backend are compiled once, as the core is, into
# tarih_program_objects, however many programs are linked from them. An
# optimised build hardens the program as a distribution hardens the
# programs it ships (cmake/hardening.cmake; nothing in the other builds).
# With OPTIMISED_ACROSS_FILES a release build optimises the core and the
# backend across their files.
include(${PROJECT_SOURCE_DIR}/cmake/hardening.cmake)
set(TARIH_PROGRAM_ENTRY ${PROJECT_SOURCE_DIR}/program/main.cpp)

function(tarih_program target)
    cmake_parse_arguments(PARSE_ARGV 1 program "OPTIMISED_ACROSS_FILES" "" "LINK_OPTIONS")
    if(NOT TARGET tarih_program_objects)
        add_library(tarih_program_objects OBJECT ${TARIH_PROGRAM_ENTRY} ${TARIH_PLATFORM_SOURCES})
        target_link_libraries(tarih_program_objects PUBLIC tarih_core)
        target_compile_options(tarih_program_objects PRIVATE ${TARIH_PROGRAM_COMPILE_OPTIONS})
        foreach(objects IN ITEMS tarih_core tarih_program_objects)
            target_compile_options(${objects} PRIVATE ${TARIH_HARDENING_COMPILE_OPTIONS})
        endforeach()
    endif()
    add_executable(${target})
    target_link_libraries(${target} PRIVATE tarih_core tarih_program_objects)
    target_link_options(${target} PRIVATE ${program_LINK_OPTIONS} ${TARIH_HARDENING_LINK_OPTIONS})
    if(program_OPTIMISED_ACROSS_FILES AND CMAKE_BUILD_TYPE STREQUAL "Release")
        set_property(TARGET tarih_core tarih_program_objects ${target}
                     PROPERTY INTERPROCEDURAL_OPTIMIZATION ON)
    endif()
endfunction()

if(EMSCRIPTEN)
    include(${CMAKE_CURRENT_LIST_DIR}/web/backend.cmake)
elseif(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/win32/backend.cmake)
else()
    include(${CMAKE_CURRENT_LIST_DIR}/posix/backend.cmake)
endif()
