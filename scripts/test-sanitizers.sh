#!/usr/bin/env bash
# Builds the game and its tests with clang, AddressSanitizer (leak detection on) and
# UndefinedBehaviorSanitizer into ./build-asan and runs every test there. Any finding fails
# the run. Extra arguments go to ctest instead (e.g. -R Store to run a part).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${TANGRELLE_JOBS:-$(nproc)}
cmake -S . -B build-asan -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTANGRELLE_SANITIZE=ON \
  -DTANGRELLE_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
common=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1
export LSAN_OPTIONS=suppressions=$root/scripts/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
run() { ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 900 "$@"; }
if [ $# -gt 0 ]; then
  ASAN_OPTIONS=$common run "$@"
  exit
fi
# SDL and its image library are built without frame pointers: the fast unwinder loses their
# frames, so a leak inside SDL_image is recorded as coming from libSDL2 and the test, and the
# suppression naming the loader cannot match. The picture-loading tests (where that leak
# occurs) therefore record allocation stacks the slow way. Everything else keeps the fast
# way: the slow unwinder deadlocks inside Mesa's shader compiler (it allocates while holding
# the lock of the unwind tables that the slow unwinder needs), and it takes twice the time.
pictures='^Sprites\.'
# The tests on a GPU renderer (Mesa's software OpenGL through the offscreen driver: the
# suites named ...OnAGpuRenderer) end with leaks inside the GL driver, which is unloaded
# before the leak check runs: its frames read "<unknown module>" and no suppression can name
# them. Those tests run with leak detection off; every other check stays on.
gpu='OnAGpuRenderer\.'
ASAN_OPTIONS=$common:fast_unwind_on_malloc=0:malloc_context_size=10 run -R "$pictures"
ASAN_OPTIONS=${common/detect_leaks=1/detect_leaks=0} run -R "$gpu"
ASAN_OPTIONS=$common run -E "$pictures|$gpu"
