# Cross build for IBM Z Linux (s390x), run under qemu-user: big-endian, and
# plain char is unsigned.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(TARIH_CROSS_TRIPLE s390x-linux-gnu)
set(TARIH_QEMU qemu-s390x-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
