#pragma once
// What the host script reports from every frame's document: its navigation, with the
// document's origin and its ancestors' origins for the callback gate, its end of loading,
// as the browser's events (WebKit tells the host of the main frame only), and its end, for
// the gate. Reports are read exactly (HostReports.h); a void one holds every document.

#include <webkit2/webkit2.h>

#include "browser/BrowserEvents.h"
#include "browser/CallbackGate.h"
#include "browser/NavigationReport.h"

class FrameReports {
public:
    FrameReports(const BrowserEventSinks& sinks, CallbackGate& gate, NavigationReport& report)
        : m_sinks(sinks), m_gate(gate), m_report(report) {}

    void Connect(WebKitWebView* view);
    void Disconnect(WebKitWebView* view);

private:
    static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static void OnFrameMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                               gpointer self);

    const BrowserEventSinks& m_sinks;
    CallbackGate& m_gate;
    NavigationReport& m_report;
};
