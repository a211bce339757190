# Run by cpack on the staged files before it packs them (CPACK_PRE_BUILD_SCRIPTS), and so
# before it moves the debug symbols to the dbgsym package: takes the compilers' notes out
# of the program, as Debian's dh_strip does, since nothing reads them at run time.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_DIRECTORY}/*/games/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND objcopy --remove-section=.comment --remove-section=.note "${program}"
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "varnosk: objcopy could not strip the notes from ${program}")
  endif()
endforeach()
