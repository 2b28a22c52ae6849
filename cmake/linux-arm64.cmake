# Cross build for 64-bit ARM Linux (aarch64), run under qemu-user: plain
# char is unsigned there.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TARIH_CROSS_TRIPLE aarch64-linux-gnu)
set(TARIH_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
