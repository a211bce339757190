/*
 * Turns WebKit's load signal and the messages posted by the host script into calls on the callback
 * gate, the navigation report and the browser's event sink. The object passes itself as the
 * signals' user data, so it must outlive its connections or be disconnected first.
 */
#include "browser/webkit/FrameReports.h"

#include <string>

#include "browser/HostReports.h"
#include "browser/webkit/JsValue.h"
#include "platform/Utf8.h"

void FrameReports::Connect(WebKitWebView* view) {
    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), this);
    g_signal_connect(webkit_web_view_get_user_content_manager(view),
                     "script-message-received::varnoskFrame", G_CALLBACK(OnFrameMessage), this);
}

void FrameReports::Disconnect(WebKitWebView* view) {
    // Matching by user data removes both kinds of handler without stored ids, but works per
    // instance, so the view and its content manager each need a call.
    g_signal_handlers_disconnect_by_data(view, this);
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view), this);
}

// The frames' documents of the page before are gone with it.
void FrameReports::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    // Before the commit the old page is still the one shown, so the earlier load events leave the
    // gate alone.
    if (event == WEBKIT_LOAD_COMMITTED) static_cast<FrameReports*>(self)->m_gate.NoteTopDocument();
}

void FrameReports::OnFrameMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                  gpointer self) {
    auto* frames = static_cast<FrameReports*>(self);
    DWebBrowserEvents2* sink = frames->m_sinks.browser;
    if (sink == nullptr) return;
    const auto report =
        host_reports::ReadFrameReport(JsJson(webkit_javascript_result_get_js_value(result)));
    if (!report) {
        // Not the host script's report: it may stand for any document.
        frames->m_gate.NoteVoidReport();
        return;
    }
    using Event = host_reports::FrameReport::Event;
    const std::u16string url = platform::FromUtf8(report->url);
    switch (report->event) {
        case Event::Navigate:
            // The gate notes the document before the event goes out, so a sink that acts on the
            // navigation at once finds it already known.
            frames->m_gate.NoteDocument(report->document, report->origin, report->ancestors);
            frames->m_report.Report(*sink, url, report->ancestors);
            break;
        case Event::Document:
            sink->OnDocumentComplete(url);
            break;
        case Event::Gone:
            frames->m_gate.NoteDocumentGone(report->document);
            break;
    }
}
