# The platform layer in the build: the one backend of the system that the
# program is built for, chosen here and nowhere else. Each backend's folder
# has a backend.cmake that lists its sources in TARIH_PLATFORM_SOURCES and
# adds what its link needs; the web backend's links the program itself, in
# the two forms that its two hosts give it.
if(EMSCRIPTEN)
    include(${CMAKE_CURRENT_LIST_DIR}/web/backend.cmake)
elseif(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/win32/backend.cmake)
else()
    include(${CMAKE_CURRENT_LIST_DIR}/posix/backend.cmake)
endif()
