#pragma once
// Reading values that the host scripts hand back from the page. A value counts only as
// exactly what it is: a string that would come through cut (at a NUL) or changed (a lone
// surrogate) is no string here.

#include <jsc/jsc.h>

#include <functional>
#include <optional>
#include <string>

// The value as JSON text, as JSON.stringify gives it (every string whole, lone
// surrogates escaped); "" when it has none.
std::string JsJson(JSCValue* value);
// The string itself; none when the value is no string or not one that converts exactly.
std::optional<std::u16string> JsString(JSCValue* value);
// A string property of a JavaScript object, read as JsString.
std::optional<std::u16string> JsStringProperty(JSCValue* object, const char* name);
// Calls f for each element of a JavaScript array (nothing when it is not one).
void JsForEachElement(JSCValue* array, const std::function<void(JSCValue*)>& f);
