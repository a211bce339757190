#include "browser/webkit/WebProcessRecovery.h"

#include <cstdio>

#include "browser/PageScripts.h"
#include "platform/Diagnostics.h"

namespace {
constexpr std::int64_t kMinute = 60 * G_USEC_PER_SEC;
}

WebProcessRecovery::~WebProcessRecovery() {
    Detach();
}

void WebProcessRecovery::Attach(WebKitWebView* view) {
    Detach();
    m_view = view;
    g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&m_view));
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(OnTerminated), this);
    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), this);
}

void WebProcessRecovery::Detach() {
    if (m_view == nullptr) return;
    g_signal_handlers_disconnect_by_data(m_view, this);
    g_object_remove_weak_pointer(G_OBJECT(m_view), reinterpret_cast<gpointer*>(&m_view));
    m_view = nullptr;
}

bool WebProcessRecovery::TakeReload() {
    const std::int64_t now = g_get_monotonic_time();
    while (!m_reloads.empty() && now - m_reloads.front() >= kMinute) m_reloads.pop_front();
    if (m_reloads.size() >= static_cast<std::size_t>(kReloadsPerMinute)) return false;
    m_reloads.push_back(now);
    return true;
}

void WebProcessRecovery::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    if (event == WEBKIT_LOAD_FINISHED)
        static_cast<WebProcessRecovery*>(self)->m_errorPageLoading = false;
}

void WebProcessRecovery::OnTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                      gpointer self) {
    auto* recovery = static_cast<WebProcessRecovery*>(self);
    // Ended on the program's own request: nothing to recover.
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API || recovery->m_startAddress.empty()) return;
    const char* why =
        reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "ran out of memory" : "crashed";
    const std::string& start = recovery->m_startAddress;
    if (recovery->TakeReload()) {
        platform::Warn("varnosk: the web process %s; loading the portal again\n", why);
        webkit_web_view_load_uri(view, start.c_str());
        return;
    }
    if (recovery->m_errorPageLoading) {
        // Not even the error page could be shown: loading it again would only repeat that.
        platform::Warn("varnosk: the web process %s while showing the error page\n", why);
        return;
    }
    platform::Warn(
        "varnosk: the web process %s again; %d reloads a minute are spent, showing "
        "the error page\n",
        why, kReloadsPerMinute);
    recovery->m_errorPageLoading = true;
    const std::string page = page_scripts::LoadErrorPage(start);
    webkit_web_view_load_alternate_html(view, page.c_str(), start.c_str(), nullptr);
}
