#include "browser/NavigationRules.h"

#include <glib.h>

#include <string>

#include "settings/Settings.h"

namespace {

std::string Scheme(std::string_view uri) {
    char* scheme = g_uri_parse_scheme(std::string(uri).c_str());
    std::string s = scheme != nullptr ? scheme : "";
    g_free(scheme);
    for (char& c : s) c = g_ascii_tolower(c);
    return s;
}

bool IsWeb(const std::string& scheme) {
    return scheme == "http" || scheme == "https";
}

// Documents that frames make for themselves; never a place of their own to go to.
bool IsLocalDocument(const std::string& scheme) {
    return scheme == "about" || scheme == "data" || scheme == "blob";
}

// scheme://host:port of a web address, in lower case; empty for anything else.
std::string WebOrigin(std::string_view uri) {
    GUri* parsed = g_uri_parse(std::string(uri).c_str(), G_URI_FLAGS_NONE, nullptr);
    if (parsed == nullptr) return {};
    const std::string scheme = Scheme(uri);
    const char* host = g_uri_get_host(parsed);
    int port = g_uri_get_port(parsed);
    if (port < 0) port = scheme == "https" ? 443 : 80;
    std::string origin;
    if (IsWeb(scheme) && host != nullptr && *host != '\0') {
        gchar* lower = g_ascii_strdown(host, -1);
        origin = scheme + "://" + lower + ":" + std::to_string(port);
        g_free(lower);
    }
    g_uri_unref(parsed);
    return origin;
}

}  // namespace

NavigationVerdict DecideNavigation(const NavigationRequest& request) {
    const std::string scheme = Scheme(request.uri);
    if (IsWeb(scheme)) {
        // There is no second window in the launcher.
        if (request.newWindow)
            return request.playerClick ? NavigationVerdict::OpenInBrowser
                                       : NavigationVerdict::Refuse;
        if (request.playerClick && !settings::IsTrustedAddress(request.uri))
            return NavigationVerdict::OpenInBrowser;
        // A script's way elsewhere is checked where the main frame starts loading.
        return NavigationVerdict::Allow;
    }
    if (IsLocalDocument(scheme) && !request.newWindow) return NavigationVerdict::Allow;
    return NavigationVerdict::Refuse;
}

bool MayShowInMainFrame(std::string_view uri, std::string_view startAddress) {
    if (settings::IsTrustedAddress(uri) || uri == "about:blank") return true;
    const std::string origin = WebOrigin(uri);
    return !origin.empty() && origin == WebOrigin(startAddress);
}
