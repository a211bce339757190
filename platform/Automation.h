#pragma once
// A small automation layer: reference-counted interfaces identified by GUIDs, late-bound
// calls by dispatch id, and the value type those calls carry, in the shapes and result
// codes callers of such objects expect, so the scripting object and the script bridge
// speak the same terms. The types and codes themselves are in WinTypes.h.

#include <string_view>

#include "platform/WinTypes.h"

namespace platform {

// The text of a string, the null string reading as empty.
std::u16string_view BstrText(const BSTR& s);
// A newly allocated string with this text; the receiver owns it.
BSTR BstrFromText(std::u16string_view text);

}  // namespace platform
