#include "browser/webkit/JsValue.h"

#include <glib-object.h>

#include "platform/Utf8.h"

std::u16string JsString(JSCValue* value) {
    if (value == nullptr || !jsc_value_is_string(value)) return {};
    char* s = jsc_value_to_string(value);
    std::u16string text = platform::FromUtf8(s);
    g_free(s);
    return text;
}

std::u16string JsStringProperty(JSCValue* object, const char* name) {
    if (object == nullptr || !jsc_value_is_object(object)) return {};
    JSCValue* value = jsc_value_object_get_property(object, name);
    std::u16string text = JsString(value);
    g_object_unref(value);
    return text;
}

void JsForEachElement(JSCValue* array, const std::function<void(JSCValue*)>& f) {
    if (array == nullptr || !jsc_value_is_array(array)) return;
    JSCValue* length = jsc_value_object_get_property(array, "length");
    const int n = jsc_value_to_int32(length);
    g_object_unref(length);
    for (int i = 0; i < n; ++i) {
        JSCValue* element = jsc_value_object_get_property_at_index(array, i);
        f(element);
        g_object_unref(element);
    }
}
