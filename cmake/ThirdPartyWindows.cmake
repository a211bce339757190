# JsonCpp, GoogleTest and libpng for the Windows build: Debian's own sources, unpacked into
# the build tree and built once with the same toolchain (zlib comes from libz-mingw-w64-dev).
# What is installed under third_party/prefix is then found like any installed package.
set(VARNOSK_THIRD_PARTY ${CMAKE_BINARY_DIR}/third_party)
set(_prefix ${VARNOSK_THIRD_PARTY}/prefix)

function(_varnosk_third_party source_package)
  set(stamp ${VARNOSK_THIRD_PARTY}/${source_package}.installed)
  if(EXISTS ${stamp})
    return()
  endif()
  execute_process(
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/debian-sources ${VARNOSK_THIRD_PARTY}/src ${source_package}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot fetch the Debian source package ${source_package}")
  endif()
  file(GLOB source_dir LIST_DIRECTORIES true ${VARNOSK_THIRD_PARTY}/src/${source_package}-[0-9]*)
  set(build_dir ${VARNOSK_THIRD_PARTY}/build/${source_package})
  set(log ${build_dir}.log)
  file(MAKE_DIRECTORY ${build_dir})
  message(STATUS "Building ${source_package} for Windows")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${source_dir} -B ${build_dir} -G ${CMAKE_GENERATOR}
      -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release
      -DCMAKE_INSTALL_PREFIX=${_prefix} -DCMAKE_PREFIX_PATH=${_prefix}
      -DBUILD_SHARED_LIBS=OFF ${ARGN}
    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE failed)
  file(WRITE ${log} "${out}")
  if(NOT failed)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${build_dir} --target install --parallel
      OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE failed)
    file(APPEND ${log} "${out}")
  endif()
  if(failed)
    message(FATAL_ERROR "building ${source_package} for Windows failed: see ${log}")
  endif()
  file(TOUCH ${stamp})
endfunction()

_varnosk_third_party(libjsoncpp
  -DJSONCPP_WITH_TESTS=OFF -DJSONCPP_WITH_POST_BUILD_UNITTEST=OFF -DBUILD_STATIC_LIBS=ON
  -DBUILD_OBJECT_LIBS=OFF -DJSONCPP_WITH_PKGCONFIG_SUPPORT=OFF)
_varnosk_third_party(googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON)
_varnosk_third_party(libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF
  -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_EXECUTABLES=ON -DSKIP_INSTALL_PROGRAMS=ON)

list(PREPEND CMAKE_PREFIX_PATH ${_prefix})
list(PREPEND CMAKE_FIND_ROOT_PATH ${_prefix})
find_package(jsoncpp CONFIG REQUIRED)
find_package(GTest CONFIG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
