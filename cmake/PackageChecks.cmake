# Read by cpack before it builds a package (CPACK_PROJECT_CONFIG_FILE). A package is what
# players install; its program must carry the launcher's digest, without which it refuses
# every download of the game launcher.
string(LENGTH "${CPACK_VARNOSK_LAUNCHER_SHA256}" digest_length)
if(NOT digest_length EQUAL 64 OR NOT CPACK_VARNOSK_LAUNCHER_SHA256 MATCHES "^[0-9A-Fa-f]+$")
  message(FATAL_ERROR
    "varnosk: refusing to package a program without the game launcher's digest: configure the "
    "build with -DVARNOSK_LAUNCHER_SHA256=<64 hex digits, the SHA-256 of the published "
    "sorvan_vkr_launch_1.exe> (now \"${CPACK_VARNOSK_LAUNCHER_SHA256}\"), rebuild, then run "
    "cpack again.")
endif()
