#pragma once
// The top-level page's load events and the clicks on connected links, as the browser's
// events: NavigateComplete2 once a main-frame navigation commits, DocumentComplete once
// it has finished loading, OnElementClick from the host script's link reports.

#include <webkit2/webkit2.h>

#include "browser/BrowserEvents.h"
#include "browser/NavigationReport.h"

class ViewEvents {
public:
    ViewEvents(const BrowserEventSinks& sinks, NavigationReport& report)
        : m_sinks(sinks), m_report(report) {}

    void Connect(WebKitWebView* view);
    void Disconnect(WebKitWebView* view);

private:
    static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static void OnLinkMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                              gpointer self);

    const BrowserEventSinks& m_sinks;
    NavigationReport& m_report;
};
