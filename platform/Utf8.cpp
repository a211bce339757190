/*
 * Converts between UTF-16 and UTF-8 one code point at a time, putting U+FFFD where the input is
 * invalid and carrying on behind it.
 */
#include "platform/Utf8.h"

#include <glib.h>

namespace platform {

char32_t NextCodePoint(std::u16string_view text, std::size_t* i) {
    const char32_t c = text[(*i)++];
    // The low half is consumed only when it completes a pair: D83D DE00 gives 0x10000 + 0xF400 +
    // 0x200 = 0x1F600.
    if (c >= 0xD800 && c <= 0xDBFF && *i < text.size() && text[*i] >= 0xDC00 && text[*i] <= 0xDFFF)
        return 0x10000 + ((c - 0xD800) << 10) + (text[(*i)++] - 0xDC00);
    return c;
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = NextCodePoint(text, &i);
        if (IsSurrogate(c)) c = 0xFFFD;  // a lone one
        char buf[6];
        // g_unichar_to_utf8 writes no terminating nul, so its returned length bounds the append.
        out.append(buf, g_unichar_to_utf8(c, buf));
    }
    return out;
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char* p = text.data() + i;
        const std::size_t left = text.size() - i;
        // glib counts a nul byte as the end of the text; here it is a character.
        const gunichar c = *p == '\0' ? 0 : g_utf8_get_char_validated(p, static_cast<gssize>(left));
        // glib returns -1 for an invalid sequence and -2 for one cut off by the end of the text.
        if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
            out += u'\xFFFD';  // each byte that starts no valid character
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            // Reverses the sum in NextCodePoint: 0x1F600 leaves 0xF600, which splits into 0x3D and
            // 0x200, giving D83D DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += c == 0 ? 1 : static_cast<std::size_t>(g_utf8_next_char(p) - p);
    }
    return out;
}

}  // namespace platform
