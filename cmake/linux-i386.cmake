# Cross build for 32-bit x86 Linux (i686), run under qemu-user: 32-bit
# long, size_t and pointers.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TARIH_CROSS_TRIPLE i686-linux-gnu)
set(TARIH_QEMU qemu-i386-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

# Every program is linked statically, the program and its tests, where the
# other builds link dynamically unless TARIH_LINK_STATIC is on: under
# qemu-user 7.2 a dynamically linked 32-bit x86 program that forks never
# comes out of fork in the child (glibc's child side loops), and each
# program-level test starts its child by fork. GoogleTest is built without
# its result streaming, whose getaddrinfo the static glibc warns about
# (cmake/target_googletest.cmake).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
