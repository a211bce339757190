# Run by cpack after it made the packages (CPACK_POST_BUILD_SCRIPTS): puts right what
# CMake's dbgsym package gets wrong, so that it passes lintian like the program's own.
# Its md5sums name the files by their staging path rather than their installed one, and
# the symbols are marked executable; and it has no documentation, which Debian's dbgsym
# packages take from the program's package through a link.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "-dbgsym_.*\\.ddeb$")
    continue()
  endif()
  set(root "${CPACK_TOPLEVEL_DIRECTORY}/dbgsym-fix")
  file(REMOVE_RECURSE "${root}")
  execute_process(COMMAND dpkg-deb -R "${package}" "${root}" COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB_RECURSE symbols "${root}/usr/lib/debug/*")
  file(CHMOD ${symbols} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  file(MAKE_DIRECTORY "${root}/usr/share/doc")
  file(CREATE_LINK varnosk "${root}/usr/share/doc/varnosk-dbgsym" SYMBOLIC)
  set(sums "")
  foreach(symbol IN LISTS symbols)
    file(MD5 "${symbol}" sum)
    file(RELATIVE_PATH name "${root}" "${symbol}")
    string(APPEND sums "${sum}  ${name}\n")
  endforeach()
  file(WRITE "${root}/DEBIAN/md5sums" "${sums}")
  execute_process(COMMAND dpkg-deb --root-owner-group -b "${root}" "${package}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${root}")
endforeach()
