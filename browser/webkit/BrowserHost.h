#pragma once
// The WebKit side of a CWebBrowser2: a holder widget at once, the view once the windows
// are on the screen (or a view made ahead, adopted), and the rooms connected to whichever
// view is the browser's: its events, frame reports, policy, redirect chains and
// recovery from a dead web process.

#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "browser/BrowserEvents.h"
#include "browser/CallbackGate.h"
#include "browser/HtmlDocument.h"
#include "browser/NavigationReport.h"
#include "browser/ViewAhead.h"
#include "browser/webkit/FrameReports.h"
#include "browser/webkit/NavigationPolicy.h"
#include "browser/webkit/RedirectChains.h"
#include "browser/webkit/ViewEvents.h"
#include "browser/webkit/WebProcessRecovery.h"

class CWebBrowser2;

class BrowserHost {
public:
    explicit BrowserHost(CWebBrowser2& browser);
    ~BrowserHost();
    BrowserHost(const BrowserHost&) = delete;
    BrowserHost& operator=(const BrowserHost&) = delete;

    // The browser's widget: a holder that the view joins once it is made.
    GtkWidget* CreateHolder();
    // Makes the view (or puts the adopted one in) once the browser's windows are shown.
    void StartWhenShown();

    void SetEventSink(const BrowserEventSinks& sinks) { m_sinks = sinks; }
    void Navigate(std::u16string_view url);
    HtmlDocument GetDocument() const;
    bool IsAcceptedCodeCallback() const { return m_report.IsAcceptedCodeCallback(); }
    void SetStartAddress(std::u16string_view url);
    void OnScaleChanged(double scale);

    // The view; null until it has been made.
    WebKitWebView* View() const { return m_view; }

private:
    void StartView();
    WebKitWebView* CreateView();
    bool AdoptViewAhead(std::u16string_view url);
    void ConnectEvents(WebKitWebView* view);
    void DisconnectEvents();
    void SetHomeOnView();

    CWebBrowser2& m_browser;
    BrowserEventSinks m_sinks;
    GCancellable* m_calls;            // cancelled when the browser goes, so no call returns late
    WebKitWebView* m_view = nullptr;  // the widget, while it exists
    std::unique_ptr<CViewAhead::View> m_adopted;  // held until the holder takes it
    std::optional<std::string> m_pendingUrl;
    std::string m_home;  // the start address
    CallbackGate m_callbacks;
    NavigationReport m_report{m_callbacks};
    ViewEvents m_events{m_sinks, m_report};
    NavigationPolicy m_policy{m_sinks, m_callbacks, m_home};
    RedirectChains m_redirects{m_callbacks};
    FrameReports m_frames{m_sinks, m_callbacks, m_report};
    WebProcessRecovery m_recovery;
    guint m_startSource = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);  // for callbacks that outlive us
};

// The browser's WebKit view; null until it has been made.
WebKitWebView* ViewOf(const CWebBrowser2& browser);
