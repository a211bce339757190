# What `cmake --install` puts on a system, and the Debian package that CPack makes of it:
# the program (in games/, as Debian keeps games), its manual page, its desktop entry, its
# icon in the hicolor theme, its AppStream metadata, its changelog and copyright file.
# cpack refuses a program built without the launcher's digest or for the demo's loopback
# servers (cmake/ReleaseSettings.cmake); a build for development or tests may keep those.
include(GNUInstallDirs)

set(VARNOSK_INSTALL_GAMESDIR games CACHE STRING "where the program is installed, under the prefix")
configure_file(${CMAKE_SOURCE_DIR}/res/copyright.in ${CMAKE_BINARY_DIR}/res/copyright @ONLY)

# The changelog's newest entry is this version: a release without its entry does not build.
file(STRINGS ${CMAKE_SOURCE_DIR}/res/package/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^varnosk \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "res/package/changelog has no entry for ${PROJECT_VERSION} on top")
endif()
# The manual page shows this build's defaults; an empty value reads as such.
foreach(setting LAUNCHER_SHA256 TRUSTED_HOSTS)
  set(shown "${VARNOSK_${setting}}")
  if(shown STREQUAL "")
    set(shown "(empty)")
  endif()
  set(VARNOSK_MAN_${setting} "${shown}")
endforeach()
# A digest is wider than the page: roff may break it in the middle (\:).
string(LENGTH "${VARNOSK_LAUNCHER_SHA256}" digest_length)
if(digest_length EQUAL 64)
  string(SUBSTRING "${VARNOSK_LAUNCHER_SHA256}" 0 32 head)
  string(SUBSTRING "${VARNOSK_LAUNCHER_SHA256}" 32 32 tail)
  set(VARNOSK_MAN_LAUNCHER_SHA256 "${head}\\:${tail}")
endif()
configure_file(${CMAKE_SOURCE_DIR}/res/package/varnosk.6.in ${CMAKE_BINARY_DIR}/res/varnosk.6 @ONLY)
# Both compressed as Debian wants them: the most, without a name or time inside.
set(package_docs)
foreach(doc varnosk.6 changelog)
  if(doc STREQUAL changelog)
    set(plain ${CMAKE_SOURCE_DIR}/res/package/changelog)
  else()
    set(plain ${CMAKE_BINARY_DIR}/res/${doc})
  endif()
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/res/${doc}.gz
    COMMAND gzip -9nc ${plain} > ${CMAKE_BINARY_DIR}/res/${doc}.gz
    DEPENDS ${plain}
    VERBATIM)
  list(APPEND package_docs ${CMAKE_BINARY_DIR}/res/${doc}.gz)
endforeach()
add_custom_target(varnosk_package_docs ALL DEPENDS ${package_docs})

install(TARGETS varnosk RUNTIME DESTINATION ${VARNOSK_INSTALL_GAMESDIR})
install(FILES ${CMAKE_BINARY_DIR}/res/varnosk.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/res/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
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
set(CPACK_VARNOSK_PORTAL_HOST "${VARNOSK_PORTAL_HOST}")
set(CPACK_VARNOSK_CDN_HOST "${VARNOSK_CDN_HOST}")
set(CPACK_VARNOSK_DEMO_PACKAGE "${VARNOSK_DEMO_PACKAGE}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/PackageChecks.cmake)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "launcher for the game Varnosk")
# Lines of at most 80 columns, as dpkg shows them (cpack indents each by one space).
set(CPACK_PACKAGE_DESCRIPTION "Shows the game's login portal in a skinned window. Once the player has
logged in, it makes sure that the game's own launcher is present
(downloading it when missing and checking it against its published
digest) and starts it, a Windows launcher through Wine.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The program is stripped, its debug symbols going to the varnosk-dbgsym package beside it
# (which strips it: CPACK_STRIP_FILES would leave no symbols to move).
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PackageStrip.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PackageDebugSymbols.cmake)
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
