#include "platform/PathAccess.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool PathExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

bool CanCreateFilesIn(const std::string& directory) {
    return access(directory.c_str(), W_OK | X_OK) == 0;
}

char PathSeparator() {
    return '/';
}

// A backslash is an ordinary name character here.
bool IsPathSeparator(char16_t c) {
    return c == u'/';
}

}  // namespace platform
