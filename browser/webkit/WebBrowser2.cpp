#include "browser/webkit/WebBrowser2.h"

#include <libsoup/soup.h>

#include <cstdio>

#include "browser/webkit/CustomControlSite.h"
#include "browser/CustomOccManager.h"
#include "browser/webkit/JsValue.h"
#include "browser/NavigationRules.h"
#include "browser/PageScripts.h"
#include "browser/webkit/ToplevelInputMethod.h"
#include "browser/webkit/ViewAhead.h"
#include "platform/DefaultBrowser.h"
#include "platform/InputMethod.h"
#include "platform/StartupTrace.h"
#include "platform/Utf8.h"
#include "platform/Window.h"
#include "settings/Settings.h"

namespace {

std::u16string Uri(WebKitWebView* view) {
    const char* uri = webkit_web_view_get_uri(view);
    return platform::FromUtf8(uri != nullptr ? uri : "");
}

std::optional<std::string> Referer(WebKitURIRequest* request) {
    SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request);
    const char* referer =
        headers != nullptr ? soup_message_headers_get_one(headers, "Referer") : nullptr;
    if (referer == nullptr) return std::nullopt;
    return std::string(referer);
}

constexpr char kChainKey[] = "varnosk-chain-trusted";

}  // namespace

struct CWebBrowser2::ResourceWatch {
    CWebBrowser2* browser;
    std::weak_ptr<int> alive;
};

CWebBrowser2::CWebBrowser2() : m_calls(g_cancellable_new()) {}

CWebBrowser2::~CWebBrowser2() {
    if (m_startSource != 0) g_source_remove(m_startSource);
    DisconnectEvents();
    if (m_adopted != nullptr) {
        gtk_widget_destroy(GTK_WIDGET(m_adopted));
        g_object_unref(m_adopted);
    }
    g_cancellable_cancel(m_calls);
    g_object_unref(m_calls);
}

bool CWebBrowser2::Create(platform::Window* parent, int id, const platform::Rect& rect,
                          bool visible) {
    if (parent == nullptr || !parent->IsWindow()) return false;
    Attach(parent, id, CreateHolder(), rect, visible);
    StartWhenShown();
    return true;
}

GtkWidget* CWebBrowser2::CreateControlWidget(const platform::DialogItem&) {
    return CreateHolder();
}

void CWebBrowser2::PreSubclassWindow() {
    StartWhenShown();
}

// The control's widget is a holder that the view joins later: WebKit's start (renderer,
// web process) takes the GUI thread for 80 to 190 ms, which the windows' first frames
// would otherwise wait for.
GtkWidget* CWebBrowser2::CreateHolder() {
    DisconnectEvents();
    return gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
}

