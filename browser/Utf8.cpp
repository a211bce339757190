/*
 * Converts between UTF-16 and UTF-8 with GLib, putting U+FFFD where the input is malformed.
 */
#include "browser/Utf8.h"

#include <glib.h>

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        gunichar c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600, all in hex; the second unit is
            // then skipped.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // lone surrogate
        }
        char buf[6];
        out.append(buf, g_unichar_to_utf8(c, buf));
    }
    return out;
}

std::u16string FromUtf8(std::string_view text) {
    // Repair comes first, because g_utf8_to_utf16 returns null for malformed input.
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    glong written = 0;
    gunichar2* wide = g_utf8_to_utf16(valid, -1, nullptr, &written, nullptr);
    g_free(valid);
    std::u16string out;
    if (wide != nullptr) out.assign(reinterpret_cast<const char16_t*>(wide), written);
    g_free(wide);
    return out;
}
