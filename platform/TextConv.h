#pragma once
// Conversions between wide text (UTF-16) and narrow text in the locale's character set,
// standing in for the thread's ANSI code page. Characters the target set lacks, and
// input that is not valid in its own encoding, come out as '?'.

#include <string>
#include <string_view>

namespace platform {

// The character set of the current locale (nl_langinfo(CODESET)), e.g. "UTF-8".
std::string LocaleCharset();

std::string WideToNarrow(std::u16string_view text);
std::u16string NarrowToWide(std::string_view text);

// The same with a named character set (any name iconv knows). An unknown name falls
// back to ASCII.
std::string WideToNarrow(std::u16string_view text, const char* charset);
std::u16string NarrowToWide(std::string_view text, const char* charset);

}  // namespace platform
