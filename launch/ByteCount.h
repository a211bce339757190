#pragma once
// Byte counts as players read them: binary units, one decimal.

#include <cstdint>
#include <string>

// "0 B", "999 B", "1.0 KB", "35.2 MB", "1.5 GB", with a no-break space (U+00A0) before
// the unit.
std::u16string FormatByteCount(std::uint64_t bytes);
