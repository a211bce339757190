#include "platform/PathAccess.h"

#include <windows.h>

#include "platform/win32/UniqueHandle.h"
#include "platform/win32/WidePath.h"
#include "platform/win32/WideText.h"

namespace platform {

bool PathExists(const std::string& path) {
    return GetFileAttributesW(win32::Wide(win32::WidePath(path))) != INVALID_FILE_ATTRIBUTES;
}

// The directory's security and its read-only attribute do not tell alone whether this
// process may create files there (Program Files, a share, a virtualised folder): a
// file made and gone at once does.
bool CanCreateFilesIn(const std::string& directory) {
    const std::u16string dir = win32::WidePath(directory);
    const DWORD attributes = GetFileAttributesW(win32::Wide(dir));
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    const std::u16string probe = dir + u"\\.varnosk-probe-" +
                                 win32::FromWide(std::to_wstring(GetCurrentProcessId()).c_str());
    const win32::FileHandle file(CreateFileW(
        win32::Wide(probe), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return static_cast<bool>(file) || GetLastError() == ERROR_FILE_EXISTS;
}

char PathSeparator() {
    return '\\';
}

bool IsPathSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

}  // namespace platform