// The view is made once this browser's dialog and the window it lies over (the dialog's
// owner: the main window with the skin) have put their first frames on the screen, from
// the main loop right after that.
void CWebBrowser2::StartWhenShown() {
    platform::Window* dialog = GetParent();
    if (dialog == nullptr) return;
    const auto start = [this, alive = std::weak_ptr<int>(m_alive)] {
        if (alive.expired() || m_startSource != 0) return;
        m_startSource = g_idle_add(
            [](gpointer self) {
                static_cast<CWebBrowser2*>(self)->StartView();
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

void CWebBrowser2::StartView() {
    m_startSource = 0;
    GtkWidget* holder = GetSafeHwnd();
    if (holder == nullptr) return;
    if (m_adopted != nullptr) {
        gtk_box_pack_start(GTK_BOX(holder), GTK_WIDGET(m_adopted), TRUE, TRUE, 0);
        gtk_widget_show(GTK_WIDGET(m_adopted));
        g_object_unref(m_adopted);  // the holder keeps it
        m_adopted = nullptr;
        return;
    }
    if (m_view != nullptr) return;
    platform::TraceMark("browser-start");
    GtkWidget* view = GTK_WIDGET(CreateView());
    gtk_box_pack_start(GTK_BOX(holder), view, TRUE, TRUE, 0);
    gtk_widget_show(view);
    webkit_web_view_set_zoom_level(m_view, Scale());
    if (m_pendingUrl) {
        webkit_web_view_load_uri(m_view, m_pendingUrl->c_str());
        m_pendingUrl.reset();
    }
}

WebKitWebView* CWebBrowser2::CreateView() {
    DisconnectEvents();
    WebKitWebView* view = MakeView(GetParent());
    ConnectEvents(view);
    SetHomeOnView();
    return view;
}

// A view made ahead for this address becomes this browser's view, its page already on
// the way. Its signals are connected here, before the main loop has run since it was
// made, so that no event of the page is missed; the holder takes it once shown.
bool CWebBrowser2::AdoptViewAhead(std::u16string_view url) {
    CCustomOccManager* manager = AfxGetControlContainer();
    CViewAhead* ahead = manager != nullptr ? manager->ViewAhead() : nullptr;
    WebKitWebView* view = ahead != nullptr ? ahead->Take(url) : nullptr;
    if (view == nullptr) return false;
    m_pendingUrl.reset();
    m_adopted = view;
    if (CCustomControlSite* site = CCustomControlSite::SiteOf(view))
        site->SetContainer(GetParent());
    ConnectEvents(view);
    SetHomeOnView();
    return true;
}

WebKitWebView* CWebBrowser2::MakeView(platform::Window* container) {
    // The registered manager's site sets the browser up; without one the view keeps
    // WebKit's defaults.
    CCustomOccManager* manager = AfxGetControlContainer();
    CCustomControlSite* site = manager != nullptr ? manager->CreateSite(container) : nullptr;
    WebKitWebView* view =
        site != nullptr ? site->CreateControl() : WEBKIT_WEB_VIEW(webkit_web_view_new());
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
    webkit_user_content_manager_register_script_message_handler_in_world(
        content, page_scripts::kFrameHandler, page_scripts::kWorld);
    webkit_user_content_manager_register_script_message_handler_in_world(
        content, page_scripts::kLinkHandler, page_scripts::kWorld);
    WebKitUserScript* script = webkit_user_script_new_for_world(
        page_scripts::kDocumentStart, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, page_scripts::kWorld, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    if (platform::InputMethodIsXim()) browser::UseToplevelInputMethod(view);
    return view;
}

void CWebBrowser2::ConnectEvents(WebKitWebView* view) {
    m_view = view;
    g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&m_view));
    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), this);
    g_signal_connect(view, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
    g_signal_connect(view, "resource-load-started", G_CALLBACK(OnResourceLoadStarted), this);
    m_recovery.Attach(view);
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
    g_signal_connect(content, "script-message-received::varnoskFrame", G_CALLBACK(OnFrameMessage),
                     this);
    g_signal_connect(content, "script-message-received::varnoskLink", G_CALLBACK(OnLinkMessage),
                     this);
}

void CWebBrowser2::DisconnectEvents() {
    if (m_view == nullptr) return;
    m_recovery.Detach();
    g_signal_handlers_disconnect_by_data(m_view, this);
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(m_view), this);
    g_object_remove_weak_pointer(G_OBJECT(m_view), reinterpret_cast<gpointer*>(&m_view));
    m_view = nullptr;
}

void CWebBrowser2::SetEventSink(DWebBrowserEvents2* browserEvents,
                                HTMLElementEvents2* elementEvents) {
    m_pBrowserEvents = browserEvents;
    m_pElementEvents = elementEvents;
}

void CWebBrowser2::Navigate(std::u16string_view url) {
    if (m_view == nullptr && AdoptViewAhead(url)) return;
    if (m_view != nullptr)
        webkit_web_view_load_uri(m_view, platform::ToUtf8(url).c_str());
    else
        m_pendingUrl = platform::ToUtf8(url);  // for the view when it comes
}

HtmlDocument CWebBrowser2::GetDocument() const {
    return HtmlDocument(m_view, m_calls);
}

void CWebBrowser2::OnScaleChanged() {
    platform::ChildWindow::OnScaleChanged();
    if (m_view != nullptr) webkit_web_view_set_zoom_level(m_view, Scale());
}

GtkWidget* CWebBrowser2::FocusWidget() const {
    return m_view != nullptr ? GTK_WIDGET(m_view) : GetSafeHwnd();
}

WebKitWebView* CWebBrowser2::GetView() const {
    return m_view;
}

void CWebBrowser2::SetStartAddress(std::u16string_view url) {
    m_home = platform::ToUtf8(url);
    m_recovery.SetStartAddress(m_home);
    SetHomeOnView();
}

void CWebBrowser2::SetHomeOnView() {
    if (m_view == nullptr || m_home.empty()) return;
    g_object_set_data_full(G_OBJECT(m_view), CCustomControlSite::kHomeAddressKey,
                           g_strdup(m_home.c_str()), g_free);
}

void CWebBrowser2::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    auto* browser = static_cast<CWebBrowser2*>(self);
    if (event == WEBKIT_LOAD_COMMITTED) platform::TraceMark("navigation-committed");
    if (event == WEBKIT_LOAD_FINISHED) platform::TraceMark("document-completed");
    if (browser->m_pBrowserEvents == nullptr) return;
    if (event == WEBKIT_LOAD_COMMITTED)
        browser->ReportNavigation(Uri(view), {});
    else if (event == WEBKIT_LOAD_FINISHED)
        browser->m_pBrowserEvents->OnDocumentComplete(Uri(view));
}

