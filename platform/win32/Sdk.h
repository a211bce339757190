#pragma once
// The Windows SDK as the faces see it: its own types, codes and macros for every Win32 name
// the program uses (WinTypes.h includes this under _WIN32 only).

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif

#include <windows.h>
// Left out by WIN32_LEAN_AND_MEAN: the automation types and interfaces.
#include <oleauto.h>
