/*
 * Converts between UTF-16 and UTF-8 one code point at a time. ToUtf8 reads with NextCodePoint and
 * writes with AppendUtf8; FromUtf8 reads with DecodeUtf8 and splits large values into surrogate
 * pairs. The readers only report bad input, and the two public converters replace it with U+FFFD
 * and go on.
 */
#include "platform/Utf8.h"

#include <utility>

namespace platform {
namespace {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The character that starts at text[i] and its length in bytes; a length of 0 where no
// valid character starts there (a stray or cut sequence, an overlong form, a surrogate,
// a value past U+10FFFF).
std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return {0, 0};
    }
    // Checked before any continuation byte is read; i must lie inside text, or the subtraction
    // would wrap.
    if (text.size() - i < length) return {0, 0};
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return {0, 0};
        // Each byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        c = (c << 6) | (byte(k) & 0x3F);
    }
    // The bytes C0 AF give 0x2F, below the least value 0x80 for two bytes, and are refused as
    // overlong.
    if (c < least || c > 0x10FFFF || IsSurrogate(c)) return {0, 0};
    return {c, length};
}

}  // namespace

char32_t NextCodePoint(std::u16string_view text, std::size_t* i) {
    const char32_t c = text[(*i)++];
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
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    // Enough for any input, since no sequence yields more units than it has bytes.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto [c, length] = DecodeUtf8(text, i);
        if (length == 0) {
            out += u'\xFFFD';  // each byte that starts no valid character
            // Moving on by one byte keeps what follows: E2 41 becomes U+FFFD and then 'A'.
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            // The reverse of NextCodePoint: 0x1F600 leaves 0xF600, whose upper bits 0x3D give D83D
            // and lower ten bits 0x200 give DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += length;
    }
    return out;
}

}  // namespace platform
