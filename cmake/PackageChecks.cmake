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

# Nor may it point at this machine: the demo portal and CDN on loopback are the defaults of
# a development build, and players have neither. VARNOSK_DEMO_PACKAGE makes such a package
# on purpose (scripts/package --demo).
if(NOT CPACK_VARNOSK_DEMO_PACKAGE)
  foreach(setting PORTAL_HOST CDN_HOST)
    string(TOLOWER "${CPACK_VARNOSK_${setting}}" host)
    string(REGEX REPLACE "^[a-z]+://" "" host "${host}")
    if(host MATCHES "^(127\\.[0-9.]+|localhost|\\[::1\\])(:[0-9]*)?$")
      message(FATAL_ERROR
        "varnosk: refusing to package a program whose VARNOSK_${setting} is this machine's "
        "\"${CPACK_VARNOSK_${setting}}\" (the demo's default): configure the build with "
        "-DVARNOSK_${setting}=<the real server>, or -DVARNOSK_DEMO_PACKAGE=ON for a demo "
        "package, rebuild, then run cpack again.")
    endif()
  endforeach()
endif()
