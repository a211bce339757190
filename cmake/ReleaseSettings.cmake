# What a build for players must carry, for every form it ships in (the Debian package, the
# Windows setup): the launcher's digest, without which it refuses every download of the game
# launcher, and servers other than this machine's (the demo portal and CDN on loopback are
# the defaults of a development build, and players have neither). demo allows loopback
# hosts on purpose (scripts/package --demo). again says what to do after fixing the build.
function(varnosk_check_release_settings digest portal cdn demo again)
  string(LENGTH "${digest}" digest_length)
  if(NOT digest_length EQUAL 64 OR NOT digest MATCHES "^[0-9A-Fa-f]+$")
    message(FATAL_ERROR
      "varnosk: refusing to package a program without the game launcher's digest: configure the "
      "build with -DVARNOSK_LAUNCHER_SHA256=<64 hex digits, the SHA-256 of the published "
      "sorvan_vkr_launch_1.exe> (now \"${digest}\"), rebuild, then ${again}.")
  endif()
  if(demo)
    return()
  endif()
  set(names PORTAL_HOST CDN_HOST)
  set(values "${portal}" "${cdn}")
  foreach(setting IN ZIP_LISTS names values)
    set(value "${setting_1}")
    string(TOLOWER "${value}" host)
    string(REGEX REPLACE "^[a-z]+://" "" host "${host}")
    if(host MATCHES "^(127\\.[0-9.]+|localhost|\\[::1\\])(:[0-9]*)?$")
      message(FATAL_ERROR
        "varnosk: refusing to package a program whose VARNOSK_${setting_0} is this machine's "
        "\"${value}\" (the demo's default): configure the build with "
        "-DVARNOSK_${setting_0}=<the real server>, or -DVARNOSK_DEMO_PACKAGE=ON for a demo "
        "package, rebuild, then ${again}.")
    endif()
  endforeach()
endfunction()

# cmake -DDIGEST=… -DPORTAL=… -DCDN=… -DDEMO=… -DAGAIN=… -P ReleaseSettings.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  varnosk_check_release_settings("${DIGEST}" "${PORTAL}" "${CDN}" "${DEMO}" "${AGAIN}")
endif()
