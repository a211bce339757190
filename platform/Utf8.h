#pragma once
// UTF-16 <-> UTF-8: the windows, the dialogs and the browser's events speak UTF-16; GTK,
// pango and WebKit speak UTF-8. One rule both ways: what is not valid in its own encoding
// (a lone surrogate, a stray byte) becomes U+FFFD, so a text is never dropped as a whole.

#include <string>
#include <string_view>

namespace platform {

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// The code point that starts at text[*i], *i moved past it: a surrogate pair read as one,
// a lone surrogate as itself. *i must lie inside text.
char32_t NextCodePoint(std::u16string_view text, std::size_t* i);
inline bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

}  // namespace platform
