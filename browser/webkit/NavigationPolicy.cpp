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
}

void NavigationPolicy::Disconnect(WebKitWebView* view) {
    g_signal_handlers_disconnect_by_data(view, this);
}

gboolean NavigationPolicy::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                          WebKitPolicyDecisionType type, gpointer self) {
    auto* policy = static_cast<NavigationPolicy*>(self);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        // Only a response tells whether the main frame is the one loading; whatever
        // started it, and however it was redirected, it shows only a trusted host.
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        const char* uri =
            webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
        if (!webkit_response_policy_decision_is_main_frame_main_resource(response) ||
            MayShowInMainFrame(uri != nullptr ? uri : "", policy->m_startAddress))
            return FALSE;
        refusals::Report(refusals::Kind::TopNavigation,
                         "kept the page on the portal: refused to show another host in its place");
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
    switch (::DecideNavigation({uri, newWindow, click})) {
        case NavigationVerdict::OpenInBrowser:
            platform::OpenInDefaultBrowser(uri);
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
