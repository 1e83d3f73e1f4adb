#!/usr/bin/env bash
# Configures and builds into ./build (extra arguments go to cmake's configure step).
set -euo pipefail
cd "$(dirname "$0")/.."
werror=OFF
if [ "${CI:-}" = "true" ] || [ "${TANGRELLE_WERROR:-}" = "ON" ]; then werror=ON; fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTANGRELLE_WERROR=$werror "$@" >/dev/null
cmake --build build -j "$(nproc)"
