#include "platform/FontCoverage.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

// The character set whose fonts show a language's text; the default set (any font) for
// the languages that every font's Latin covers.
BYTE CharsetOf(std::string language) {
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::replace(language.begin(), language.end(), '_', '-');
    if (language == "zh-cn" || language == "zh-sg" || language == "zh") return GB2312_CHARSET;
    if (language == "zh-tw" || language == "zh-hk" || language == "zh-mo")
        return CHINESEBIG5_CHARSET;
    if (language == "ja") return SHIFTJIS_CHARSET;
    if (language == "ko") return HANGUL_CHARSET;
    return DEFAULT_CHARSET;
}

}  // namespace

bool HasFontForLanguage(const std::string& language) {
    LOGFONTW wanted{};
    wanted.lfCharSet = CharsetOf(language);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(
        screen, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
            *reinterpret_cast<bool*>(found) = true;
            return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

}  // namespace platform
