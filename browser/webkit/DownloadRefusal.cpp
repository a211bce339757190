#include "browser/webkit/DownloadRefusal.h"

#include <string>

#include "browser/Refusals.h"

namespace {

void ReportRefused(const char* what, const char* uri) {
    refusals::Report(refusals::Kind::Download,
                     std::string("refused a download the page started (") + what +
                         "): " + (uri != nullptr ? uri : ""));
}

bool IsAttachment(WebKitURIResponse* response) {
    SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
    if (headers == nullptr) return false;
    char* disposition = nullptr;
    const bool parsed =
        soup_message_headers_get_content_disposition(headers, &disposition, nullptr);
    const bool attachment =
        parsed && disposition != nullptr && g_ascii_strcasecmp(disposition, "inline") != 0;
    g_free(disposition);
    return attachment;
}

// A response that WebKit would turn into a download is ignored instead: the frame keeps
// what it showed and no download is made.
gboolean OnDecideResponse(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    WebKitURIResponse* answer = webkit_response_policy_decision_get_response(response);
    const char* what = nullptr;
    if (IsAttachment(answer))
        what = "attachment";
    else if (!webkit_response_policy_decision_is_mime_type_supported(response))
        what = "content the view does not show";
    if (what == nullptr) return FALSE;
    ReportRefused(what, webkit_uri_response_get_uri(answer));
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// Downloads that come no other way (a download attribute, a blob) end here, before
// WebKit has chosen or made a file.
gboolean OnDecideDestination(WebKitDownload*, const char*, gpointer) {
    return TRUE;  // no destination is set: the download is already cancelled
}

void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) {
    WebKitURIRequest* request = webkit_download_get_request(download);
    ReportRefused("download", request != nullptr ? webkit_uri_request_get_uri(request) : nullptr);
    g_signal_connect(download, "decide-destination", G_CALLBACK(OnDecideDestination), nullptr);
    webkit_download_cancel(download);
}

void RefuseContextDownloads(WebKitWebContext* context) {
    const auto handler = reinterpret_cast<gpointer>(OnDownloadStarted);
    if (g_signal_handler_find(context, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr, handler, nullptr) != 0)
        return;  // views share their context
    g_signal_connect(context, "download-started", G_CALLBACK(OnDownloadStarted), nullptr);
}

}  // namespace

void RefusePageDownloads(WebKitWebView* view) {
    g_signal_connect(view, "decide-policy", G_CALLBACK(OnDecideResponse), nullptr);
    RefuseContextDownloads(webkit_web_view_get_context(view));
}
