#include "platform/CompareString.h"

#include <windows.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/Utf8.h"

namespace platform {
namespace {

bool IsWidthForm(char32_t c) {
    return c == 0x3000 || (c >= 0xFF01 && c <= 0xFFEE);
}

// One character through the system's normalization; the character itself where that
// fails (a lone surrogate).
std::u16string Normalized(NORM_FORM form, char32_t c) {
    std::u16string one;
    if (c >= 0x10000) {
        one += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        one += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        one += static_cast<char16_t>(c);
    }
    wchar_t out[32];
    const int n = NormalizeString(form, reinterpret_cast<const wchar_t*>(one.data()),
                                  static_cast<int>(one.size()), out, 32);
    if (n <= 0) return one;
    return {reinterpret_cast<const char16_t*>(out), static_cast<std::size_t>(n)};
}

// Code points of a UTF-16 text in comparison form, character by character as the Linux
// build forms them: a width form's partner (its compatibility decomposition, one
// character for this block), then the canonical decomposition.
std::vector<char32_t> ComparisonForm(std::u16string_view s, bool ignoreWidth) {
    std::vector<char32_t> cps;
    cps.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t c = NextCodePoint(s, &i);
        if (ignoreWidth && IsWidthForm(c)) {
            const std::u16string partner = Normalized(NormalizationKD, c);
            std::size_t at = 0;
            const char32_t first = NextCodePoint(partner, &at);
            if (at == partner.size()) c = first;
        }
        const std::u16string canonical = Normalized(NormalizationD, c);
        for (std::size_t at = 0; at < canonical.size();)
            cps.push_back(NextCodePoint(canonical, &at));
    }
    return cps;
}

bool View(const char16_t* s, int n, std::u16string_view* out) {
    if (n < -1 || (s == nullptr && n != 0)) return false;
    *out = n == -1 ? std::u16string_view(s) : std::u16string_view(s, static_cast<std::size_t>(n));
    return true;
}

}  // namespace

// The face's rule rather than the system's CompareStringW, whose order follows the locale.
int CompareStringW(LCID /*locale*/, DWORD dwCmpFlags, const char16_t* s1, int n1,
                   const char16_t* s2, int n2) {
    if ((dwCmpFlags & ~NORM_IGNOREWIDTH) != 0) return 0;
    std::u16string_view a, b;
    if (!View(s1, n1, &a) || !View(s2, n2, &b)) return 0;
    const bool ignoreWidth = (dwCmpFlags & NORM_IGNOREWIDTH) != 0;
    const std::vector<char32_t> fa = ComparisonForm(a, ignoreWidth);
    const std::vector<char32_t> fb = ComparisonForm(b, ignoreWidth);
    if (fa == fb) return CSTR_EQUAL;
    return std::lexicographical_compare(fa.begin(), fa.end(), fb.begin(), fb.end())
               ? CSTR_LESS_THAN
               : CSTR_GREATER_THAN;
}

}  // namespace platform
