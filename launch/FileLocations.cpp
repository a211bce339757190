/*
 * Builds the directories and paths for the program's files by appending its own directory name to
 * the user's data and state homes.
 */
#include "launch/FileLocations.h"

#include "platform/PathAccess.h"
#include "platform/TextConv.h"
#include "platform/UserDirs.h"

namespace launch {
namespace {

// The slash belongs to the constant because DataDir and StateDir append it to a home directory
// with nothing in between.
constexpr const char* kOwnDir = "/varnosk";

}  // namespace

std::string DataDir() {
    return platform::UserDataHome() + kOwnDir;
}

std::string StateDir() {
    return platform::UserStateHome() + kOwnDir;
}

std::u16string LauncherDir(const std::u16string& programDir) {
    if (platform::CanCreateFilesIn(platform::WideToNarrow(programDir))) return programDir;
    return platform::NarrowToWide(DataDir());
}

std::string LogFilePath(std::string_view name) {
    const std::string dir = StateDir();
    static_cast<void>(platform::MakePrivateDirectory(dir));
    return dir + platform::PathSeparator() + std::string(name);
}

std::string WinePrefix() {
    return DataDir() + "/wine";
}

}  // namespace launch
