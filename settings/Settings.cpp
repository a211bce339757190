#include "settings/Settings.h"

#include <glib.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "settings/WebOrigin.h"

namespace settings {
namespace {

std::string Value(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::string(v) : std::string(fallback);
}

std::string Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](char c) { return g_ascii_tolower(c); });
    return s;
}

// "scheme://rest" split at the "://"; no scheme when there is none.
std::pair<std::string, std::string> SplitScheme(std::string_view value) {
    const auto mark = value.find("://");
    if (mark == std::string_view::npos) return {{}, std::string(value)};
    return {Lower(std::string(value.substr(0, mark))), std::string(value.substr(mark + 3))};
}

std::string Origin(std::string_view value) {
    auto [scheme, rest] = SplitScheme(Trim(value));
    while (!rest.empty() && rest.back() == '/') rest.pop_back();
    return (scheme.empty() ? std::string("http") : scheme) + "://" + rest;
}

}  // namespace

std::string PortalHost() {
    return Value("VARNOSK_PORTAL_HOST", VARNOSK_DEFAULT_PORTAL_HOST);
}
std::string CdnHost() {
    return Value("VARNOSK_CDN_HOST", VARNOSK_DEFAULT_CDN_HOST);
}
std::string PortalOrigin() {
    return Origin(PortalHost());
}
std::string CdnOrigin() {
    return Origin(CdnHost());
}
std::string LauncherSha256() {
    return Lower(Trim(Value("VARNOSK_LAUNCHER_SHA256", VARNOSK_DEFAULT_LAUNCHER_SHA256)));
}

std::string LaunchRunner() {
    return Trim(Value("VARNOSK_LAUNCH_RUNNER", VARNOSK_DEFAULT_LAUNCH_RUNNER));
}

bool WebKitDmabufRenderer() {
    const auto parse = [](std::string text) -> std::optional<bool> {
        text = Lower(Trim(text));
        if (text == "1" || text == "on" || text == "yes" || text == "true") return true;
        if (text == "0" || text == "off" || text == "no" || text == "false") return false;
        return std::nullopt;
    };
    const char* value = std::getenv("VARNOSK_WEBKIT_DMABUF");
    if (value != nullptr)
        if (const std::optional<bool> on = parse(value)) return *on;
    return parse(VARNOSK_DEFAULT_WEBKIT_DMABUF).value_or(false);
}

std::vector<std::string> TrustedHosts() {
    std::string list = Value("VARNOSK_TRUSTED_HOSTS", VARNOSK_DEFAULT_TRUSTED_HOSTS);
    const std::string origin = PortalOrigin();
    const std::string portalScheme = Lower(origin.substr(0, origin.find("://") + 3));
    std::vector<std::string> hosts;
    std::string_view rest(list);
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        std::string item = Trim(rest.substr(0, comma));
        // An entry without a scheme is trusted over the portal's: with an https portal,
        // a redirect to http must not keep the view trusted.
        if (!item.empty())
            hosts.push_back(
                Lower(item.find("://") == std::string::npos ? portalScheme + item : item));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (hosts.empty()) hosts.push_back(Lower(origin));
    return hosts;
}

bool IsTrustedAddress(std::string_view url) {
    return IsTrustedAddress(url, TrustedHosts());
}

bool IsTrustedAddress(std::string_view url, const std::vector<std::string>& trustedHosts) {
    const std::optional<WebOrigin> origin = ReadWebOrigin(url);
    if (!origin) return false;
    return std::any_of(trustedHosts.begin(), trustedHosts.end(), [&](const std::string& item) {
        const std::optional<TrustEntry> entry = ReadTrustEntry(item);
        return entry && (entry->scheme.empty() || entry->scheme == origin->scheme) &&
               entry->host == origin->host && (entry->port == 0 || entry->port == origin->port);
    });
}

}  // namespace settings
