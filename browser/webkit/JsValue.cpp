/*
 * Converts JavaScript values to C++ ones for the code that reads script results and messages.
 * Strings go from JsJson through the strict JSON reader to UTF-16, and a wrong type or a null
 * pointer gives an empty result instead of an error.
 */
#include "browser/webkit/JsValue.h"

#include <glib-object.h>

#include "browser/HostReports.h"
#include "platform/Utf8.h"

std::string JsJson(JSCValue* value) {
    if (value == nullptr) return {};
    // WebKit returns null for a value without JSON form, such as undefined; the text is ours to
    // free.
    char* json = jsc_value_to_json(value, 0);
    std::string text = json != nullptr ? json : "";
    g_free(json);
    return text;
}

std::optional<std::u16string> JsString(JSCValue* value) {
    if (value == nullptr || !jsc_value_is_string(value)) return std::nullopt;
    // Through JSON, where a NUL or a lone surrogate stays visible, rather than the C
    // string that would cut or replace it.
    const auto text = host_reports::ReadJsonString(JsJson(value));
    if (!text) return std::nullopt;
    return platform::FromUtf8(*text);
}

std::optional<std::u16string> JsStringProperty(JSCValue* object, const char* name) {
    if (object == nullptr || !jsc_value_is_object(object)) return std::nullopt;
    JSCValue* value = jsc_value_object_get_property(object, name);
    auto text = JsString(value);
    g_object_unref(value);
    return text;
}

void JsForEachElement(JSCValue* array, const std::function<void(JSCValue*)>& f) {
    if (array == nullptr || !jsc_value_is_array(array)) return;
    JSCValue* length = jsc_value_object_get_property(array, "length");
    // The length is read once, so elements that f appends are not visited. Each element is
    // released after its call.
    const int n = jsc_value_to_int32(length);
    g_object_unref(length);
    for (int i = 0; i < n; ++i) {
        JSCValue* element = jsc_value_object_get_property_at_index(array, i);
        f(element);
        g_object_unref(element);
    }
}
