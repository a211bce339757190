#include "platform/DefaultBrowser.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <cstdint>
#include <iostream>
#include <string>

#include "platform/Utf8.h"
#include "platform/win32/WideText.h"

namespace platform {

bool OpenInDefaultBrowser(std::string_view uri) {
    const std::u16string wide = FromUtf8(uri);
    // Above 32 on success; the verb-less call takes the scheme's default handler.
    const auto result = reinterpret_cast<std::intptr_t>(
        ::ShellExecuteW(nullptr, nullptr, win32::Wide(wide), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32) return true;
    std::cerr << "no program opens " << uri << " (" << result << ")\n";
    return false;
}

}  // namespace platform
