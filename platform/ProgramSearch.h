#pragma once
// Finding a program by name the way a shell would, but without ever looking in the
// current directory: the program is started from wherever the player happened to be.

#include <optional>
#include <string>

namespace platform {

// A name holding '/' is a path and comes back as is. Otherwise the first runnable
// regular file of that name in PATH's absolute directories (the system's default path
// when PATH is unset); relative and empty PATH entries are skipped. Nothing when none.
std::optional<std::string> FindProgram(const std::string& name);

}  // namespace platform
