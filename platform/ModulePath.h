#pragma once
// The full path of the running program, standing in for GetModuleFileNameW with no
// module handle.

#include <string>

namespace platform {

// The program file's path from /proc/self/exe, whatever its length; wide text in the
// locale's character set. Empty when the link cannot be read.
std::u16string GetModuleFileNameW();

}  // namespace platform