gboolean CWebBrowser2::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                      WebKitPolicyDecisionType type, gpointer self) {
    auto* browser = static_cast<CWebBrowser2*>(self);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        // Only a response tells whether the main frame is the one loading; whatever
        // started it, and however it was redirected, it shows only a trusted host.
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        const char* uri =
            webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
        if (!webkit_response_policy_decision_is_main_frame_main_resource(response) ||
            MayShowInMainFrame(uri != nullptr ? uri : "", browser->m_home))
            return FALSE;
        std::fprintf(stderr,
                     "varnosk: kept the page on the portal: refused to show another "
                     "host in its place\n");
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    if (!browser->DecideNavigation(action, type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (browser->m_pBrowserEvents != nullptr) {
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        browser->m_pBrowserEvents->OnBeforeNavigate2(platform::FromUtf8(uri != nullptr ? uri : ""));
    }
    return FALSE;  // WebKit's own decision stands
}

bool CWebBrowser2::DecideNavigation(WebKitNavigationAction* action, bool newWindow) {
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* raw = webkit_uri_request_get_uri(request);
    const std::string uri = raw != nullptr ? raw : "";
    const bool gesture = webkit_navigation_action_is_user_gesture(action) != FALSE;
    // A window that a click handler opens is the player's; a location that it sets is not
    // a link the player chose.
    const bool click = gesture && (newWindow || webkit_navigation_action_get_navigation_type(
                                                    action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED);
    switch (::DecideNavigation({uri, newWindow, click})) {
        case NavigationVerdict::OpenInBrowser:
            platform::OpenInDefaultBrowser(uri);
            return false;
        case NavigationVerdict::Refuse:
            std::fprintf(stderr,
                         "varnosk: refused a page's navigation to a new window, a local "
                         "file or an unknown scheme\n");
            return false;
        case NavigationVerdict::Allow:
            break;
    }
    const std::optional<std::string> referer = Referer(request);
    if (!m_callbacks.AdmitRequest(uri, referer)) {
        // The address carries a login code: it is not written anywhere.
        std::fprintf(stderr, "varnosk: refused a code callback that no trusted page started\n");
        return false;
    }
    return true;
}

// Each resource remembers whether every address of its redirect chain so far was
// trusted; a chain that passed a stranger's server cannot end in a login.
void CWebBrowser2::OnResourceLoadStarted(WebKitWebView*, WebKitWebResource* resource,
                                         WebKitURIRequest* request, gpointer self) {
    auto* browser = static_cast<CWebBrowser2*>(self);
    const char* uri = webkit_uri_request_get_uri(request);
    const bool trusted = uri != nullptr && settings::IsTrustedAddress(uri);
    g_object_set_data(G_OBJECT(resource), kChainKey, GINT_TO_POINTER(trusted ? 1 : 0));
    // A resource may outlive this browser.
    auto* watch = new ResourceWatch{browser, browser->m_alive};
    g_signal_connect_data(
        resource, "sent-request", G_CALLBACK(OnResourceSentRequest), watch,
        [](gpointer p, GClosure*) { delete static_cast<ResourceWatch*>(p); }, G_CONNECT_DEFAULT);
}

void CWebBrowser2::OnResourceSentRequest(WebKitWebResource* resource, WebKitURIRequest* request,
                                         WebKitURIResponse* redirectedResponse, gpointer data) {
    const auto* watch = static_cast<ResourceWatch*>(data);
    const char* uri = webkit_uri_request_get_uri(request);
    if (redirectedResponse == nullptr || watch->alive.expired() || uri == nullptr) return;
    const bool chainTrusted = g_object_get_data(G_OBJECT(resource), kChainKey) != nullptr;
    watch->browser->m_callbacks.NoteRedirect(uri, chainTrusted);
    const bool stillTrusted = chainTrusted && settings::IsTrustedAddress(uri);
    g_object_set_data(G_OBJECT(resource), kChainKey, GINT_TO_POINTER(stillTrusted ? 1 : 0));
}

void CWebBrowser2::ReportNavigation(std::u16string_view url,
                                    const std::vector<std::string>& ancestors) {
    m_acceptedCallback = m_callbacks.Accepts(platform::ToUtf8(url), ancestors);
    m_pBrowserEvents->OnNavigateComplete2(url);
    m_acceptedCallback = false;
}

void CWebBrowser2::OnFrameMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                  gpointer self) {
    auto* browser = static_cast<CWebBrowser2*>(self);
    JSCValue* message = webkit_javascript_result_get_js_value(result);
    if (browser->m_pBrowserEvents == nullptr || !jsc_value_is_object(message)) return;
    const std::u16string event = JsStringProperty(message, "event");
    const std::u16string url = JsStringProperty(message, "url");
    if (event == u"navigate") {
        std::vector<std::string> ancestors;
        JSCValue* list = jsc_value_object_get_property(message, "ancestors");
        JsForEachElement(list,
                         [&](JSCValue* v) { ancestors.push_back(platform::ToUtf8(JsString(v))); });
        g_object_unref(list);
        browser->m_callbacks.NoteDocument(platform::ToUtf8(url),
                                          platform::ToUtf8(JsStringProperty(message, "origin")),
                                          ancestors);
        browser->ReportNavigation(url, ancestors);
    } else if (event == u"document")
        browser->m_pBrowserEvents->OnDocumentComplete(url);
}

void CWebBrowser2::OnLinkMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                 gpointer self) {
    auto* browser = static_cast<CWebBrowser2*>(self);
    JSCValue* message = webkit_javascript_result_get_js_value(result);
    if (browser->m_pElementEvents == nullptr || !jsc_value_is_object(message)) return;
    JSCValue* cookie = jsc_value_object_get_property(message, "cookie");
    ElementEvent event{static_cast<std::uint32_t>(jsc_value_to_double(cookie)),
                       JsStringProperty(message, "href")};
    g_object_unref(cookie);
    browser->m_pElementEvents->OnElementClick(event);
}
