#pragma once
// The portal's code-callback address: a completed navigation there is a login.

#include <string_view>

// Contains "plumo/codeCallback.htm?code=" and not "needCode=", both case-sensitive.
bool IsCodeCallback(std::u16string_view address);

// A code callback that may start the launcher: the address must also lie on a trusted
// host, so a page elsewhere cannot choose the launcher's arguments.
bool IsAcceptedCodeCallback(std::u16string_view address);
