#pragma once
// A browser view made, and its first page started, before the window that is to show it
// exists: WebKit's processes start and the page loads while the windows are being made.
// The first browser that navigates to the same address adopts the view instead of making
// its own and loading the page a second time. The view is made as any hosted browser's
// (the registered control site and the browser's page scripts).
//
//     CViewAhead ahead(url);                     // before the windows
//     manager.SetViewAhead(&ahead);
//     ... the browser's Navigate(url) adopts it; its signals are connected before the
//     main loop first runs, so none of the page's events is missed ...

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

class CViewAhead {
public:
    explicit CViewAhead(std::u16string_view url);
    // Drops the view when no browser took it.
    ~CViewAhead();
    CViewAhead(const CViewAhead&) = delete;
    CViewAhead& operator=(const CViewAhead&) = delete;

    // The view (with one reference for the caller) when it is loading exactly url and has
    // not been taken yet; null otherwise.
    WebKitWebView* Take(std::u16string_view url);

private:
    std::u16string m_url;
    WebKitWebView* m_view = nullptr;
};
