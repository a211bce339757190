#include "platform/UserDirs.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/SystemError.h"

namespace platform {
namespace {

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home)) return home;
    // HOME can be missing under a service manager or sudo -i variants; the password
    // database still knows.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && IsAbsolute(found->pw_dir))
        return found->pw_dir;
    return "/";
}

// A relative value is to be ignored, as if unset.
std::string BaseDirectory(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    if (IsAbsolute(value)) return value;
    std::string home = HomeDirectory();
    if (home.back() != '/') home += '/';
    return home + underHome;
}

}  // namespace

std::string UserDataHome() {
    return BaseDirectory("XDG_DATA_HOME", ".local/share");
}

std::string UserStateHome() {
    return BaseDirectory("XDG_STATE_HOME", ".local/state");
}

Result<void> MakePrivateDirectory(const std::string& dir) {
    const auto failed = [&](int error) {
        return Fail(error, "cannot make the directory " + dir + ": " + ErrorText(error));
    };
    if (dir.empty()) return failed(ENOENT);
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return {};
        return failed(ENOTDIR);
    }
    const size_t slash = dir.find_last_not_of('/') == std::string::npos
                             ? std::string::npos
                             : dir.rfind('/', dir.find_last_not_of('/'));
    if (slash != std::string::npos && slash > 0) {
        if (Result<void> above = MakePrivateDirectory(dir.substr(0, slash)); !above) return above;
    }
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return failed(errno);
    return {};
}

}  // namespace platform
