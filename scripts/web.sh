#!/usr/bin/env bash
# The browser build. Subcommands (several may follow each other; none: deps libs build):
#   deps   installs the tool chain (Debian's emscripten, fonttools, brotli, vorbis-tools), the
#          three browsers of the tests (chromium, firefox-esr, WebKitGTK's driver) with Xvfb and
#          PulseAudio for them, and the browser tests' npm packages (tests/web, from its lockfile)
#   libs   builds the web libraries from Debian source packages into the per-user cache
#          (once per machine: every clone reuses them; see scripts/web/libs.sh)
#   build  builds the page into build-web/page (needs the native build in build/ for the
#          clip synthesizer and the icon tool: made when missing)
#   serve [PORT]  serves the page on http://127.0.0.1:PORT/ (default 8765), until Ctrl-C
#   test   the browser tests: Debian's chromium through playwright-core on a phone viewport,
#          then firefox-esr (puppeteer-core) and WebKitGTK (selenium-webdriver) under Xvfb
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/web/env.sh

deps() {
  local packages=(emscripten chromium python3-fonttools python3-brotli vorbis-tools dpkg-dev nodejs npm
                  fonts-motoya-l-maruberi cmake pkg-config
                  firefox-esr webkit2gtk-driver xvfb xauth pulseaudio) missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # A node from elsewhere (with its own npm) will do for the tests.
  if command -v node > /dev/null && command -v npm > /dev/null; then
    missing=("${missing[@]/nodejs}"); missing=("${missing[@]/npm}")
  fi
  read -r -a missing <<< "${missing[*]}"
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo_cmd=(); [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
  if [ ! -d tests/web/node_modules/playwright-core ] || [ ! -d tests/web/node_modules/puppeteer-core ] ||
     [ ! -d tests/web/node_modules/selenium-webdriver ] ||
     [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

libs() { bash scripts/web/libs.sh > /dev/null; }

build() {
  local prefix
  prefix=$(bash scripts/web/libs.sh --print)
  [ -f "$prefix/.complete" ] || libs
  [ -x build/tangrelle-synth ] && [ -x build/tangrelle-icon ] || bash scripts/build.sh
  # New web libraries (another key): configure afresh, as CMake keeps the libraries it found.
  if [ -f build-web/CMakeCache.txt ] && ! grep -qxF "SQLite3_LIBRARY:FILEPATH=$prefix/lib/libsqlite3.a" build-web/CMakeCache.txt; then
    rm -f build-web/CMakeCache.txt
  fi
  PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH= \
    emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
      -DTANGRELLE_HOST_BUILD="$PWD/build" -DTANGRELLE_BUILD_TESTS=OFF -DTANGRELLE_BUILD_BENCH=OFF > /dev/null
  PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig cmake --build build-web -j "${TG_WEB_JOBS:-$(nproc)}"
}

serve() { exec python3 tools/web/serve.py build-web/page "${1:-8765}"; }

run_tests() {
  build
  node --test tests/web/
}

[ $# -gt 0 ] || set -- deps libs build
while [ $# -gt 0 ]; do
  case "$1" in
    deps) deps ;;
    libs) libs ;;
    build) build ;;
    serve) shift; serve "${1:-}" ;;
    test) run_tests ;;
    *) echo "usage: scripts/web.sh [deps|libs|build|serve [PORT]|test]..." >&2; exit 2 ;;
  esac
  shift
done
