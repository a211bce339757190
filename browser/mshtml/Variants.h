#pragma once
// Reading the control's event arguments: automation strings and by-reference values.

#include <oaidl.h>

#include <optional>
#include <string>
#include <string_view>

namespace mshtml {

// The text of an automation string in UTF-8, the null string reading as empty.
std::string Utf8(BSTR s);

// The argument at index (the convention's reverse order), looked through a by-reference
// variant; null when there is none.
const VARIANT* Argument(const DISPPARAMS* params, unsigned index);
// The text of a string argument, or nothing.
std::optional<std::u16string> TextArgument(const DISPPARAMS* params, unsigned index);
// The interface pointer of an object argument (not referenced), or null.
IDispatch* ObjectArgument(const DISPPARAMS* params, unsigned index);
// Writes a by-reference boolean argument (Cancel); false when it is not one.
bool SetBoolArgument(const DISPPARAMS* params, unsigned index, bool value);

}  // namespace mshtml
