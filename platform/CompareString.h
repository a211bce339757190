#pragma once
// Text comparison standing in for the platform's locale-aware string compare, as far
// as the program needs it: full-width and half-width forms of a character can be
// made to compare equal; letter case always counts.

#include "platform/WinTypes.h"

namespace platform {

// Compares two UTF-16 texts of n1 and n2 code units (-1: up to the first NUL).
// A precomposed character equals its canonical decomposition; with NORM_IGNOREWIDTH,
// full-width and half-width forms compare equal too (the ideographic space is the
// full-width form of the space).
// The locale is accepted for the caller's sake and does not change the result;
// unequal texts are ordered by code point. Any other flag, or a null text with a
// non-zero length, yields 0.
int CompareStringW(LCID locale, DWORD dwCmpFlags, const char16_t* s1, int n1, const char16_t* s2,
                   int n2);

}  // namespace platform
