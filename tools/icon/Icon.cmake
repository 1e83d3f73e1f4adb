# The share picture icon.png (and the desktop icon) rasterized from assets/sprites/icon.svg at
# build time, into the build tree's overlay of the read-only data folder.
add_executable(tangrelle-icon ${TG_ROOT}/tools/icon/IconTool.cpp)
target_link_libraries(tangrelle-icon PRIVATE PkgConfig::SDL2)
tg_warnings(tangrelle-icon)

set(TG_OVERLAY_DIR ${TG_BIN}/assets-overlay)
set(TG_ICON_SVG ${TG_ROOT}/assets/sprites/icon.svg)
add_custom_command(
  OUTPUT ${TG_OVERLAY_DIR}/icon.png ${TG_OVERLAY_DIR}/icon-256.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TG_OVERLAY_DIR}
  COMMAND tangrelle-icon ${TG_ICON_SVG} ${TG_OVERLAY_DIR}/icon.png 512
  COMMAND tangrelle-icon ${TG_ICON_SVG} ${TG_OVERLAY_DIR}/icon-256.png 256
  DEPENDS tangrelle-icon ${TG_ICON_SVG}
  COMMENT "Rasterizing the game icon")
add_custom_target(tangrelle_icon ALL DEPENDS ${TG_OVERLAY_DIR}/icon.png ${TG_OVERLAY_DIR}/icon-256.png)
add_dependencies(tangrelle tangrelle_icon)
# Run from the build tree, the front end reads the built files of the data folder here.
target_compile_definitions(tangrelle_sdl PRIVATE TANGRELLE_BUILD_OVERLAY="${TG_OVERLAY_DIR}")
