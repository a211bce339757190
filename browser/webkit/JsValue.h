#pragma once
// Reading values that the host scripts hand back from the page.

#include <jsc/jsc.h>

#include <functional>
#include <string>

// A string property of a JavaScript object, "" when missing or not a string.
std::u16string JsStringProperty(JSCValue* object, const char* name);
// The string itself, "" when it is not one.
std::u16string JsString(JSCValue* value);
// Calls f for each element of a JavaScript array (nothing when it is not one).
void JsForEachElement(JSCValue* array, const std::function<void(JSCValue*)>& f);
