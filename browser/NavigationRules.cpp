#include "browser/NavigationRules.h"

#include <string>

#include "platform/AsciiText.h"
#include "platform/Uri.h"
#include "settings/Settings.h"

namespace {

bool IsWeb(const std::string& scheme) {
    return scheme == "http" || scheme == "https";
}

// Documents that frames make for themselves; never a place of their own to go to.
bool IsLocalDocument(const std::string& scheme) {
    return scheme == "about" || scheme == "data" || scheme == "blob";
}

// scheme://host:port of a web address, in lower case; empty for anything else.
std::string WebOrigin(std::string_view uri) {
    const std::optional<platform::UriParts> parsed =
        platform::ParseUri(uri, platform::UriEscapes::Decoded);
    if (!parsed) return {};
    const std::string scheme = platform::UriScheme(uri);
    int port = parsed->port;
    if (port < 0) port = scheme == "https" ? 443 : 80;
    if (!IsWeb(scheme) || !parsed->host || parsed->host->empty()) return {};
    return scheme + "://" + platform::AsciiLower(*parsed->host) + ":" + std::to_string(port);
}

}  // namespace

NavigationVerdict DecideNavigation(const NavigationRequest& request) {
    const std::string scheme = platform::UriScheme(request.uri);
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
