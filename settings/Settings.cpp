#include "settings/Settings.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "settings/WebOrigin.h"

namespace settings {
namespace {

// A variable that is set but empty still counts as set and overrides the fallback.
std::string Value(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::string(v) : std::string(fallback);
}

std::string Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    // Text of blanks alone comes back empty; substr would throw if given npos as its start.
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return s;
}

// "scheme://rest" split at the "://"; no scheme when there is none.
std::pair<std::string, std::string> SplitScheme(std::string_view value) {
    const auto mark = value.find("://");
    if (mark == std::string_view::npos) return {{}, std::string(value)};
    return {Lower(std::string(value.substr(0, mark))), std::string(value.substr(mark + 3))};
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A DNS name or a dotted address: labels of letters, digits and inner hyphens.
bool IsHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    std::string_view rest = host;
    while (true) {
        const auto dot = rest.find('.');
        const std::string_view label = rest.substr(0, dot);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        for (char c : label)
            if (!IsAsciiLetter(c) && !IsDigit(c) && c != '-') return false;
        if (dot == std::string_view::npos) return true;
        rest.remove_prefix(dot + 1);
    }
}

bool IsIpv6Literal(std::string_view inside) {
    if (inside.size() < 2 || inside.size() > 45) return false;
    return std::all_of(inside.begin(), inside.end(),
                       [](char c) { return IsHexDigit(c) || c == ':' || c == '.'; }) &&
           inside.find(':') != std::string_view::npos;
}

// The non-empty entries of VARNOSK_TRUSTED_HOSTS, trimmed, as written.
std::vector<std::string> TrustedHostItems() {
    const std::string list = Value("VARNOSK_TRUSTED_HOSTS", VARNOSK_DEFAULT_TRUSTED_HOSTS);
    std::vector<std::string> items;
    std::string_view rest(list);
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        std::string item = Trim(rest.substr(0, comma));
        if (!item.empty()) items.push_back(std::move(item));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return items;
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
    // A build default that is none of the known words leaves the renderer off.
    return parse(VARNOSK_DEFAULT_WEBKIT_DMABUF).value_or(false);
}

std::vector<std::string> TrustedHosts() {
    const std::string origin = PortalOrigin();
    const std::string portalScheme = Lower(origin.substr(0, origin.find("://") + 3));
    std::vector<std::string> hosts = TrustedHostItems();
    // An entry without a scheme is trusted over the portal's: with an https portal, a
    // redirect to http must not keep the view trusted.
    for (std::string& host : hosts)
        host = Lower(host.find("://") == std::string::npos ? portalScheme + host : host);
    if (hosts.empty()) hosts.push_back(Lower(origin));
    return hosts;
}

std::string HostSettingProblem(std::string_view value) {
    auto [scheme, rest] = SplitScheme(Trim(value));
    if (value.find("://") != std::string_view::npos && scheme != "http" && scheme != "https")
        return "its scheme is not http or https";
    while (!rest.empty() && rest.back() == '/') rest.pop_back();
    if (rest.empty()) return "it names no host";
    if (rest.find_first_of("/?#@\\ \t") != std::string::npos)
        return "it holds a path, a query, a fragment, a user name or a space";
    std::string_view host = rest, port;
    if (host.front() == '[') {
        const auto close = host.find(']');
        if (close == std::string_view::npos || !IsIpv6Literal(host.substr(1, close - 1)))
            return "its host is not a bracketed IPv6 address";
        if (close + 1 < host.size()) {
            if (host[close + 1] != ':') return "something other than a port follows its host";
            port = host.substr(close + 2);
            if (port.empty()) return "its port is not a number from 1 to 65535";
        }
        host = host.substr(0, close + 1);
    } else {
        const auto colon = host.find(':');
        if (colon != std::string_view::npos) {
            port = host.substr(colon + 1);
            host = host.substr(0, colon);
            if (port.empty()) return "its port is not a number from 1 to 65535";
        }
        if (!IsHostName(host)) return "its host is not a host name or an address";
    }
    if (!port.empty()) {
        if (port.size() > 5 || !std::all_of(port.begin(), port.end(), IsDigit) ||
            std::stoi(std::string(port)) < 1 || std::stoi(std::string(port)) > 65535)
            return "its port is not a number from 1 to 65535";
    }
    return {};
}

std::vector<std::string> SettingProblems() {
    std::vector<std::string> problems;
    const auto check = [&](const char* name, const std::string& value) {
        const std::string why = HostSettingProblem(value);
        if (!why.empty())
            problems.push_back(std::string(name) + "=\"" + value +
                               "\" is not [http:// or https://]host[:port]: " + why);
    };
    check("VARNOSK_PORTAL_HOST", PortalHost());
    check("VARNOSK_CDN_HOST", CdnHost());
    for (const std::string& item : TrustedHostItems()) check("VARNOSK_TRUSTED_HOSTS", item);
    return problems;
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
