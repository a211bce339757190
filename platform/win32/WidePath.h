#pragma once
// The faces' narrow paths are in the thread's ANSI code page, as the launcher's narrow
// text is; the W functions take them as UTF-16.

#include <string>

namespace platform::win32 {

std::u16string WidePath(const std::string& path);

// The directory part of a path ("." when it has none) and its last part, for either
// separator.
std::string DirectoryOf(const std::string& path);
std::string FileNameOf(const std::string& path);

}  // namespace platform::win32
