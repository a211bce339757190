#include "browser/webkit/BrowserHost.h"

#include "browser/CustomOccManager.h"
#include "browser/WebBrowser2.h"
#include "browser/webkit/CustomControlSite.h"
#include "browser/webkit/HostedView.h"
#include "browser/webkit/HtmlDocument.h"
#include "browser/webkit/ViewAhead.h"
#include "platform/StartupTrace.h"
#include "platform/Utf8.h"
#include "platform/Window.h"
#include "platform/gtk/Native.h"

BrowserHost::BrowserHost(CWebBrowser2& browser)
    : m_browser(browser), m_calls(g_cancellable_new()) {}

BrowserHost::~BrowserHost() {
    if (m_startSource != 0) g_source_remove(m_startSource);
    DisconnectEvents();
    m_adopted.reset();
    g_cancellable_cancel(m_calls);
    g_object_unref(m_calls);
}

// The control's widget is a holder that the view joins later: WebKit's start (renderer,
// web process) takes the GUI thread for 80 to 190 ms, which the windows' first frames
// would otherwise wait for.
GtkWidget* BrowserHost::CreateHolder() {
    DisconnectEvents();
    return gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
}

// The view is made once this browser's dialog and the window it lies over (the dialog's
// owner: the main window with the skin) have put their first frames on the screen, from
// the main loop right after that.
void BrowserHost::StartWhenShown() {
    platform::Window* dialog = m_browser.GetParent();
    if (dialog == nullptr) return;
    const auto start = [this, alive = std::weak_ptr<int>(m_alive)] {
        if (alive.expired() || m_startSource != 0) return;
        m_startSource = g_idle_add(
            [](gpointer self) {
                static_cast<BrowserHost*>(self)->StartView();
                return G_SOURCE_REMOVE;
            },
            this);
    };
    platform::Window* owner = dialog->GetOwner();
    dialog->CallAfterFirstFrame([owner, start] {
        if (owner != nullptr)
            owner->CallAfterFirstFrame(start);
        else
            start();
    });
}

void BrowserHost::StartView() {
    m_startSource = 0;
    GtkWidget* holder = platform::gtk::ToGtk(m_browser.GetSafeHwnd());
    if (holder == nullptr) return;
    if (m_adopted != nullptr) {
        GtkWidget* view = GTK_WIDGET(m_adopted->Get());
        gtk_box_pack_start(GTK_BOX(holder), view, TRUE, TRUE, 0);
        gtk_widget_show(view);
        ZoomToScale(WEBKIT_WEB_VIEW(view), m_browser.Scale());
        g_object_unref(m_adopted->Release());  // the holder keeps it
        m_adopted.reset();
        return;
    }
    if (m_view != nullptr) return;
    platform::TraceMark("browser-start");
    GtkWidget* view = GTK_WIDGET(CreateView());
    gtk_box_pack_start(GTK_BOX(holder), view, TRUE, TRUE, 0);
    gtk_widget_show(view);
    ZoomToScale(m_view, m_browser.Scale());
    if (m_pendingUrl) {
        webkit_web_view_load_uri(m_view, m_pendingUrl->c_str());
        m_pendingUrl.reset();
    }
}

WebKitWebView* BrowserHost::CreateView() {
    DisconnectEvents();
    WebKitWebView* view = MakeHostedView(m_browser.GetParent());
    ConnectEvents(view);
    SetHomeOnView();
    return view;
}

// A view made ahead for this address becomes this browser's view, its page already on
// the way. Its signals are connected here, before the main loop has run since it was
// made, so that no event of the page is missed; the holder takes it once shown.
bool BrowserHost::AdoptViewAhead(std::u16string_view url) {
    CCustomOccManager* manager = AfxGetControlContainer();
    CViewAhead* ahead = manager != nullptr ? manager->ViewAhead() : nullptr;
    std::unique_ptr<CViewAhead::View> view = ahead != nullptr ? ahead->Take(url) : nullptr;
    if (view == nullptr) return false;
    m_pendingUrl.reset();
    m_adopted = std::move(view);
    if (CCustomControlSite* site = CCustomControlSite::SiteOf(m_adopted->Get()))
        site->SetContainer(m_browser.GetParent());
    ConnectEvents(m_adopted->Get());
    SetHomeOnView();
    return true;
}

void BrowserHost::ConnectEvents(WebKitWebView* view) {
    m_view = view;
    g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&m_view));
    m_events.Connect(view);
    m_policy.Connect(view);
    m_redirects.Connect(view);
    m_recovery.Attach(view);
    m_frames.Connect(view);
}

void BrowserHost::DisconnectEvents() {
    if (m_view == nullptr) return;
    m_recovery.Detach();
    m_events.Disconnect(m_view);
    m_policy.Disconnect(m_view);
    m_redirects.Disconnect(m_view);
    m_frames.Disconnect(m_view);
    g_object_remove_weak_pointer(G_OBJECT(m_view), reinterpret_cast<gpointer*>(&m_view));
    m_view = nullptr;
}

void BrowserHost::Navigate(std::u16string_view url) {
    m_policy.NoteProgramLoad(platform::ToUtf8(url));
    if (m_view == nullptr && AdoptViewAhead(url)) return;
    if (m_view != nullptr)
        webkit_web_view_load_uri(m_view, platform::ToUtf8(url).c_str());
    else
        m_pendingUrl = platform::ToUtf8(url);  // for the view when it comes
}

HtmlDocument BrowserHost::GetDocument() const {
    return HtmlDocument(std::make_shared<const HtmlDocument::ScriptWorld>(m_view, m_calls));
}

void BrowserHost::SetStartAddress(std::u16string_view url) {
    m_home = platform::ToUtf8(url);
    m_recovery.SetStartAddress(m_home);
    SetHomeOnView();
}

void BrowserHost::OnScaleChanged(double scale) {
    if (m_view != nullptr) ZoomToScale(m_view, scale);
}

void BrowserHost::SetHomeOnView() {
    if (m_view == nullptr || m_home.empty()) return;
    g_object_set_data_full(G_OBJECT(m_view), CCustomControlSite::kHomeAddressKey,
                           g_strdup(m_home.c_str()), g_free);
}

WebKitWebView* ViewOf(const CWebBrowser2& browser) {
    return browser.Host().View();
}
