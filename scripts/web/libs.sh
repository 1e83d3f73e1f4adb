#!/usr/bin/env bash
# Builds the libraries of the browser build (SDL2, SQLite, FreeType, HarfBuzz, SDL2_ttf,
# SDL2_image, SDL2_mixer) for wasm32-emscripten from Debian's own source packages, into a
# prefix under the per-user cache. The prefix is keyed by the source versions below, the
# compiler version and this file, so every clone on the machine (CI's included) reuses it
# and a change of any of them builds a new one.
#   scripts/web/libs.sh          build when missing, print the prefix
#   scripts/web/libs.sh --print  only print the prefix the build would use
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/env.sh"

# Debian source package = version. Pinned: the prefix must match what its key says.
sources=(
  libsdl2=2.26.5+dfsg-1
  sqlite3=3.40.1-2+deb12u2
  freetype=2.12.1+dfsg-5+deb12u4
  harfbuzz=6.0.0+dfsg-3
  libsdl2-ttf=2.20.1+dfsg-2
  libsdl2-image=2.6.3+dfsg-1
  libsdl2-mixer=2.6.2+dfsg-2
)

key=$( { printf '%s\n' "${sources[@]}"; emcc --version 2>/dev/null | head -1; cat "$here/libs.sh"; } \
       | sha256sum | cut -c1-16)
prefix=$TG_WEB_CACHE/libs-$key
if [ "${1:-}" = "--print" ]; then echo "$prefix"; exit 0; fi
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

jobs=${TG_WEB_JOBS:-$(nproc)}
work=$TG_WEB_CACHE/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$work/build" "$work/logs" "$prefix"
P=$prefix
export PKG_CONFIG_LIBDIR=$P/lib/pkgconfig PKG_CONFIG_PATH=

# Source packages come through a private apt configuration (deb-src entries made from the
# system's own deb entries, with their own lists and cache): the system's apt is not touched.
fetch_sources() {
  local apt=$TG_WEB_CACHE/apt
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts"
  : > "$apt/sources.list"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] && sed 's/^Types: deb$/Types: deb-src/' "$f" > "$apt/parts/$(basename "$f")"
  done
  [ -f /etc/apt/sources.list ] && sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > "$apt/sources.list"
  local opts=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/parts"
              -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -q)
  apt-get "${opts[@]}" update > "$work/logs/apt-update.log" 2>&1
  (cd "$work/src" && apt-get "${opts[@]}" source --download-only "${sources[@]}" > "$work/logs/apt-source.log" 2>&1)
  # The archives are checked by apt against the signed lists; dpkg-source's own signature
  # check would only complain about the unknown uploader keys.
  (cd "$work/src" && for d in *.dsc; do dpkg-source -x --no-check "$d" > /dev/null; done)
}
srcdir() { local d=("$work"/src/"$1"-[0-9]*/); echo "${d[0]%/}"; }

cmake_lib() {   # name source-dir cmake-options...
  local name=$1 src=$2; shift 2
  emcmake cmake -S "$src" -B "$work/build/$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$P" \
    -DCMAKE_PREFIX_PATH="$P" -DCMAKE_FIND_ROOT_PATH="$P" -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$work/build/$name" -j "$jobs"
  cmake --install "$work/build/$name"
}

build_sdl2() {
  cmake_lib sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}

build_sqlite() {
  local src b=$work/build/sqlite
  src=$(srcdir sqlite3); mkdir -p "$b"
  # Debian's cross-build patch makes lemon with the target compiler (a .js file that cannot
  # run here): build the parser tools with the host compiler first.
  (cd "$b" && BUILD_CC=gcc emconfigure "$src/configure" --host=wasm32-unknown-emscripten --prefix="$P" \
      --disable-shared --enable-static --disable-threadsafe --disable-load-extension \
      --disable-readline --disable-editline --disable-tcl --disable-math \
      CFLAGS="-O2 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0" \
   && gcc -O2 -o lemon "$src/tool/lemon.c" && cp "$src/tool/lempar.c" . \
   && emmake make -j "$jobs" libsqlite3.la \
   && mkdir -p "$P/lib" "$P/include" && cp .libs/libsqlite3.a "$P/lib/" && cp sqlite3.h "$P/include/")
}

build_freetype() {   # no zlib/png/bzip2/brotli: their emscripten ports would be downloaded
  cmake_lib freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_harfbuzz() {
  cmake_lib harfbuzz "$(srcdir harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GLIB=OFF \
    -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_TESTS=OFF
}

build_sdl2_ttf() {
  cmake_lib sdl2-ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
}

build_sdl2_image() {   # SVG (nanosvg), PNG/JPG load (stb_image), PNG save (miniz): all built in
  cmake_lib sdl2-image "$(srcdir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON \
    -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_JPG_SAVE=OFF
}

build_sdl2_mixer() {   # WAV and Ogg Vorbis through the built-in stb_vorbis; no codec library
  cmake_lib sdl2-mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
}

# The static CMake builds of the SDL2 add-ons write no .pc file, nor does the partial SQLite
# install. SDL2_mixer goes by its full path: "-lSDL2_mixer" would make emcc fetch its port.
write_pc_files() {
  local d=$P/lib/pkgconfig; mkdir -p "$d"
  pc() {
    printf '%s\n' "prefix=$P" 'libdir=${prefix}/lib' 'includedir=${prefix}/include' "Name: $1" \
      "Description: $1 (wasm32-emscripten, static)" "Version: $2" "Requires: $3" "Libs: $4" \
      'Cflags: -I${includedir}/SDL2 -I${includedir}' > "$d/$1.pc"
  }
  pc SDL2_image "$(ver libsdl2-image)" sdl2 '-L${libdir} -lSDL2_image'
  pc SDL2_ttf "$(ver libsdl2-ttf)" 'sdl2 harfbuzz freetype2' '-L${libdir} -lSDL2_ttf'
  pc SDL2_mixer "$(ver libsdl2-mixer)" sdl2 '${libdir}/libSDL2_mixer.a'
  pc sqlite3 "$(ver sqlite3)" '' '-L${libdir} -lsqlite3'
  pkg-config --libs --cflags sdl2 SDL2_image SDL2_ttf SDL2_mixer sqlite3
}
ver() { local s; for s in "${sources[@]}"; do [ "${s%%=*}" = "$1" ] && { v=${s#*=}; v=${v%%+*}; echo "${v%%-*}"; }; done; }

step() {
  local t=$SECONDS
  if ! "$1" > "$work/logs/$1.log" 2>&1; then
    echo "web libraries: $1 failed, see $work/logs/$1.log" >&2; tail -20 "$work/logs/$1.log" >&2; exit 1
  fi
  echo "  $1: $((SECONDS - t)) s" >&2
}
echo "Building the web libraries into $P (-j$jobs)" >&2
start=$SECONDS
step fetch_sources
step build_sdl2; step build_sqlite; step build_freetype; step build_harfbuzz
step build_sdl2_ttf; step build_sdl2_image; step build_sdl2_mixer; step write_pc_files
echo "  total: $((SECONDS - start)) s" >&2
touch "$P/.complete"
rm -rf "$work"
echo "$P"
