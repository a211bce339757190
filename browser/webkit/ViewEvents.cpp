#include "browser/webkit/ViewEvents.h"

#include <cstdint>
#include <string>

#include "browser/webkit/JsValue.h"
#include "platform/StartupTrace.h"
#include "platform/Utf8.h"

namespace {

std::u16string Uri(WebKitWebView* view) {
    const char* uri = webkit_web_view_get_uri(view);
    return platform::FromUtf8(uri != nullptr ? uri : "");
}

}  // namespace

void ViewEvents::Connect(WebKitWebView* view) {
    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), this);
    g_signal_connect(webkit_web_view_get_user_content_manager(view),
                     "script-message-received::varnoskLink", G_CALLBACK(OnLinkMessage), this);
}

void ViewEvents::Disconnect(WebKitWebView* view) {
    g_signal_handlers_disconnect_by_data(view, this);
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view), this);
}

void ViewEvents::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    auto* events = static_cast<ViewEvents*>(self);
    if (event == WEBKIT_LOAD_COMMITTED) platform::TraceMark("navigation-committed");
    if (event == WEBKIT_LOAD_FINISHED) platform::TraceMark("document-completed");
    DWebBrowserEvents2* sink = events->m_sinks.browser;
    if (sink == nullptr) return;
    if (event == WEBKIT_LOAD_COMMITTED)
        events->m_report.Report(*sink, Uri(view), {});
    else if (event == WEBKIT_LOAD_FINISHED)
        sink->OnDocumentComplete(Uri(view));
}

void ViewEvents::OnLinkMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                               gpointer self) {
    auto* events = static_cast<ViewEvents*>(self);
    JSCValue* message = webkit_javascript_result_get_js_value(result);
    if (events->m_sinks.element == nullptr || !jsc_value_is_object(message)) return;
    JSCValue* cookie = jsc_value_object_get_property(message, "cookie");
    ElementEvent event{static_cast<std::uint32_t>(jsc_value_to_double(cookie)),
                       JsStringProperty(message, "href")};
    g_object_unref(cookie);
    events->m_sinks.element->OnElementClick(event);
}
