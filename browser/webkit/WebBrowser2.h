#pragma once
// The window wrapper of the hosted browser: a WebKit view as a control of its dialog.
// It navigates, gives access to the top-level document, and turns WebKit's signals and
// the host script's reports into the browser's events.

#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "browser/BrowserEvents.h"
#include "browser/CallbackGate.h"
#include "browser/webkit/HtmlDocument.h"
#include "browser/webkit/WebProcessRecovery.h"
#include "platform/ChildWindow.h"

class CWebBrowser2 : public platform::ChildWindow {
public:
    CWebBrowser2();
    ~CWebBrowser2() override;

    // Creates the browser directly (rather than from a template item), as control `id`
    // of `parent` at `rect` (client pixels).
    bool Create(platform::Window* parent, int id, const platform::Rect& rect, bool visible);

    // Where events go; not owned. Events before this is set are dropped.
    void SetEventSink(DWebBrowserEvents2* browserEvents, HTMLElementEvents2* elementEvents);

    // Before the view exists (it is made once the windows are on the screen), the
    // address is kept and loaded then; the last one given wins. The first address that a
    // view made ahead (CViewAhead) is already loading adopts that view instead.
    void Navigate(std::u16string_view url);
    // The top-level document, whichever page or frame an event was about.
    HtmlDocument GetDocument() const;
    // The WebKit view; null until it has been made.
    WebKitWebView* GetView() const;
    // While OnNavigateComplete2 runs: whether that navigation is a code callback that a
    // trusted page started (see CallbackGate), and so may start the launcher.
    bool IsAcceptedCodeCallback() const { return m_acceptedCallback; }
    // Where the view goes back to by itself when its web process has died, and where the
    // error page's retry goes.
    void SetStartAddress(std::u16string_view url);

    // A new view (floating reference) set up as every hosted browser's: the registered
    // site's settings and the page scripts, which must be in place before its first load.
    static WebKitWebView* MakeView(platform::Window* container);

protected:
    GtkWidget* CreateControlWidget(const platform::DialogItem& item) override;
    void PreSubclassWindow() override;
    // The view once it exists, else the holder.
    GtkWidget* FocusWidget() const override;
    // The page is zoomed by the dialog's scale, so that it fills the scaled browser area
    // as it fills the browser area at scale 1.
    void OnScaleChanged() override;

private:
    GtkWidget* CreateHolder();
    void StartWhenShown();
    void StartView();
    WebKitWebView* CreateView();
    bool AdoptViewAhead(std::u16string_view url);
    void ConnectEvents(WebKitWebView* view);
    void DisconnectEvents();

    static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
    struct ResourceWatch;
    static void OnResourceLoadStarted(WebKitWebView*, WebKitWebResource* resource,
                                      WebKitURIRequest* request, gpointer self);
    static void OnResourceSentRequest(WebKitWebResource* resource, WebKitURIRequest* request,
                                      WebKitURIResponse* redirectedResponse, gpointer self);
    // False when the navigation must not go on.
    bool DecideNavigation(WebKitNavigationAction* action, bool newWindow);
    void ReportNavigation(std::u16string_view url, const std::vector<std::string>& ancestors);
    void SetHomeOnView();
    static void OnFrameMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                               gpointer self);
    static void OnLinkMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                              gpointer self);

    DWebBrowserEvents2* m_pBrowserEvents = nullptr;
    HTMLElementEvents2* m_pElementEvents = nullptr;
    GCancellable* m_calls;               // cancelled when the browser goes, so no call returns late
    WebKitWebView* m_view = nullptr;     // the widget, while it exists
    WebKitWebView* m_adopted = nullptr;  // a view made ahead, held until the holder takes it
    std::optional<std::string> m_pendingUrl;
    std::string m_home;  // the start address
    CallbackGate m_callbacks;
    bool m_acceptedCallback = false;
    WebProcessRecovery m_recovery;
    guint m_startSource = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);  // for callbacks that outlive us
};
