#pragma once
// The WebKit view that a CViewAhead makes and a browser adopts.

#include <webkit2/webkit2.h>

#include "browser/ViewAhead.h"

class CViewAhead::View {
public:
    // Takes over one reference to view.
    explicit View(WebKitWebView* view) : m_view(view) {}
    // A view that no window took is destroyed.
    ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    WebKitWebView* Get() const { return m_view; }
    // The reference, for the window that holds the view from now on.
    WebKitWebView* Release();

private:
    WebKitWebView* m_view;
};
