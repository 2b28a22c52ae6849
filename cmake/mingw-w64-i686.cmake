# Cross build for 32-bit Windows consoles with Debian's mingw-w64 (i686,
# POSIX thread model). The result runs on Windows, or on Linux under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(TARIH_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${TARIH_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARIH_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TARIH_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TARIH_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything of the C and C++ libraries is linked in: the program then needs
# no DLL beyond those of the system itself.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
