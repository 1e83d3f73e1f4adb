# The browser build (configured with emcmake, see scripts/web.sh): the game's libraries as on
# the desktop, the page's platform pieces (src/platform/web), the page's program (src/app/web
# with the start-up shared with the desktop in src/app), and the game's data packed for the
# page. Output: ${TG_BIN}/page (index.html, .js, .wasm, .data, the service worker,
# the manifest and the icons), ready to be served as static files.
set(TANGRELLE_HOST_BUILD "" CACHE PATH
    "A native build tree of this project: its tangrelle-synth and tangrelle-icon make the clips and icons")
set(TANGRELLE_WEB_FONT /usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf CACHE FILEPATH
    "The rounded Japanese font the page's subset is cut from")
if(NOT EXISTS ${TANGRELLE_HOST_BUILD}/tangrelle-synth OR NOT EXISTS ${TANGRELLE_HOST_BUILD}/tangrelle-icon)
  message(FATAL_ERROR "TANGRELLE_HOST_BUILD must name a native build with tangrelle-synth and tangrelle-icon")
endif()
# Debian's python3 first: it has fonttools (python3-fonttools) for the font subset.
find_program(TG_WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_program(TG_WEB_PYTHON python3 REQUIRED)
execute_process(COMMAND ${TG_WEB_PYTHON} -c "import fontTools.subset" RESULT_VARIABLE TG_NO_FONTTOOLS
                OUTPUT_QUIET ERROR_QUIET)
if(TG_NO_FONTTOOLS)
  message(FATAL_ERROR "${TG_WEB_PYTHON} cannot import fontTools (install python3-fonttools)")
endif()
find_program(TG_OGGENC oggenc REQUIRED)   # vorbis-tools

set(TG_PAGE ${TG_BIN}/page)
set(TG_WEB_DATA ${TG_BIN}/web-data)
set(TG_WEB_LATE ${TG_BIN}/web-late)
set(TG_WEB_SHELL ${TG_ROOT}/src/platform/web/shell)
file(GLOB_RECURSE TG_ASSET_FILES CONFIGURE_DEPENDS ${TG_ROOT}/assets/*)
file(GLOB_RECURSE TG_TEXT_SOURCES CONFIGURE_DEPENDS ${TG_ROOT}/src/*.cpp ${TG_ROOT}/src/*.h)
file(GLOB TG_SHELL_FILES CONFIGURE_DEPENDS ${TG_WEB_SHELL}/*)

# The packed file system: /assets (sprites, config, share picture), /sounds (Ogg Vorbis),
# /fonts/game.ttf (the glyphs the game can show); the music apart, fetched after the
# first frame.
add_custom_command(
  OUTPUT ${TG_WEB_DATA}/.stamp
  COMMAND ${TG_WEB_PYTHON} ${TG_ROOT}/tools/web/pack.py data --root ${TG_ROOT} --out ${TG_WEB_DATA}
          --late ${TG_WEB_LATE} --host ${TANGRELLE_HOST_BUILD} --font ${TANGRELLE_WEB_FONT}
  DEPENDS ${TG_ROOT}/tools/web/pack.py ${TG_ASSET_FILES} ${TG_TEXT_SOURCES}
          ${TANGRELLE_HOST_BUILD}/tangrelle-synth ${TANGRELLE_HOST_BUILD}/tangrelle-icon
  COMMENT "Packing the game's data for the page")
add_custom_target(tangrelle_web_data DEPENDS ${TG_WEB_DATA}/.stamp)

# clang 14 has only <experimental/coroutine>, and warns on every use of it; EM_ASM's $0 is
# an identifier with a '$' to -Wpedantic. The page is a download: its code is compiled for
# size, as LLVM bitcode that the link optimizes as a whole with the libraries (built so
# too, see scripts/web/libs.sh).
set(TG_WEB_OPT -Oz -flto)
foreach(t tangrelle_platform tangrelle_store tangrelle_rules tangrelle_game
          tangrelle_sdl)
  target_compile_options(${t} PRIVATE -Wno-deprecated-experimental-coroutine ${TG_WEB_OPT})
endforeach()

# The page's stand-ins for what the desktop does with a thread and with fontconfig go into
# the libraries that declare them; the other platform pieces (page bridge, first-touch
# sound, share) are tangrelle_web.
set(TG_WEB_WORKER ${TG_ROOT}/src/platform/web/InlineWorkerThread.cpp)
set(TG_WEB_FONT_LOOKUP ${TG_ROOT}/src/platform/web/FixedFontLookup.cpp)
target_sources(tangrelle_platform PRIVATE ${TG_WEB_WORKER})
target_sources(tangrelle_sdl PRIVATE ${TG_WEB_FONT_LOOKUP})
file(GLOB TG_WEB_PLATFORM_SRC CONFIGURE_DEPENDS ${TG_ROOT}/src/platform/web/*.cpp)
list(REMOVE_ITEM TG_WEB_PLATFORM_SRC ${TG_WEB_WORKER} ${TG_WEB_FONT_LOOKUP})
add_library(tangrelle_web STATIC ${TG_WEB_PLATFORM_SRC})
target_link_libraries(tangrelle_web PUBLIC tangrelle_sdl PRIVATE PkgConfig::SDL2)
tg_warnings(tangrelle_web)
target_compile_options(tangrelle_web PRIVATE -Wno-deprecated-experimental-coroutine
                       -Wno-dollar-in-identifier-extension ${TG_WEB_OPT})

file(GLOB TG_WEB_APP_SRC CONFIGURE_DEPENDS ${TG_ROOT}/src/app/web/*.cpp)
# The page has its own main; the test-script player (--script FILE) is the desktop's only.
list(REMOVE_ITEM TG_APP_SRC ${TG_ROOT}/src/app/main.cpp ${TG_ROOT}/src/app/ScriptPlayer.cpp)
file(WRITE ${TG_BIN}/web-library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
add_executable(tangrelle ${TG_APP_SRC} ${TG_WEB_APP_SRC})
target_link_libraries(tangrelle PRIVATE tangrelle_game tangrelle_web tangrelle_sdl tangrelle_store PkgConfig::SDL2)
target_compile_definitions(tangrelle PRIVATE TANGRELLE_VERSION="${PROJECT_VERSION}")
tg_warnings(tangrelle)
target_compile_options(tangrelle PRIVATE -Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension
                       ${TG_WEB_OPT})
add_dependencies(tangrelle tangrelle_web_data)
set_target_properties(tangrelle PROPERTIES OUTPUT_NAME index SUFFIX .html
                      RUNTIME_OUTPUT_DIRECTORY ${TG_PAGE})
set_property(TARGET tangrelle APPEND PROPERTY LINK_DEPENDS ${TG_SHELL_FILES} ${TG_WEB_DATA}/.stamp)
target_link_options(tangrelle PRIVATE
  ${TG_WEB_OPT}
  # A page in a browser only: no code for node or workers.
  -sENVIRONMENT=web
  --shell-file ${TG_WEB_SHELL}/index.html
  --preload-file ${TG_WEB_DATA}@/
  -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1
  -sMAX_WEBGL_VERSION=2
  # emscripten 3.1.6 minifies the shell page with a tool Debian does not ship.
  -sMINIFY_HTML=0
  # What SDL2's own emscripten code calls, normally pulled in by emcc's SDL2 port.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${TG_BIN}/web-library-funcs.json
  -sEXPORTED_RUNTIME_METHODS=ccall,FS,addRunDependency,removeRunDependency)

# The rest of the page: its script, service worker (with the build's file list and hash),
# manifest and icons; the sizes the first visit transfers, gzipped, against the budget.
add_custom_command(TARGET tangrelle POST_BUILD
  COMMAND ${TG_WEB_PYTHON} ${TG_ROOT}/tools/web/pack.py page --root ${TG_ROOT} --page ${TG_PAGE}
          --late ${TG_WEB_LATE} --host ${TANGRELLE_HOST_BUILD}
  COMMENT "Finishing the page")
