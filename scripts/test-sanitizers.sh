#!/usr/bin/env bash
# Builds the game and its tests with clang, AddressSanitizer (leak detection on) and
# UndefinedBehaviorSanitizer into ./build-asan and runs every test there. Any finding fails
# the run. Extra arguments go to ctest (e.g. -R Store to run a part).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${TANGRELLE_JOBS:-$(nproc)}
cmake -S . -B build-asan -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTANGRELLE_SANITIZE=ON \
  -DTANGRELLE_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# SDL and its image library are built without frame pointers, so the fast unwinder loses
# their frames and a suppression naming one of them never matches: allocation stacks are
# taken the slow way, 10 frames deep (about twice the run time of the fast way).
export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0:malloc_context_size=10:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1
export LSAN_OPTIONS=suppressions=$root/scripts/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 900 "$@"
