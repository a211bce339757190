#include "browser/webkit/NavigationPolicy.h"

#include <libsoup/soup.h>

#include <optional>

#include "browser/NavigationRules.h"
#include "browser/Refusals.h"
#include "platform/DefaultBrowser.h"
#include "platform/Utf8.h"

namespace {

std::optional<std::string> Referer(WebKitURIRequest* request) {
    SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request);
    const char* referer =
        headers != nullptr ? soup_message_headers_get_one(headers, "Referer") : nullptr;
    if (referer == nullptr) return std::nullopt;
    return std::string(referer);
}

}  // namespace

void NavigationPolicy::Connect(WebKitWebView* view) {
    g_signal_connect(view, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
    g_signal_connect(view, "create", G_CALLBACK(OnCreate), this);
    g_signal_connect(view, "button-press-event", G_CALLBACK(OnPress), this);
    g_signal_connect(view, "key-press-event", G_CALLBACK(OnPress), this);
}

gboolean NavigationPolicy::OnPress(GtkWidget*, GdkEvent*, gpointer self) {
    static_cast<NavigationPolicy*>(self)->m_gestures.NotePress();
    return FALSE;  // the page gets it as ever
}

// There is no second window in the launcher: a page's window.open is a link to a new
// window, and nothing is created.
GtkWidget* NavigationPolicy::OnCreate(WebKitWebView*, WebKitNavigationAction* action,
                                      gpointer self) {
    static_cast<NavigationPolicy*>(self)->DecideNavigation(action, true);
    return nullptr;
}

bool NavigationPolicy::DecideTopResponse(WebKitURIRequest* request) {
    const char* raw = webkit_uri_request_get_uri(request);
    const std::string uri = raw != nullptr ? raw : "";
    // Whatever started it, and however it was redirected, it shows only a trusted host.
    if (!MayShowInMainFrame(uri, m_startAddress)) {
        refusals::Report(refusals::Kind::TopNavigation,
                         "kept the page on the portal: refused to show another host in its place");
        return false;
    }
    const bool gesture = m_gestures.TakeGestureNavigation(uri);
    // The start address exactly: whoever asks for it gets the login page itself.
    const bool programs =
        m_gestures.TakeProgramLoad(uri) || (!m_startAddress.empty() && uri == m_startAddress);
    if (!m_gate.AdmitTopNavigation(Referer(request), gesture, programs)) {
        refusals::Report(refusals::Kind::TopNavigation,
                         "kept the page on the portal: refused to move it for a page that "
                         "neither the player nor a trusted page asked for");
        return false;
    }
    return true;
}

void NavigationPolicy::Disconnect(WebKitWebView* view) {
    g_signal_handlers_disconnect_by_data(view, this);
}

gboolean NavigationPolicy::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                          WebKitPolicyDecisionType type, gpointer self) {
    auto* policy = static_cast<NavigationPolicy*>(self);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        // Only a response tells whether the main frame is the one loading.
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        if (!webkit_response_policy_decision_is_main_frame_main_resource(response) ||
            policy->DecideTopResponse(webkit_response_policy_decision_get_request(response)))
            return FALSE;
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    if (!policy->DecideNavigation(action, type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (policy->m_sinks.browser != nullptr) {
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        policy->m_sinks.browser->OnBeforeNavigate2(platform::FromUtf8(uri != nullptr ? uri : ""));
    }
    return FALSE;  // WebKit's own decision stands
}

bool NavigationPolicy::DecideNavigation(WebKitNavigationAction* action, bool newWindow) {
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* raw = webkit_uri_request_get_uri(request);
    const std::string uri = raw != nullptr ? raw : "";
    const bool gesture = webkit_navigation_action_is_user_gesture(action) != FALSE;
    // A window that a click handler opens is the player's; a location that it sets is not
    // a link the player chose.
    const bool click = gesture && (newWindow || webkit_navigation_action_get_navigation_type(
                                                    action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED);
    if (!newWindow) {
        // A redirect of the program's own load (no Referer) is the program's too: a portal
        // may send its start address elsewhere.
        const bool redirect = webkit_navigation_action_is_redirect(action) != FALSE;
        if (m_gestures.IsProgramLoad(uri))
            m_programChain = true;
        else if (redirect && m_programChain && !Referer(request))
            m_gestures.NoteProgramLoad(uri);
        else
            m_programChain = false;
        if (gesture) m_gestures.NoteGestureNavigation(uri);
    }
    switch (::DecideNavigation({uri, newWindow, click})) {
        case NavigationVerdict::OpenInBrowser:
            // A click handler may click a thousand links; the player pressed once.
            if (m_gestures.TakeOutsidePage())
                platform::OpenInDefaultBrowser(uri);
            else
                refusals::Report(refusals::Kind::NewWindow,
                                 "refused to open another page outside for one press of "
                                 "the player");
            return false;
        case NavigationVerdict::Refuse:
            refusals::Report(refusals::Kind::Navigation,
                             "refused a page's navigation to a new window, a local file or an "
                             "unknown scheme");
            return false;
        case NavigationVerdict::Allow:
            break;
    }
    const std::optional<std::string> referer = Referer(request);
    if (!m_gate.AdmitRequest(uri, referer)) {
        // The address carries a login code: it is not written anywhere.
        refusals::Report(refusals::Kind::CodeCallback,
                         "refused a code callback that no trusted page started");
        return false;
    }
    return true;
}
