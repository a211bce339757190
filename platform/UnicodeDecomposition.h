#pragma once
// A character's full decomposition from the Unicode character database: canonical (a
// precomposed letter into its base and marks) or compatibility (also a width form into
// its plain partner). A character without one decomposes into itself.

#include <string>

namespace platform {

std::u32string CanonicalDecomposition(char32_t c);
std::u32string CompatibilityDecomposition(char32_t c);

}  // namespace platform
