# What `cmake --install` puts on a system, and the Debian package that CPack makes of it:
# the program, its desktop entry, its icon in the hicolor theme, its AppStream metadata
# and its copyright file. cpack refuses a program built without the launcher's digest
# (cmake/PackageChecks.cmake); a build for development or tests may leave it empty.
include(GNUInstallDirs)

set(VARNOSK_PACKAGE_CONTACT "Varnosk launcher team <launcher@varnosk.com>" CACHE STRING
  "maintainer of the Debian package (name <e-mail>)")
configure_file(${CMAKE_SOURCE_DIR}/res/copyright.in ${CMAKE_BINARY_DIR}/res/copyright @ONLY)

install(TARGETS varnosk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VARNOSK_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VARNOSK_ICON_64} RENAME varnosk.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
install(FILES ${VARNOSK_ICON_256} RENAME varnosk.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${CMAKE_SOURCE_DIR}/res/com.varnosk.launcher.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/res/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnosk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VARNOSK_PACKAGE_CONTACT}")
set(CPACK_VARNOSK_LAUNCHER_SHA256 "${VARNOSK_LAUNCHER_SHA256}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/PackageChecks.cmake)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "launcher for the game Varnosk")
set(CPACK_PACKAGE_DESCRIPTION
  "Shows the game's login portal in a skinned window; once the player has logged in it makes sure the game's own launcher lies next to it (downloading and verifying it when missing) and starts it, a Windows launcher through Wine.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The linked libraries come from dpkg-shlibdeps; the rest are needed at run time only:
# libcurl, which the program loads on the first download (launch/CurlLibrary.h), out of
# dpkg-shlibdeps' sight, in the version its options need (CURLOPT_PROTOCOLS_STR: 7.85.0),
# fonts for Chinese text (the dialogs, the portal) and Arial's metric-compatible stand-in,
# and the programs of WebKit's sandbox for the web processes.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libcurl4 (>= 7.85.0), fonts-wqy-zenhei | fonts-noto-cjk, fonts-liberation | fonts-liberation2, bubblewrap, xdg-dbus-proxy")
# The game's own launcher is a Windows program, started through the runner (wine).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "wine")
include(CPack)
