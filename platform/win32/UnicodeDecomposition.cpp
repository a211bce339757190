#include "platform/UnicodeDecomposition.h"

#include <windows.h>

namespace platform {
namespace {

// One character through the system's normalization; the character itself where that
// fails (a lone surrogate).
std::u32string Decompose(NORM_FORM form, char32_t c) {
    wchar_t one[2];
    int length = 1;
    if (c >= 0x10000) {
        one[0] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
        one[1] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        length = 2;
    } else {
        one[0] = static_cast<wchar_t>(c);
    }
    wchar_t out[32];
    const int n = NormalizeString(form, one, length, out, 32);
    if (n <= 0) return std::u32string(1, c);
    std::u32string cps;
    for (int i = 0; i < n; ++i) {
        const char32_t unit = static_cast<char16_t>(out[i]);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < n) {
            const char32_t low = static_cast<char16_t>(out[++i]);
            cps += 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        } else {
            cps += unit;
        }
    }
    return cps;
}

}  // namespace

std::u32string CanonicalDecomposition(char32_t c) {
    return Decompose(NormalizationD, c);
}

std::u32string CompatibilityDecomposition(char32_t c) {
    return Decompose(NormalizationKD, c);
}

}  // namespace platform
