# Read by cpack before it builds a package (CPACK_PROJECT_CONFIG_FILE): a package is what
# players install.
include(${CMAKE_CURRENT_LIST_DIR}/ReleaseSettings.cmake)
varnosk_check_release_settings("${CPACK_VARNOSK_LAUNCHER_SHA256}" "${CPACK_VARNOSK_PORTAL_HOST}"
  "${CPACK_VARNOSK_CDN_HOST}" "${CPACK_VARNOSK_DEMO_PACKAGE}" "run cpack again")
