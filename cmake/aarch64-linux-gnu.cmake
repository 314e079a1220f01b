# Cross-compiling for 64-bit ARM Linux with Debian's cross compiler, against the arm64 libraries
# installed beside the native ones (multiarch: /usr/lib/aarch64-linux-gnu). `./dev arm64` uses it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Libraries, headers and CMake packages of the target only; programs (npm, sox, ...) of this
# machine. The multiarch tree shares /usr with the native one, so the root is / and the
# architecture's own folders are told apart by CMAKE_LIBRARY_ARCHITECTURE.
set(CMAKE_FIND_ROOT_PATH /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkgconf's wrapper reads the arm64 .pc files only.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config)

# The build's own programs (the test lister, ctest's commands) run through qemu's user-mode
# emulator. The arm64 loader and libraries sit at their multiarch places, so it needs no -L.
find_program(SPROUT_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SPROUT_QEMU_AARCH64})
