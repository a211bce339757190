#pragma once
// A web process that dies (a crash, the memory limit) takes the page with it, and one
// that stops answering for kUnresponsiveSeconds (a busy loop, a huge page) is ended so
// that it does; the view then loads the start address again by itself, a few times a
// minute at most. Past that it shows the error page, which says that the page stopped
// working and whose 重新连接 goes to the start address. The program's own state (the
// windows, a login being handled) lives in this process and is not touched.

#include <webkit2/webkit2.h>

#include <cstdint>
#include <deque>
#include <string>

class WebProcessRecovery {
public:
    static constexpr int kReloadsPerMinute = 3;
    static constexpr unsigned kUnresponsiveSeconds = 10;

    WebProcessRecovery() = default;
    ~WebProcessRecovery();
    WebProcessRecovery(const WebProcessRecovery&) = delete;
    WebProcessRecovery& operator=(const WebProcessRecovery&) = delete;

    // Watches view (not owned; Detach or the view's end stops it).
    void Attach(WebKitWebView* view);
    void Detach();
    // Where the view goes back to; nothing is reloaded while it is empty.
    void SetStartAddress(std::string url) { m_startAddress = std::move(url); }

private:
    static void OnTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                             gpointer self);
    static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static void OnResponsiveChanged(WebKitWebView* view, GParamSpec*, gpointer self);
    void StopWatch();
    // WebKit looks at the process's answers only when it sends it something (input): a
    // small script in the host's world every few seconds asks, and one left unanswered
    // for kUnresponsiveSeconds counts as no answer too.
    static gboolean OnProbeTick(gpointer self);
    static void OnProbeAnswered(GObject* view, GAsyncResult* result, gpointer self);
    void EndUnresponsive();
    // Whether another reload fits in the last minute's allowance; records it when it does.
    bool TakeReload();

    WebKitWebView* m_view = nullptr;
    std::string m_startAddress;
    std::deque<std::int64_t> m_reloads;  // monotonic times (µs) of the recent reloads
    bool m_errorPageLoading = false;     // shown after a crash, not yet finished loading
    guint m_unresponsive = 0;            // the timer while the process does not answer
    bool m_endedUnresponsive = false;    // this program ended the process for it
    guint m_probeTimer = 0;
    std::int64_t m_probeSent = -1;     // monotonic µs of the unanswered probe, or -1
    bool m_probeAnswered = false;      // the process has answered once: it has started
    GCancellable* m_probes = nullptr;  // cancelled on Detach
};
