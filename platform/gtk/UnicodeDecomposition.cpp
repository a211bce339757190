/*
 * Decomposes one code point fully through GLib; one without a decomposition comes back as itself.
 * U+FB01 stays whole canonically but becomes "fi" in the compatibility form.
 */
#include "platform/UnicodeDecomposition.h"

#include <glib.h>

namespace platform {
namespace {

std::u32string Decompose(char32_t c, gboolean compatible) {
    gunichar out[G_UNICHAR_MAX_DECOMPOSITION_LENGTH];
    const gsize n = g_unichar_fully_decompose(c, compatible, out, G_N_ELEMENTS(out));
    return std::u32string(out, out + n);
}

}  // namespace

std::u32string CanonicalDecomposition(char32_t c) {
    return Decompose(c, FALSE);
}

std::u32string CompatibilityDecomposition(char32_t c) {
    return Decompose(c, TRUE);
}

}  // namespace platform
