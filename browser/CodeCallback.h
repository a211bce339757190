#pragma once
// The portal's code-callback address: a completed navigation there is a login.

#include <string_view>

// Contains "plumo/codeCallback.htm?code=" and not "needCode=", both case-sensitive.
bool IsCodeCallback(std::u16string_view address);
