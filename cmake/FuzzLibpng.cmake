# The fuzz build's libpng: Debian's own source of the system's libpng (scripts/debian-sources
# unpacks it into the build tree, through a source list of its own), built here with the
# program's instrumentation, so that the fuzzer sees the paths inside the decoder and the
# sanitizers check them. It stands in for the system's library as PkgConfig::PNG.
set(_png_sources ${CMAKE_BINARY_DIR}/third_party/src)
file(GLOB _png_dir LIST_DIRECTORIES true ${_png_sources}/libpng1.6-[0-9]*)
if(NOT _png_dir)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/debian-sources ${_png_sources} libpng1.6
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot fetch Debian's source of libpng1.6 for the fuzz build")
  endif()
  file(GLOB _png_dir LIST_DIRECTORIES true ${_png_sources}/libpng1.6-[0-9]*)
endif()

set(PNG_SHARED OFF CACHE BOOL "" FORCE)
set(PNG_STATIC ON CACHE BOOL "" FORCE)
set(PNG_TESTS OFF CACHE BOOL "" FORCE)
set(PNG_EXECUTABLES OFF CACHE BOOL "" FORCE)
set(SKIP_INSTALL_ALL ON CACHE BOOL "" FORCE)
# Its symbols keep their names (a tree once configured with pkg-config's libpng has its
# PNG_PREFIX, the install prefix, in the cache).
set(PNG_PREFIX "" CACHE STRING "" FORCE)
unset(PNG_PREFIX)
add_subdirectory(${_png_dir} ${CMAKE_BINARY_DIR}/third_party/libpng EXCLUDE_FROM_ALL)
# Its own warnings are not ours to fix.
target_compile_options(png_static PRIVATE -w)

add_library(varnosk_fuzz_png INTERFACE)
target_link_libraries(varnosk_fuzz_png INTERFACE png_static)
target_include_directories(varnosk_fuzz_png INTERFACE ${_png_dir}
  ${CMAKE_BINARY_DIR}/third_party/libpng)
add_library(PkgConfig::PNG ALIAS varnosk_fuzz_png)
