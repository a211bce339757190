#include "platform/win32/WidePath.h"

#include "platform/TextConv.h"

namespace platform::win32 {

std::u16string WidePath(const std::string& path) {
    return NarrowToWide(path);
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return ".";
    // "C:\" and "\" keep their separator: without it they would name something else.
    if (slash == 0 || (slash == 2 && path[1] == ':')) return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace platform::win32
