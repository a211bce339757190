#include "launch/FileLocations.h"

#include <unistd.h>

#include "platform/TextConv.h"
#include "platform/UserDirs.h"

namespace launch {
namespace {

constexpr const char* kOwnDir = "/varnosk";

}  // namespace

std::string DataDir() {
    return platform::UserDataHome() + kOwnDir;
}

std::string StateDir() {
    return platform::UserStateHome() + kOwnDir;
}

std::u16string LauncherDir(const std::u16string& programDir) {
    // Making a file in a directory takes write and search permission on it.
    if (access(platform::WideToNarrow(programDir).c_str(), W_OK | X_OK) == 0) return programDir;
    return platform::NarrowToWide(DataDir());
}

std::string LogFilePath(std::string_view name) {
    const std::string dir = StateDir();
    platform::MakePrivateDirectory(dir);
    return dir + "/" + std::string(name);
}

std::string WinePrefix() {
    return DataDir() + "/wine";
}

}  // namespace launch
