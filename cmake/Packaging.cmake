# Installing the program with its desktop entry, icon and AppStream metadata (so it shows in
# the desktop's menu and in software centres), and the Debian package cpack makes of them.
include(GNUInstallDirs)

set(ZONARIUM_APP_ID io.github.zonarium.Zonarium)
install(TARGETS zonarium RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${ZONARIUM_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${ZONARIUM_APP_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${ZONARIUM_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zonarium)
set(CPACK_PACKAGE_VENDOR "The Zonarium developers")
set(CPACK_PACKAGE_CONTACT "The Zonarium developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "SubSpace zone list: download zones and start the game into one")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Zonarium keeps your own list of zones (game servers) of the online game SubSpace,\n"
    "refreshes it from SubSpace directory servers, remembers per-zone player names,\n"
    "passwords and chat channels, and starts the game under Wine straight into a zone.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the program links, found by dpkg-shlibdeps; Wine only runs the game.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS wine)
set(CPACK_STRIP_FILES ON)
include(CPack)
