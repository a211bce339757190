#pragma once
// A web process that dies (a crash, the memory limit) takes the page with it; the view
// then loads the start address again by itself, a few times a minute at most. Past that
// it shows the error page, whose 重新连接 goes to the start address. The program's own
// state (the windows, a login being handled) lives in this process and is not touched.

#include <webkit2/webkit2.h>

#include <cstdint>
#include <deque>
#include <string>

class WebProcessRecovery {
public:
    static constexpr int kReloadsPerMinute = 3;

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
    // Whether another reload fits in the last minute's allowance; records it when it does.
    bool TakeReload();

    WebKitWebView* m_view = nullptr;
    std::string m_startAddress;
    std::deque<std::int64_t> m_reloads;  // monotonic times (µs) of the recent reloads
    bool m_errorPageLoading = false;     // shown after a crash, not yet finished loading
};
