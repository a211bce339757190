# The dynamic loader resolves each object's symbols by walking every object loaded before
# it. WebKit pulls in the speech synthesiser (flite and its voices), whose own tens of
# thousands of bindings then each walk past about a hundred objects before reaching
# flite. Listed first among the program's needed libraries, flite is loaded, and searched,
# first. Found from the WebKit library's own needs, so that a WebKit built without speech
# links as before.
#
# Sets VARNOSK_EARLY_LIBRARIES: full paths to the libraries to link ahead of everything.
set(VARNOSK_EARLY_LIBRARIES "")
set(_webkit_library "")
foreach(_lib IN LISTS WEBKIT_LINK_LIBRARIES)
  if(_lib MATCHES "/libwebkit2gtk-[^/]*\\.so$")
    set(_webkit_library ${_lib})
  endif()
endforeach()
if(_webkit_library AND CMAKE_READELF)
  execute_process(COMMAND ${CMAKE_READELF} -d ${_webkit_library}
    OUTPUT_VARIABLE _dynamic ERROR_QUIET RESULT_VARIABLE _rc)
  if(_rc EQUAL 0)
    string(REGEX MATCHALL "\\[libflite[^]]*\\.so[^]]*\\]" _needed "${_dynamic}")
    get_filename_component(_webkit_dir ${_webkit_library} DIRECTORY)
    foreach(_entry IN LISTS _needed)
      string(REGEX REPLACE "^\\[(.*)\\]$" "\\1" _soname ${_entry})
      find_file(_path_${_soname} ${_soname} HINTS ${_webkit_dir} ${CMAKE_LIBRARY_ARCHITECTURE}
        PATHS /lib/${CMAKE_LIBRARY_ARCHITECTURE} /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}
        NO_DEFAULT_PATH)
      if(_path_${_soname})
        list(APPEND VARNOSK_EARLY_LIBRARIES ${_path_${_soname}})
      endif()
    endforeach()
  endif()
endif()
list(LENGTH VARNOSK_EARLY_LIBRARIES _count)
message(STATUS "Libraries loaded first (WebKit's speech synthesiser): ${_count}")
