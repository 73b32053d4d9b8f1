#!/usr/bin/env bash
# Builds and runs every test: the normal build, an AddressSanitizer+UBSan build, and a
# ThreadSanitizer build (the background scene load and the services use threads), with the window's
# frame rates measured after the normal build's tests (reported, not a gate); then a 64-bit Arm
# cross build whose tests run under emulation, and whose scenario results must equal the host's; then
# the fuzz targets, each for a bounded time. Every build treats compiler warnings as errors, and the tests
# include the check of the include arrows between layers.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
jobs="$(nproc)"

run_suite() {
  local dir=$1; shift
  cmake -S . -B "build/$dir" -DGAME_WERROR=ON "$@" > /dev/null
  cmake --build "build/$dir" -j"$jobs"
  (cd "build/$dir" && ctest --output-on-failure -j"$jobs")
}

echo "== normal build"
run_suite test -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== frames per second in the window (reported, not a gate: it fails only when the bench cannot run)"
bench/run_fps.sh build/test/bench/WindowFpsBench
echo "== address and undefined-behaviour sanitizers"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite asan -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=address
echo "== thread sanitizer"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  run_suite tsan -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=thread
echo "== 64-bit Arm cross build: unit tests and scenarios under qemu-aarch64, then host and Arm compared"
run_suite arm -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo
tools/compare_arm.sh build/test/game build/arm/game
echo "== fuzz targets (clang, address and undefined-behaviour sanitizers)"
tools/fuzz.sh 30
echo "all test builds passed"
