#pragma once
// The site of a hosted browser: it creates the WebKit view and sets it up as the host
// wants every page presented. Its XDocHostUIHandler holds the host's answers: no
// context menu, no border and no scroll bars, keys left to the browser, and the
// program's scripting object as the page's window.external. A page that cannot be
// loaded at all gives way to the host's own error page, and what pages ask beyond the
// page (printing, passwords, script dialogs) goes through PageDialogs.

#include <webkit2/webkit2.h>

#include <string>

#include "browser/DocHostUIHandler.h"
#include "browser/webkit/PageDialogs.h"
#include "platform/Automation.h"

namespace platform {
class Window;
}
class CCustomOccManager;

class CCustomControlSite {
public:
    // manager, when given, must outlive the site; it hands out the pages' window.external.
    explicit CCustomControlSite(platform::Window* container,
                                const CCustomOccManager* manager = nullptr);
    virtual ~CCustomControlSite();
    CCustomControlSite(const CCustomControlSite&) = delete;
    CCustomControlSite& operator=(const CCustomControlSite&) = delete;

    // Creates the browser view (floating reference) and hands this site to it: the view
    // owns the site from then on and destroys it with itself.
    WebKitWebView* CreateControl();

    platform::Window* Container() const { return m_pContainer; }
    // For a view made before its window (CViewAhead): the window that holds it now.
    void SetContainer(platform::Window* container);
    // The site a view was created by; null for a view of WebKit's defaults.
    static CCustomControlSite* SiteOf(WebKitWebView* view);

    // Object data of the view: the address (a C string) that the error page's retry
    // goes to.
    static constexpr char kHomeAddressKey[] = "varnosk-home-address";
    // Where an error page's retry goes: that address, or else the one that failed.
    static std::string RetryAddress(WebKitWebView* view, const char* failingUri);

    // How the host wants the browser's user interface (the same for every engine).
    using XDocHostUIHandler = DocHostUIHandler;
    XDocHostUIHandler m_xDocHostUIHandler;

private:
    void ApplySettings(WebKitWebView* view) const;
    void ApplyHostInfo(WebKitWebView* view) const;
    static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                  WebKitHitTestResult*, gpointer self);
    static gboolean OnLoadFailed(WebKitWebView* view, WebKitLoadEvent, const char* failingUri,
                                 GError* error, gpointer);

    platform::Window* m_pContainer;
    PageDialogs m_dialogs;
};
