/*
 * Compares two UTF-16 texts by turning each into a list of code points, canonically decomposed
 * and, on request, folded in width, and then comparing the lists. View checks the arguments and
 * finds their length, ComparisonForm builds the lists, and CompareStringW maps the outcome to a
 * CSTR_ value.
 */
#include "platform/CompareString.h"

#include <glib.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/Utf8.h"

namespace platform {
namespace {

bool IsWidthForm(gunichar c) {
    return c == 0x3000 || (c >= 0xFF01 && c <= 0xFFEE);
}

// The half-width or full-width partner of a width form: its compatibility
// decomposition, which for this block is always one character.
gunichar FoldWidth(gunichar c) {
    gunichar out[G_UNICHAR_MAX_DECOMPOSITION_LENGTH];
    // TRUE asks for the compatibility decomposition: U+FF21 becomes U+0041, and U+3000 becomes
    // U+0020. A result of more than one character leaves c as it was.
    const gsize n = g_unichar_fully_decompose(c, TRUE, out, G_N_ELEMENTS(out));
    return n == 1 ? out[0] : c;
}

void AppendCanonical(gunichar c, std::vector<gunichar>& to) {
    gunichar out[G_UNICHAR_MAX_DECOMPOSITION_LENGTH];
    // FALSE limits this to canonical decompositions: U+00E9 becomes U+0065 U+0301, and so equals
    // the same letter typed with a combining accent.
    const gsize n = g_unichar_fully_decompose(c, FALSE, out, G_N_ELEMENTS(out));
    to.insert(to.end(), out, out + n);
}

// Code points of a UTF-16 text in comparison form. A lone surrogate stands for itself.
std::vector<gunichar> ComparisonForm(std::u16string_view s, bool ignoreWidth) {
    std::vector<gunichar> cps;
    cps.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        gunichar c = NextCodePoint(s, &i);
        if (ignoreWidth && IsWidthForm(c)) c = FoldWidth(c);
        AppendCanonical(c, cps);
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
    const std::vector<gunichar> fa = ComparisonForm(a, ignoreWidth);
    const std::vector<gunichar> fb = ComparisonForm(b, ignoreWidth);
    if (fa == fb) return CSTR_EQUAL;
    return std::lexicographical_compare(fa.begin(), fa.end(), fb.begin(), fb.end())
               ? CSTR_LESS_THAN
               : CSTR_GREATER_THAN;
}

}  // namespace platform
