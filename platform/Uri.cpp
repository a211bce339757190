/*
 * Splits an absolute address into its parts by successive cuts. ParseUri first checks the
 * characters and escapes of the whole text, then takes off the scheme, the fragment, the query and
 * the authority, and keeps the rest as the path. ParseAuthority divides the authority into user
 * info, host and port, and its helpers rely on that first check. Scheme and host come out in lower
 * case, and only the host has its percent escapes decoded.
 */
#include "platform/Uri.h"

#include <algorithm>

namespace platform {
namespace {

bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool IsUnreserved(char c) {
    return IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool IsSubDelim(char c) {
    return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos;
}

// Every byte printable ASCII and every '%' followed by two hex digits.
bool IsCleanText(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto u = static_cast<unsigned char>(text[i]);
        // Space is refused as well, so it has to come as %20.
        if (u <= 0x20 || u >= 0x7F) return false;
        if (text[i] == '%' &&
            (i + 2 >= text.size() || HexValue(text[i + 1]) < 0 || HexValue(text[i + 2]) < 0))
            return false;
    }
    return true;
}

// Userinfo and reg-name: unreserved, percent escapes and sub-delimiters (and ':' in userinfo).
bool IsAuthorityPart(std::string_view text, bool colonAllowed) {
    return std::all_of(text.begin(), text.end(), [&](char c) {
        return IsUnreserved(c) || IsSubDelim(c) || c == '%' || (colonAllowed && c == ':');
    });
}

// Reads two digits after each '%' without a bounds check: IsCleanText must have passed, and cuts
// at '@' or ':' cannot split an escape. For example "Ex%41mple" gives 4 * 16 + 1 = 65, an 'A', and
// comes out as "example"; "%2F" is refused because it decodes to '/'.
std::optional<std::string> DecodedHost(std::string_view host) {
    std::string out;
    for (std::size_t i = 0; i < host.size(); ++i) {
        char c = host[i];
        if (c == '%') {
            c = static_cast<char>(HexValue(host[i + 1]) * 16 + HexValue(host[i + 2]));
            i += 2;
            // Decoded, the name must still be a name.
            if (!IsUnreserved(c) && !IsSubDelim(c)) return std::nullopt;
        }
        out += Lower(c);
    }
    return out;
}

bool IsIpv6Text(std::string_view text) {
    return !text.empty() && text.find(':') != std::string_view::npos &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return HexValue(c) >= 0 || c == ':' || c == '.'; });
}

bool ParseAuthority(std::string_view authority, UriParts& parts) {
    // Cut at the first '@'; a second one ends up in the host or port, where it is refused.
    const std::size_t at = authority.find('@');
    if (at != std::string_view::npos) {
        const std::string_view user = authority.substr(0, at);
        if (!IsAuthorityPart(user, true)) return false;
        parts.userInfo = std::string(user);
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority;
    std::string_view port;
    bool hasPort = false;
    // The brackets are handled first because the colons inside them would otherwise be taken for
    // the start of a port.
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos || !IsIpv6Text(host.substr(1, close - 1))) return false;
        if (close + 1 < host.size()) {
            if (host[close + 1] != ':') return false;
            port = host.substr(close + 2);
            hasPort = true;
        }
        parts.host.clear();
        for (char c : host.substr(1, close - 1)) parts.host += Lower(c);
    } else {
        const std::size_t colon = host.find(':');
        if (colon != std::string_view::npos) {
            // Everything after the first colon is the port, so "a:1:2" gives "1:2" and fails the
            // digit check.
            port = host.substr(colon + 1);
            hasPort = true;
            host = host.substr(0, colon);
        }
        if (!IsAuthorityPart(host, false)) return false;
        const std::optional<std::string> decoded = DecodedHost(host);
        if (!decoded) return false;
        parts.host = *decoded;
    }
    // An empty port, as in "host:", is accepted and leaves parts.port as it was.
    if (hasPort && !port.empty()) {
        // Five digits at most keep std::stoi within int; 99999 still converts and then fails the
        // range check.
        if (port.size() > 5 || !std::all_of(port.begin(), port.end(), IsDigit)) return false;
        const int value = std::stoi(std::string(port));
        if (value > 65535) return false;
        parts.port = value;
    }
    return true;
}

}  // namespace

std::optional<UriParts> ParseUri(std::string_view text) {
    if (!IsCleanText(text)) return std::nullopt;
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !IsAlpha(text[0])) return std::nullopt;
    UriParts parts;
    // A colon later in a relative path does not make a scheme: "a/b:c" fails here at the '/'.
    for (char c : text.substr(0, colon)) {
        if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
        parts.scheme += Lower(c);
    }
    std::string_view rest = text.substr(colon + 1);
    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        parts.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (const std::size_t question = rest.find('?'); question != std::string_view::npos) {
        parts.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        if (!ParseAuthority(rest.substr(0, slash), parts)) return std::nullopt;
        parts.hasAuthority = true;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    parts.path = std::string(rest);
    return parts;
}

}  // namespace platform
