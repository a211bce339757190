#include "platform/Uri.h"

#include <windows.h>

#include "platform/AsciiText.h"
#include "platform/Utf8.h"

// RFC 3986's generic syntax split by hand, as GLib's parser splits it on Linux; the
// system converts international host names (IdnToAscii).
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
    return AsciiToLower(c) - 'a' + 10;
}

// The part with its escapes decoded, or as written; nothing when an escape is broken.
std::optional<std::string> Unescape(std::string_view part, UriEscapes escapes) {
    std::string out;
    for (std::size_t i = 0; i < part.size(); ++i) {
        if (part[i] != '%') {
            out.push_back(part[i]);
            continue;
        }
        if (i + 2 >= part.size() || !IsAsciiHexDigit(part[i + 1]) || !IsAsciiHexDigit(part[i + 2]))
            return std::nullopt;
        if (escapes == UriEscapes::Decoded) {
            const char c = static_cast<char>(HexValue(part[i + 1]) * 16 + HexValue(part[i + 2]));
            if (c == '\0') return std::nullopt;
            out.push_back(c);
        } else {
            out.append(part.substr(i, 3));
        }
        i += 2;
    }
    return out;
}

std::optional<std::string> AsciiHost(const std::string& host) {
    bool ascii = true;
    for (char c : host) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return host;
    const std::u16string wide = FromUtf8(host);
    wchar_t out[256];
    const int n = ::IdnToAscii(0, reinterpret_cast<const wchar_t*>(wide.c_str()),
                               static_cast<int>(wide.size()), out, 256);
    if (n <= 0) return std::nullopt;
    return ToUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(out), static_cast<std::size_t>(n)));
}

// Splits "userinfo@host:port" into parts; false when it is malformed.
bool ReadAuthority(std::string_view authority, UriEscapes escapes, UriParts& parts) {
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        parts.userInfo = Unescape(authority.substr(0, at), escapes);
        if (!parts.userInfo) return false;
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority, port;
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(1, close - 1);
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return false;
        port = rest.empty() ? rest : rest.substr(1);
    } else if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (!port.empty()) {
        long value = 0;
        for (char c : port) {
            if (!IsDigit(c)) return false;
            value = value * 10 + (c - '0');
            if (value > 65535) return false;
        }
        parts.port = static_cast<int>(value);
    }
    std::optional<std::string> name = Unescape(host, escapes);
    if (name) name = AsciiHost(*name);
    if (!name) return false;
    parts.host = std::move(name);
    return true;
}

}  // namespace

std::string UriScheme(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !IsAlpha(text[0])) return {};
    for (char c : text.substr(0, colon))
        if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return {};
    return AsciiLower(std::string(text.substr(0, colon)));
}

std::optional<UriParts> ParseUri(std::string_view text, UriEscapes escapes) {
    text = text.substr(0, text.find('\0'));
    UriParts parts;
    parts.scheme = UriScheme(text);
    if (parts.scheme.empty()) return std::nullopt;
    std::string_view rest = text.substr(text.find(':') + 1);

    if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
        parts.fragment = Unescape(rest.substr(hash + 1), escapes);
        if (!parts.fragment) return std::nullopt;
        rest = rest.substr(0, hash);
    }
    if (const auto mark = rest.find('?'); mark != std::string_view::npos) {
        parts.query = Unescape(rest.substr(mark + 1), escapes);
        if (!parts.query) return std::nullopt;
        rest = rest.substr(0, mark);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const auto slash = rest.find('/');
        if (!ReadAuthority(rest.substr(0, slash), escapes, parts)) return std::nullopt;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    std::optional<std::string> path = Unescape(rest, escapes);
    if (!path) return std::nullopt;
    parts.path = std::move(*path);
    return parts;
}

}  // namespace platform
