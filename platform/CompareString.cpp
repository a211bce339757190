#include "platform/CompareString.h"

#include <algorithm>
#include <string_view>

#include "platform/UnicodeDecomposition.h"
#include "platform/Utf8.h"

namespace platform {
namespace {

bool IsWidthForm(char32_t c) {
    return c == 0x3000 || (c >= 0xFF01 && c <= 0xFFEE);
}

// The half-width or full-width partner of a width form: its compatibility
// decomposition, which for this block is always one character.
char32_t FoldWidth(char32_t c) {
    const std::u32string partner = CompatibilityDecomposition(c);
    return partner.size() == 1 ? partner[0] : c;
}

// Code points of a UTF-16 text in comparison form. A lone surrogate stands for itself.
std::u32string ComparisonForm(std::u16string_view s, bool ignoreWidth) {
    std::u32string cps;
    cps.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t c = NextCodePoint(s, &i);
        if (ignoreWidth && IsWidthForm(c)) c = FoldWidth(c);
        cps += CanonicalDecomposition(c);
    }
    return cps;
}

bool View(const char16_t* s, int n, std::u16string_view* out) {
    // -1 is the only negative length accepted, and it needs a real pointer to scan. Null passes
    // only with length 0, as an empty text.
    if (n < -1 || (s == nullptr && n != 0)) return false;
    *out = n == -1 ? std::u16string_view(s) : std::u16string_view(s, static_cast<std::size_t>(n));
    return true;
}

}  // namespace

int CompareStringW(LCID /*locale*/, DWORD dwCmpFlags, const char16_t* s1, int n1,
                   const char16_t* s2, int n2) {
    if ((dwCmpFlags & ~NORM_IGNOREWIDTH) != 0) return 0;
    std::u16string_view a, b;
    if (!View(s1, n1, &a) || !View(s2, n2, &b)) return 0;
    const bool ignoreWidth = (dwCmpFlags & NORM_IGNOREWIDTH) != 0;
    const std::u32string fa = ComparisonForm(a, ignoreWidth);
    const std::u32string fb = ComparisonForm(b, ignoreWidth);
    if (fa == fb) return CSTR_EQUAL;
    return std::lexicographical_compare(fa.begin(), fa.end(), fb.begin(), fb.end())
               ? CSTR_LESS_THAN
               : CSTR_GREATER_THAN;
}

}  // namespace platform
