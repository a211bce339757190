#pragma once
// A number written in text, read the same in every locale (protocol text).

#include <string_view>

namespace platform {

// The number at the start of text, as C's strtod reads it in the C locale: leading
// white space, a sign, decimal or 0x hexadecimal digits with an exponent, "inf",
// "infinity" or "nan". 0 when text starts with none; plus or minus HUGE_VAL, or 0, when
// it is out of range.
double AsciiToDouble(std::string_view text);

}  // namespace platform
