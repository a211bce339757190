#include "platform/DefaultBrowser.h"

#include <windows.h>
// ShellExecuteW
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "platform/AsciiText.h"
#include "platform/Utf8.h"
#include "platform/win32/WideText.h"

namespace platform {

// Only web addresses: ShellExecuteW would just as well start a program or open a file.
bool OpenInDefaultBrowser(std::string_view uri) {
    const std::string text(uri);
    const bool web = StartsWithIgnoringAsciiCase(text, "http://") ||
                     StartsWithIgnoringAsciiCase(text, "https://");
    if (web) {
        const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(
            nullptr, L"open", win32::Wide(FromUtf8(text)), nullptr, nullptr, SW_SHOWNORMAL));
        if (result > 32) return true;
    }
    std::fprintf(stderr, "varnosk: cannot open %s in the default browser\n", text.c_str());
    return false;
}

}  // namespace platform
