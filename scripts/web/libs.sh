#!/usr/bin/env bash
# Builds the libraries of the browser build (SDL2, SQLite, FreeType, SDL2_ttf, SDL2_image,
# SDL2_mixer) for wasm32-emscripten from Debian's own source packages, into a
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
# Every library is compiled for size and as LLVM bitcode, so that the page's link optimizes
# across them and drops what the game never calls (the page is a download).
opt="-Oz -flto"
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
    -DCMAKE_PREFIX_PATH="$P" -DCMAKE_FIND_ROOT_PATH="$P" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS_RELEASE="$opt -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="$opt -DNDEBUG" "$@"
  cmake --build "$work/build/$name" -j "$jobs"
  cmake --install "$work/build/$name"
}

# SDL2 without what the game never uses: game controllers, rumble, sensors, battery state,
# YUV textures, RLE surfaces, the generated blitters for every pair of pixel formats (the
# general ones still blit any pair), the C library's iconv, whose tables of East Asian
# legacy encodings are larger than the rest of SDL's data (SDL's own iconv does the UTF-8,
# UTF-16/32 and Latin-1 it is asked for), and the software renderer with its line, rect
# and blend drawing: the page draws with WebGL or not at all (src/app/web/WebApp.cpp).
build_sdl2() {
  cmake_lib sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF \
    -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_SYSTEM_ICONV=OFF -DHAVE_LIBICONV=OFF -DHAVE_BUILTIN_ICONV=OFF \
    -DCMAKE_C_FLAGS="-DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_BLIT_AUTO=0 -DSDL_VIDEO_RENDER_SW=0"
}

# What the settings store needs of SQLite: its SQL (upsert, strict tables, the pragma
# table functions, WAL, integrity_check) and nothing else. Whatever a database file may
# hold (views, triggers, CHECK, generated columns) stays readable; what only statements or
# the planner use goes: ANALYZE, VACUUM, REINDEX, incremental blobs, WITH, the
# optimizations of queries the store never runs, and the test hooks. The OMIT options also reach the
# parser, which this build makes from the grammar (configure hands them to lemon).
sqlite_options="-DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0
  -DSQLITE_DQS=0 -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_SHARED_CACHE
  -DSQLITE_OMIT_JSON -DSQLITE_OMIT_DECLTYPE -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_GET_TABLE
  -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_OMIT_TRACE -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_EXPLAIN
  -DSQLITE_OMIT_DATETIME_FUNCS -DSQLITE_OMIT_AUTHORIZATION -DSQLITE_OMIT_ALTERTABLE
  -DSQLITE_OMIT_FOREIGN_KEY -DSQLITE_OMIT_AUTOVACUUM -DSQLITE_OMIT_WINDOWFUNC
  -DSQLITE_OMIT_ANALYZE -DSQLITE_OMIT_VACUUM -DSQLITE_OMIT_REINDEX
  -DSQLITE_OMIT_INCRBLOB -DSQLITE_OMIT_CTE -DSQLITE_OMIT_XFER_OPT -DSQLITE_OMIT_AUTOMATIC_INDEX
  -DSQLITE_OMIT_LIKE_OPTIMIZATION -DSQLITE_OMIT_OR_OPTIMIZATION -DSQLITE_OMIT_BETWEEN_OPTIMIZATION
  -DSQLITE_OMIT_COMPILEOPTION_DIAGS -DSQLITE_UNTESTABLE"

build_sqlite() {
  local src b=$work/build/sqlite
  src=$(srcdir sqlite3); mkdir -p "$b"
  # Debian's cross-build patch makes lemon with the target compiler (a .js file that cannot
  # run here): build the parser tools with the host compiler first.
  (cd "$b" && BUILD_CC=gcc emconfigure "$src/configure" --host=wasm32-unknown-emscripten --prefix="$P" \
      --disable-shared --enable-static --disable-threadsafe --disable-load-extension \
      --disable-readline --disable-editline --disable-tcl --disable-math \
      CFLAGS="$opt $(echo $sqlite_options)" \
   && gcc -O2 -o lemon "$src/tool/lemon.c" && cp "$src/tool/lempar.c" . \
   && emmake make -j "$jobs" libsqlite3.la \
   && mkdir -p "$P/lib" "$P/include" && cp .libs/libsqlite3.a "$P/lib/" && cp sqlite3.h "$P/include/")
}

# FreeType with the TrueType driver only (the game's one font), its glyph outlines smoothed,
# and the auto-hinter that its light hinting asks for: the other formats' drivers are not
# registered, so the link leaves them out. No zlib/png/bzip2/brotli: their emscripten ports
# would be downloaded. Nor what the page's font (cut without hinting, no bitmaps, colours,
# variations or Mac resource forks) never asks for: the bytecode interpreter (light hinting
# always takes the auto-hinter), compressed and WOFF fonts (the built-in zlib and LZW), and
# the loaders of those tables.
freetype_options_off=(FT_CONFIG_OPTION_ENVIRONMENT_PROPERTIES FT_CONFIG_OPTION_USE_LZW
  FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_MAC_FONTS FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK
  FT_CONFIG_OPTION_INCREMENTAL FT_CONFIG_OPTION_SVG TT_CONFIG_OPTION_EMBEDDED_BITMAPS
  TT_CONFIG_OPTION_COLOR_LAYERS TT_CONFIG_OPTION_BYTECODE_INTERPRETER TT_CONFIG_OPTION_SUBPIXEL_HINTING
  TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_BDF)
build_freetype() {
  local src o; src=$(srcdir freetype)
  for o in "${freetype_options_off[@]}"; do
    sed -i "s|^#define $o\b.*|/* #undef $o */|" "$src/include/freetype/config/ftoption.h"
    grep -q "^/\* #undef $o \*/" "$src/include/freetype/config/ftoption.h" || { echo "ftoption.h: no $o" >&2; return 1; }
  done
  printf 'FT_USE_MODULE( %s )\n' "FT_Module_Class, autofit_module_class" \
    "FT_Driver_ClassRec, tt_driver_class" "FT_Module_Class, sfnt_module_class" \
    "FT_Renderer_Class, ft_smooth_renderer_class" > "$src/include/freetype/config/ftmodule.h"
  cmake_lib freetype "$src" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

# No HarfBuzz: the game's texts (Latin and Japanese, laid out left to right) need no
# shaping, and its font has no kerning or ligatures for it to apply.
build_sdl2_ttf() {
  cmake_lib sdl2-ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}

# SVG (nanosvg) and PNG load (stb_image), both built in; no PNG save (miniz): the page
# saves no screenshots (the address cannot ask for them).
build_sdl2_image() {
  cmake_lib sdl2-image "$(srcdir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_PNG_SAVE=OFF -DSDL2IMAGE_JPG_SAVE=OFF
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
  pc SDL2_ttf "$(ver libsdl2-ttf)" 'sdl2 freetype2' '-L${libdir} -lSDL2_ttf'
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
step build_sdl2; step build_sqlite; step build_freetype
step build_sdl2_ttf; step build_sdl2_image; step build_sdl2_mixer; step write_pc_files
echo "  total: $((SECONDS - start)) s" >&2
touch "$P/.complete"
rm -rf "$work"
echo "$P"
