#pragma once
// What the program may do with a path, asked before it tries.

#include <string>

namespace platform {

// A file or directory of that name exists (PathFileExistsW).
bool PathExists(const std::string& path);

// New files may be made in the directory: it exists, and the player may write and
// search it.
bool CanCreateFilesIn(const std::string& directory);

// What the system writes between the names of a path ('/'; '\\' on Windows), and whether
// a character ends a name there (on Windows '/' does too).
char PathSeparator();
bool IsPathSeparator(char16_t c);

}  // namespace platform
