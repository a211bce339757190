#include "platform/SystemError.h"

#include <cstring>

#include "platform/Utf8.h"

namespace platform {

std::string ErrorText(int error) {
    // The C library's words for the errno values the faces report; wide, as the narrow
    // ones are in the ANSI code page.
    wchar_t text[256] = {};
    if (_wcserror_s(text, sizeof text / sizeof text[0], error) != 0 || text[0] == L'\0')
        return "error " + std::to_string(error);
    return ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), wcslen(text)));
}

}  // namespace platform
