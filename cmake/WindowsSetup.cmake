# The player's setup (NSIS, res/windows/setup.nsi): varnosk-setup-<version>.exe in the build
# tree, a per-user installation of this tree's varnosk.exe. It carries the program's settings,
# so `setup` refuses what cpack refuses (cmake/ReleaseSettings.cmake); scripts/package
# --windows builds it in a tree of its own for the chosen servers and digest.
find_program(VARNOSK_MAKENSIS makensis REQUIRED)

# The publisher is the package's maintainer without the e-mail address.
string(REGEX REPLACE " *<[^>]*> *$" "" VARNOSK_PUBLISHER "${VARNOSK_PACKAGE_CONTACT}")

# Makes output from the program; the commands given first run before makensis. Players get
# the program without its debugging sections (most of a RelWithDebInfo build's size).
function(varnosk_setup target output)
  set(script ${PROJECT_SOURCE_DIR}/res/windows/setup.nsi)
  set(icon ${VARNOSK_ART_DIR}/icon/varnosk.ico)
  set(program ${CMAKE_CURRENT_BINARY_DIR}/${target}/varnosk.exe)
  add_custom_command(OUTPUT ${output} ${program}
    ${ARGN}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/${target}
    COMMAND ${CMAKE_STRIP} -o ${program} $<TARGET_FILE:varnosk>
    COMMAND ${VARNOSK_MAKENSIS} -V2 -WX -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION}
      -DPUBLISHER=${VARNOSK_PUBLISHER} -DPROGRAM=${program} -DICON=${icon}
      -DOUTFILE=${output} ${script}
    DEPENDS varnosk ${script} ${icon}
    COMMENT "Making ${output}"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${output})
endfunction()

varnosk_setup(setup ${CMAKE_BINARY_DIR}/varnosk-setup-${PROJECT_VERSION}.exe
  COMMAND ${CMAKE_COMMAND} -DDIGEST=${VARNOSK_LAUNCHER_SHA256} -DPORTAL=${VARNOSK_PORTAL_HOST}
    -DCDN=${VARNOSK_CDN_HOST} -DDEMO=${VARNOSK_DEMO_PACKAGE} "-DAGAIN=build the setup again"
    -P ${PROJECT_SOURCE_DIR}/cmake/ReleaseSettings.cmake)
