# Installing the game: `cmake --install BUILD --prefix PREFIX` puts
#   PREFIX/bin/tangrelle
#   PREFIX/share/tangrelle/         sprites, config, sounds, icon.png (the read-only data folder)
#   PREFIX/share/applications/tangrelle.desktop
#   PREFIX/share/icons/hicolor/{scalable,256x256}/apps/tangrelle.{svg,png}
# The installed game finds its data at <exe dir>/../share/tangrelle.
include(GNUInstallDirs)
include(${TG_ROOT}/tools/icon/Icon.cmake)

set(TG_SHARE ${CMAKE_INSTALL_DATADIR}/tangrelle)
install(TARGETS tangrelle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${TG_ROOT}/assets/ DESTINATION ${TG_SHARE}
        PATTERN "*.md" EXCLUDE PATTERN "*.py" EXCLUDE)
install(DIRECTORY ${TG_BIN}/sounds/ DESTINATION ${TG_SHARE}/sounds OPTIONAL
        PATTERN ".stamp" EXCLUDE)
install(FILES ${TG_BIN}/assets-overlay/icon.png DESTINATION ${TG_SHARE})
install(FILES ${TG_ROOT}/dist/tangrelle.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TG_ROOT}/assets/sprites/icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME tangrelle.svg)
install(FILES ${TG_BIN}/assets-overlay/icon-256.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME tangrelle.png)
