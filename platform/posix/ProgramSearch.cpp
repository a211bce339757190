#include "platform/ProgramSearch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

std::string SearchPath() {
    if (const char* path = std::getenv("PATH")) return path;
    const size_t size = confstr(_CS_PATH, nullptr, 0);
    std::string path(size, '\0');
    if (size > 0) confstr(_CS_PATH, path.data(), size);
    path.resize(path.find('\0') == std::string::npos ? path.size() : path.find('\0'));
    return path;
}

bool IsRunnableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> FindProgram(const std::string& name) {
    if (name.empty()) return std::nullopt;
    if (name.find('/') != std::string::npos) return name;
    const std::string path = SearchPath();
    std::string_view rest(path);
    for (;;) {
        const size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        if (!dir.empty() && dir.front() == '/') {
            std::string candidate(dir);
            if (candidate.back() != '/') candidate += '/';
            candidate += name;
            if (IsRunnableFile(candidate)) return candidate;
        }
        if (colon == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(colon + 1);
    }
}

}  // namespace platform
