#!/usr/bin/env bash
# Builds and runs the benchmarks (arguments go to Google Benchmark).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
exec ./build/tangrelle_bench "$@"
