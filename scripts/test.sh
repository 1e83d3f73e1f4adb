#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (no display or sound card needed);
# then the same tests under the sanitizers and each fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600
# The browser build and its tests in chromium, firefox-esr and WebKitGTK (the web libraries
# are built once per machine).
bash scripts/web.sh deps build test
# Checked builds in build-fuzz/ and build-asan/ (the sanitizer run last, so the run ends on
# the test runner's summary).
bash scripts/fuzz.sh all "${TANGRELLE_FUZZ_SECONDS:-20}"
bash scripts/test-sanitizers.sh
