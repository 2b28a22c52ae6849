# What the Linux cross builds share: Debian's cross compilers for the target
# triple, its libraries as the only place to find the target's files, and
# qemu-user to run the target's programs on this machine. Each target's own
# toolchain file sets TARIH_CROSS_TRIPLE, TARIH_QEMU and the processor, then
# includes this one.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${TARIH_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${TARIH_CROSS_TRIPLE}-g++)

# The emulator is named explicitly, so nothing depends on binfmt_misc, and
# -L points it at the target's loader and shared libraries.
find_program(TARIH_QEMU_PROGRAM ${TARIH_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TARIH_QEMU_PROGRAM} -L /usr/${TARIH_CROSS_TRIPLE})

set(CMAKE_FIND_ROOT_PATH /usr/${TARIH_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
