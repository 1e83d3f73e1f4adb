#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (no display or sound card needed);
# then the same tests under the sanitizers and each fuzz target briefly. Each step's time is
# said as it ends (CI has a time limit).
set -euo pipefail
cd "$(dirname "$0")/.."
step() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  echo "test.sh: $name took $((SECONDS - start)) s (total $SECONDS s)"
}
step "installing" bash scripts/install-deps.sh
step "the native build" bash scripts/build.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
step "the native tests" ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600
# The browser build and its tests in chromium, firefox-esr and WebKitGTK (the web libraries
# are built once per machine).
step "the browser tool chain" bash scripts/web.sh deps
step "the browser build" bash scripts/web.sh build
step "the browser tests" bash scripts/web.sh test
# Checked builds in build-fuzz/ and build-asan/ (the sanitizer run last, so the run ends on
# the test runner's summary).
step "fuzzing" bash scripts/fuzz.sh all "${TANGRELLE_FUZZ_SECONDS:-20}"
step "the sanitizer suite" bash scripts/test-sanitizers.sh
