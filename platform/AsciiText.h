#pragma once
// ASCII letter case and digits, the same in every locale (protocol text: header values,
// hex digests).

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

constexpr char AsciiToLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool IsAsciiHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

inline std::string AsciiLower(std::string text) {
    for (char& c : text) c = AsciiToLower(c);
    return text;
}

constexpr bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (AsciiToLower(text[i]) != AsciiToLower(prefix[i])) return false;
    return true;
}

}  // namespace platform
