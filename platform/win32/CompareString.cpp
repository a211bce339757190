#include "platform/CompareString.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Utf8.h"

// The same comparison as on Linux, over the system's own Unicode tables: the system's
// CompareStringW orders by its collation (lower case first) and weighs some characters
// as nothing, while callers here need equality of forms and code-point order.
namespace platform {
namespace {

bool IsWidthForm(char32_t c) {
    return c == 0x3000 || (c >= 0xFF01 && c <= 0xFFEE);
}

void AppendUnits(char32_t c, std::u16string& to) {
    if (c < 0x10000) {
        to.push_back(static_cast<char16_t>(c));
    } else {
        c -= 0x10000;
        to.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        to.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

// One code point in a normal form; a lone surrogate, which the system refuses, stays.
void AppendNormalized(NORM_FORM form, char32_t c, std::vector<char32_t>& to) {
    std::u16string units;
    AppendUnits(c, units);
    wchar_t out[32];
    const int n = ::NormalizeString(form, reinterpret_cast<const wchar_t*>(units.data()),
                                    static_cast<int>(units.size()), out, 32);
    if (n <= 0) {
        to.push_back(c);
        return;
    }
    const std::u16string_view result(reinterpret_cast<const char16_t*>(out),
                                     static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < result.size();) to.push_back(NextCodePoint(result, &i));
}

std::vector<char32_t> ComparisonForm(std::u16string_view s, bool ignoreWidth) {
    std::vector<char32_t> cps;
    cps.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const char32_t c = NextCodePoint(s, &i);
        // A width form's compatibility decomposition is its one partner character.
        AppendNormalized(ignoreWidth && IsWidthForm(c) ? NormalizationKD : NormalizationD, c, cps);
    }
    return cps;
}

bool View(const char16_t* s, int n, std::u16string_view* out) {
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
    const std::vector<char32_t> fa = ComparisonForm(a, ignoreWidth);
    const std::vector<char32_t> fb = ComparisonForm(b, ignoreWidth);
    if (fa == fb) return CSTR_EQUAL;
    return std::lexicographical_compare(fa.begin(), fa.end(), fb.begin(), fb.end())
               ? CSTR_LESS_THAN
               : CSTR_GREATER_THAN;
}

}  // namespace platform
