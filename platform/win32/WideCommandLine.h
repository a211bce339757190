#pragma once
// An argument vector as one Windows command line, quoted so that CommandLineToArgvW and
// the C runtime's start-up code split it back into the same words.

#include <string>
#include <vector>

namespace platform::win32 {

std::u16string QuoteCommandLine(const std::vector<std::u16string>& argv);

}  // namespace platform::win32
