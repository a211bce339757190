#include "platform/Uri.h"

#include <windows.h>

#include "platform/AsciiText.h"
#include "platform/Utf8.h"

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

// A part with its escapes decoded, or (Encoded) checked and kept. A broken escape, or a
// decoded NUL, makes the address unreadable.
std::optional<std::string> Unescape(std::string_view part, bool decode) {
    std::string out;
    out.reserve(part.size());
    for (std::size_t i = 0; i < part.size(); ++i) {
        if (part[i] != '%') {
            out += part[i];
            continue;
        }
        if (i + 2 >= part.size() || !IsAsciiHexDigit(part[i + 1]) || !IsAsciiHexDigit(part[i + 2]))
            return std::nullopt;
        const char c = static_cast<char>(HexValue(part[i + 1]) * 16 + HexValue(part[i + 2]));
        if (!decode) {
            out.append(part.substr(i, 3));
        } else {
            if (c == '\0') return std::nullopt;
            out += c;
        }
        i += 2;
    }
    return out;
}

// The scheme's length, when text starts with one and its colon.
std::size_t SchemeLength(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && (IsAlpha(text[n]) || (n > 0 && (IsDigit(text[n]) || text[n] == '+' ||
                                                              text[n] == '-' || text[n] == '.'))))
        ++n;
    return n > 0 && n < text.size() && text[n] == ':' ? n : 0;
}

// A host name in its ASCII form: an international one through IDNA, as DNS will see it.
std::optional<std::string> AsciiHost(const std::string& host) {
    bool ascii = true;
    for (const char c : host) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return host;
    const std::u16string wide = FromUtf8(host);
    if (ToUtf8(wide) != host) return std::nullopt;  // not UTF-8
    wchar_t out[256];
    const int n = IdnToAscii(0, reinterpret_cast<const wchar_t*>(wide.c_str()),
                             static_cast<int>(wide.size()), out, 256);
    if (n <= 0) return std::nullopt;
    return ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(out), n));
}

}  // namespace

// RFC 3986's split of an absolute address, part by part as GLib's parser (the Linux
// build's) reads it, so that both builds judge an address alike.
std::optional<UriParts> ParseUri(std::string_view text, UriEscapes escapes) {
    text = text.substr(0, text.find('\0'));
    const bool decode = escapes == UriEscapes::Decoded;
    const std::size_t schemeLength = SchemeLength(text);
    if (schemeLength == 0) return std::nullopt;
    UriParts parts;
    parts.scheme = AsciiLower(std::string(text.substr(0, schemeLength)));
    std::string_view rest = text.substr(schemeLength + 1);

    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
        rest.remove_prefix(authority.size());
        std::string_view hostPort = authority;
        if (const std::size_t at = authority.find('@'); at != std::string_view::npos) {
            parts.userInfo = Unescape(authority.substr(0, at), decode);
            if (!parts.userInfo) return std::nullopt;
            hostPort = authority.substr(at + 1);
        }
        std::string_view host;
        std::string_view afterHost;
        if (!hostPort.empty() && hostPort.front() == '[') {
            const std::size_t close = hostPort.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            host = hostPort.substr(1, close - 1);
            afterHost = hostPort.substr(close + 1);
            if (!afterHost.empty() && afterHost.front() != ':') return std::nullopt;
        } else {
            const std::size_t colon = hostPort.find(':');
            host = hostPort.substr(0, colon);
            afterHost =
                colon == std::string_view::npos ? std::string_view() : hostPort.substr(colon);
        }
        const std::optional<std::string> hostText = Unescape(host, true);
        if (!hostText) return std::nullopt;
        parts.host = AsciiHost(*hostText);
        if (!parts.host) return std::nullopt;
        if (!afterHost.empty()) {
            const std::string_view digits = afterHost.substr(1);
            if (!digits.empty()) {
                long port = 0;
                for (const char c : digits) {
                    if (!IsDigit(c)) return std::nullopt;
                    port = port * 10 + (c - '0');
                    if (port > 65535) return std::nullopt;
                }
                parts.port = static_cast<int>(port);
            }
        }
    }

    const std::size_t pathEnd = rest.find_first_of("?#");
    const std::optional<std::string> path = Unescape(rest.substr(0, pathEnd), decode);
    if (!path) return std::nullopt;
    parts.path = *path;
    rest = pathEnd == std::string_view::npos ? std::string_view() : rest.substr(pathEnd);
    if (!rest.empty() && rest.front() == '?') {
        const std::size_t queryEnd = rest.find('#');
        parts.query = Unescape(
            rest.substr(1, queryEnd == std::string_view::npos ? rest.npos : queryEnd - 1), decode);
        if (!parts.query) return std::nullopt;
        rest = queryEnd == std::string_view::npos ? std::string_view() : rest.substr(queryEnd);
    }
    if (!rest.empty() && rest.front() == '#') {
        parts.fragment = Unescape(rest.substr(1), decode);
        if (!parts.fragment) return std::nullopt;
    }
    return parts;
}

std::string UriScheme(std::string_view text) {
    return AsciiLower(std::string(text.substr(0, SchemeLength(text))));
}

}  // namespace platform
