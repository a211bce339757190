#include "platform/UserDirs.h"

#include <windows.h>
// shlobj.h needs windows.h first.
#include <knownfolders.h>
#include <shlobj.h>

#include <cerrno>
#include <system_error>

#include "platform/TextConv.h"
#include "platform/win32/ErrorNumber.h"
#include "platform/win32/WidePath.h"
#include "platform/win32/WideText.h"

namespace platform {
namespace {

// %LOCALAPPDATA%: the player's own, not roaming with the profile.
std::string LocalAppData() {
    wchar_t* path = nullptr;
    std::string found;
    if (SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &path) == S_OK)
        found = WideToNarrow(win32::FromWide(path));
    CoTaskMemFree(path);
    return found;
}

}  // namespace

// Data and state both live under %LOCALAPPDATA%, as Windows has no separate place for
// state.
std::string UserDataHome() {
    return LocalAppData();
}

std::string UserStateHome() {
    return LocalAppData();
}

// The new directories inherit the ACL of %LOCALAPPDATA%, which only the player (and the
// system and administrators) may read: the counterpart of 0700.
Result<void> MakePrivateDirectory(const std::string& dir) {
    const auto failed = [&](int error) {
        return Fail(error, "cannot make the directory " + dir + ": " +
                               std::generic_category().message(error));
    };
    if (dir.empty()) return failed(ENOENT);
    const std::u16string wide = win32::WidePath(dir);
    const DWORD attributes = GetFileAttributesW(win32::Wide(wide));
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {};
        return failed(ENOTDIR);
    }
    const std::string parent = win32::DirectoryOf(dir);
    if (parent != "." && parent != dir && parent.size() < dir.size()) {
        if (Result<void> above = MakePrivateDirectory(parent); !above) return above;
    }
    if (!CreateDirectoryW(win32::Wide(wide), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return failed(win32::LastErrno());
    return {};
}

}  // namespace platform
