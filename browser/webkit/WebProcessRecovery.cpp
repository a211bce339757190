/*
 * Brings a web view back after its web process dies or hangs. A hang is noticed in two ways, by
 * WebKit's responsiveness property and by a script probe sent from a timer; both end the process
 * through EndUnresponsive. The termination signal that follows leads to OnTerminated, which loads
 * the start address again, shows the error page or does nothing. Timers, signal handlers and probe
 * callbacks hold this object as a bare pointer, so Detach must stop them before it goes away.
 */
#include "browser/webkit/WebProcessRecovery.h"

#include <cstdio>
#include <utility>

#include "browser/PageScripts.h"
#include "platform/Diagnostics.h"

namespace {
constexpr std::int64_t kMinute = 60 * G_USEC_PER_SEC;
}

WebProcessRecovery::~WebProcessRecovery() {
    Detach();
}

void WebProcessRecovery::Attach(WebKitWebView* view) {
    // Attaching again first drops the old view's handlers and timers, so one set at most is
    // running.
    Detach();
    m_view = view;
    // GObject sets m_view to null when the view is finalized; the timer callbacks and Detach test
    // for that.
    g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&m_view));
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(OnTerminated), this);
    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), this);
    g_signal_connect(view, "notify::is-web-process-responsive", G_CALLBACK(OnResponsiveChanged),
                     this);
    m_probes = g_cancellable_new();
    m_probeSent = -1;
    // Stays false until a page commits or a probe returns, so a process that is slow to start is
    // not taken for a hung one.
    m_probeAnswered = false;
    m_probeTimer = g_timeout_add_seconds(2, OnProbeTick, this);
}

void WebProcessRecovery::EndUnresponsive() {
    if (m_view == nullptr || m_endedUnresponsive) return;
    // Set before the call, so OnTerminated can tell this ending from other API requests however
    // soon the signal comes. It also makes a second call do nothing until then.
    m_endedUnresponsive = true;
    webkit_web_view_terminate_web_process(m_view);
}

gboolean WebProcessRecovery::OnProbeTick(gpointer self) {
    auto* r = static_cast<WebProcessRecovery*>(self);
    // The timer keeps running without a view: removing it here would leave a stale id in
    // m_probeTimer for Detach to remove.
    if (r->m_view == nullptr) return G_SOURCE_CONTINUE;
    const std::int64_t now = g_get_monotonic_time();
    // One probe is out at a time. With a probe sent at 0 s, the ticks at 2 to 8 s find it too
    // young, and the one at about 10 s ends the process.
    if (r->m_probeSent < 0) {
        r->m_probeSent = now;
        webkit_web_view_evaluate_javascript(r->m_view, "0", -1, page_scripts::kWorld, nullptr,
                                            r->m_probes, OnProbeAnswered, r);
    } else if (r->m_probeAnswered &&
               now - r->m_probeSent >= kUnresponsiveSeconds * G_USEC_PER_SEC) {
        r->EndUnresponsive();
    }
    return G_SOURCE_CONTINUE;
}

void WebProcessRecovery::OnProbeAnswered(GObject* view, GAsyncResult* result, gpointer self) {
    GError* error = nullptr;
    JSCValue* value =
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    if (value != nullptr) g_object_unref(value);
    if (error != nullptr) g_error_free(error);
    // Detach cancels the probe, and this callback may run after the object is destroyed, so self
    // must not be touched before this check.
    if (cancelled) return;
    auto* r = static_cast<WebProcessRecovery*>(self);
    r->m_probeSent = -1;
    r->m_probeAnswered = true;
}

void WebProcessRecovery::StopWatch() {
    if (m_unresponsive != 0) g_source_remove(m_unresponsive);
    m_unresponsive = 0;
}

void WebProcessRecovery::OnResponsiveChanged(WebKitWebView* view, GParamSpec*, gpointer self) {
    auto* recovery = static_cast<WebProcessRecovery*>(self);
    // Each change drops the earlier timer, so a process that answers again in time is not ended.
    recovery->StopWatch();
    if (webkit_web_view_get_is_web_process_responsive(view)) return;
    recovery->m_unresponsive = g_timeout_add_seconds(
        kUnresponsiveSeconds,
        [](gpointer data) {
            auto* r = static_cast<WebProcessRecovery*>(data);
            // Returning G_SOURCE_REMOVE destroys this source, so its id is forgotten first;
            // StopWatch would otherwise remove an id that no longer exists.
            r->m_unresponsive = 0;
            if (r->m_view != nullptr && !webkit_web_view_get_is_web_process_responsive(r->m_view))
                r->EndUnresponsive();
            return G_SOURCE_REMOVE;
        },
        recovery);
}

void WebProcessRecovery::Detach() {
    StopWatch();
    if (m_probeTimer != 0) g_source_remove(m_probeTimer);
    m_probeTimer = 0;
    if (m_probes != nullptr) {
        g_cancellable_cancel(m_probes);
        g_object_unref(m_probes);
        m_probes = nullptr;
    }
    // The timers and the probe are stopped above even when the view is already gone; its signal
    // handlers went with it.
    if (m_view == nullptr) return;
    g_signal_handlers_disconnect_by_data(m_view, this);
    g_object_remove_weak_pointer(G_OBJECT(m_view), reinterpret_cast<gpointer*>(&m_view));
    m_view = nullptr;
}

bool WebProcessRecovery::TakeReload() {
    // A sliding window that records granted reloads only. After reloads at 0, 20 and 40 s, a crash
    // at 50 s is refused; at 60 s the first entry has aged out and a reload is granted.
    const std::int64_t now = g_get_monotonic_time();
    while (!m_reloads.empty() && now - m_reloads.front() >= kMinute) m_reloads.pop_front();
    if (m_reloads.size() >= static_cast<std::size_t>(kReloadsPerMinute)) return false;
    m_reloads.push_back(now);
    return true;
}

void WebProcessRecovery::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    auto* recovery = static_cast<WebProcessRecovery*>(self);
    // A page has come: the process is up, and its silence from now on means something.
    if (event == WEBKIT_LOAD_COMMITTED) recovery->m_probeAnswered = true;
    // From here a later crash may bring up the error page again.
    if (event == WEBKIT_LOAD_FINISHED) recovery->m_errorPageLoading = false;
}

void WebProcessRecovery::OnTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                      gpointer self) {
    auto* recovery = static_cast<WebProcessRecovery*>(self);
    recovery->StopWatch();
    recovery->m_probeSent = -1;  // the new process answers afresh
    recovery->m_probeAnswered = false;
    // Read and cleared in one step, so the mark does not carry over to the next process's end.
    const bool unresponsive = std::exchange(recovery->m_endedUnresponsive, false);
    // Ended on the program's own request, other than for not answering: nothing to recover.
    if ((reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API && !unresponsive) ||
        recovery->m_startAddress.empty())
        return;
    const char* why = unresponsive ? "stopped responding"
                      : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT
                          ? "went over its memory limit"
                          : "crashed";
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
    // Not the server's fault: the page itself stopped working.
    const page_scripts::SecureConnectionProblem stopped{
        "登录页面已停止工作", "页面多次意外停止运行，请稍后点击重新连接。"};
    const std::string page = page_scripts::LoadErrorPage(start, &stopped);
    webkit_web_view_load_alternate_html(view, page.c_str(), start.c_str(), nullptr);
}
