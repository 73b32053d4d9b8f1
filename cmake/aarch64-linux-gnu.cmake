# Cross build for 64-bit Arm Linux with Debian's cross compiler (g++-aarch64-linux-gnu); the test
# binaries and the headless runner run under Debian's user-mode emulator (qemu-user-static), with the
# target's libraries from the cross compiler's own folder.
#   cmake -S . -B build/arm -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(GAME_TARGET_ROOT /usr/aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L ${GAME_TARGET_ROOT})

# Libraries and their headers come from the target's folder only; programs (python3, pkg-config)
# from the host. The header-only libraries are taken from the host by cmake/CrossDependencies.cmake.
set(CMAKE_FIND_ROOT_PATH ${GAME_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# This build's defaults: no benchmarks (the target's benchmark library is not installed), and video
# clips' lengths from their sidecars, without pictures or sound (the target's FFmpeg cannot be
# installed beside the host's).
set(GAME_BENCH OFF CACHE BOOL "build the benchmarks")
set(GAME_VIDEO_PROBE OFF CACHE BOOL "read and decode video clips with FFmpeg's libraries")
