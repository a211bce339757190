#pragma once
// The program's UTF-16 text as the W functions take it: on Windows wchar_t is UTF-16 too,
// so the two only need a cast.

#include <string>
#include <string_view>

namespace platform::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

inline const wchar_t* Wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}
inline std::u16string FromWide(const wchar_t* text, std::size_t length) {
    return {reinterpret_cast<const char16_t*>(text), length};
}
inline std::u16string FromWide(const wchar_t* text) {
    return text ? FromWide(text, std::wstring_view(text).size()) : std::u16string();
}

// The system's message for a GetLastError code (in the player's language), without its
// line break and full stop; a module's own codes (WinHTTP's) are looked up in it first.
std::string SystemMessage(unsigned long error, const wchar_t* module = nullptr);

}  // namespace platform::win32
