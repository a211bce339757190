#include "browser/webkit/FrameReports.h"

#include <string>
#include <vector>

#include "browser/webkit/JsValue.h"
#include "platform/Utf8.h"

void FrameReports::Connect(WebKitWebView* view) {
    g_signal_connect(webkit_web_view_get_user_content_manager(view),
                     "script-message-received::varnoskFrame", G_CALLBACK(OnFrameMessage), this);
}

void FrameReports::Disconnect(WebKitWebView* view) {
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view), this);
}

void FrameReports::OnFrameMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                  gpointer self) {
    auto* frames = static_cast<FrameReports*>(self);
    DWebBrowserEvents2* sink = frames->m_sinks.browser;
    JSCValue* message = webkit_javascript_result_get_js_value(result);
    if (sink == nullptr || !jsc_value_is_object(message)) return;
    const std::u16string event = JsStringProperty(message, "event");
    const std::u16string url = JsStringProperty(message, "url");
    if (event == u"navigate") {
        std::vector<std::string> ancestors;
        JSCValue* list = jsc_value_object_get_property(message, "ancestors");
        JsForEachElement(list,
                         [&](JSCValue* v) { ancestors.push_back(platform::ToUtf8(JsString(v))); });
        g_object_unref(list);
        frames->m_gate.NoteDocument(platform::ToUtf8(url),
                                    platform::ToUtf8(JsStringProperty(message, "origin")),
                                    ancestors);
        frames->m_report.Report(*sink, url, ancestors);
    } else if (event == u"document")
        sink->OnDocumentComplete(url);
}
