/*
 * Turns WebKit's load signals and the page script's link messages into calls on the browser's
 * event sinks. A committed load goes through the navigation report and a finished one straight to
 * the browser sink, while a link message is parsed before it reaches the element sink. The sinks
 * are looked up at each event, so they may be set or changed after Connect.
 */
#include "browser/webkit/ViewEvents.h"

#include <cstdint>
#include <string>

#include "browser/HostReports.h"
#include "browser/webkit/JsValue.h"
#include "platform/Diagnostics.h"
#include "platform/StartupTrace.h"
#include "platform/Utf8.h"

namespace {

// WebKit returns null while the view has no address; the sinks then get an empty string.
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

// The handlers sit on two objects, the view and its content manager, so both must be cleared
// before this object goes.
void ViewEvents::Disconnect(WebKitWebView* view) {
    g_signal_handlers_disconnect_by_data(view, this);
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view), this);
}

void ViewEvents::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    auto* events = static_cast<ViewEvents*>(self);
    if (event == WEBKIT_LOAD_COMMITTED) {
        platform::TraceMark("navigation-committed");
        if (const char* uri = webkit_web_view_get_uri(view))
            platform::Diagnose("page: " + platform::AddressForLog(uri));
    }
    if (event == WEBKIT_LOAD_FINISHED) platform::TraceMark("document-completed");
    // Tracing and logging come first, so they happen even when nobody listens.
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
    if (events->m_sinks.element == nullptr) return;
    const auto report =
        host_reports::ReadLinkReport(JsJson(webkit_javascript_result_get_js_value(result)));
    // A message that does not read as a link report is dropped.
    if (!report) return;
    events->m_sinks.element->OnElementClick(
        ElementEvent{report->cookie, platform::FromUtf8(report->href)});
}
