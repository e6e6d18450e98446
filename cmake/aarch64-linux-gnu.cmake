# The core built for the phones' CPU (arm64) on an x86-64 Debian machine: Debian's
# cross compilers and the arm64 builds of the libraries, installed side by side with
# the host's through multiarch (scripts/deps-arm64.sh). Programs run under qemu-user,
# so ctest and GoogleTest's discovery run the tests as they would on the device.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TALLYDOO_TRIPLE aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${TALLYDOO_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${TALLYDOO_TRIPLE}-g++)

# Multiarch keeps the arm64 libraries in /usr/lib/aarch64-linux-gnu and their headers
# in /usr/include: the whole file system is the sysroot, and find_* looks in the
# aarch64 folders for libraries only, never for programs (those are the host's).
set(CMAKE_LIBRARY_ARCHITECTURE ${TALLYDOO_TRIPLE})
set(CMAKE_FIND_ROOT_PATH /usr/${TALLYDOO_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# pkg-config answers for arm64 only: the host's .pc files would link x86-64 libraries.
# The folder of our own holds what Debian cannot co-install for arm64.
set(ENV{PKG_CONFIG_LIBDIR}
    "/usr/lib/${TALLYDOO_TRIPLE}/pkgconfig:/usr/share/pkgconfig:${CMAKE_CURRENT_LIST_DIR}/pkgconfig-arm64")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Test programs (and GoogleTest's discovery of their cases) run under the emulator;
# the arm64 dynamic loader and libraries are found where multiarch put them.
find_program(TALLYDOO_QEMU NAMES qemu-${CMAKE_SYSTEM_PROCESSOR} qemu-${CMAKE_SYSTEM_PROCESSOR}-static)
if(TALLYDOO_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TALLYDOO_QEMU})
endif()
