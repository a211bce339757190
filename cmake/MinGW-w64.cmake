# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, which
# std::thread and std::mutex need). Programs link statically: nothing has to lie beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VARNOSK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VARNOSK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VARNOSK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VARNOSK_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VARNOSK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs run under Wine; the caller starts the wineserver and the prefix beforehand.
find_program(VARNOSK_WINE NAMES wine64 wine HINTS /usr/lib/wine)
if(VARNOSK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VARNOSK_WINE})
endif()

# zlib ships an import library beside its archive: the archive, since programs link statically.
set(ZLIB_USE_STATIC_LIBS ON)
