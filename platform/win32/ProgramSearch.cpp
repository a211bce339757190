#include "platform/ProgramSearch.h"

#include <windows.h>

#include "platform/TextConv.h"
#include "platform/win32/WidePath.h"
#include "platform/win32/WideText.h"

namespace platform {
namespace {

bool IsProgramFile(const std::u16string& path) {
    const DWORD attributes = GetFileAttributesW(win32::Wide(path));
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// PATH's absolute directories in order, the name as given and then with .exe; never the
// current directory or the program's own, which SearchPathW would look in first.
std::optional<std::string> FindProgram(const std::string& name) {
    if (name.empty()) return std::nullopt;
    if (name.find_first_of("/\\:") != std::string::npos) return name;
    const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    std::u16string path(size, u'\0');
    path.resize(GetEnvironmentVariableW(L"PATH", reinterpret_cast<wchar_t*>(path.data()), size));
    const std::u16string wideName = NarrowToWide(name);
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(u';', start), path.size());
        std::u16string dir = path.substr(start, end - start);
        start = end + 1;
        const bool absolute =
            (dir.size() >= 3 && dir[1] == u':' && (dir[2] == u'\\' || dir[2] == u'/')) ||
            (dir.size() >= 2 && dir[0] == u'\\' && dir[1] == u'\\');
        if (!absolute) continue;
        if (dir.back() != u'\\' && dir.back() != u'/') dir += u'\\';
        for (const std::u16string& candidate : {dir + wideName, dir + wideName + u".exe"})
            if (IsProgramFile(candidate)) return WideToNarrow(candidate);
    }
    return std::nullopt;
}

}  // namespace platform
