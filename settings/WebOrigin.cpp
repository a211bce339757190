/*
 * Reads an address or a settings entry into scheme, host and port, and gives nothing at the first
 * doubtful spelling instead of repairing it. ReadWebOrigin and ReadTrustEntry cut off the scheme
 * and pass the authority to ReadAuthority, which takes the port away and leaves the host to
 * ReadHost. ReadWebOrigin then replaces port 0 by the scheme's default, while ReadTrustEntry keeps
 * it.
 */
#include "settings/WebOrigin.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace settings {
namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), LowerAscii);
    return out;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view s) {
    // The empty check matters because all_of is true for an empty range; with it, "host:" has no
    // valid port.
    return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit);
}

std::vector<std::string_view> Labels(std::string_view host) {
    std::vector<std::string_view> labels;
    for (std::size_t start = 0;;) {
        const std::size_t dot = host.find('.', start);
        // With no dot left, dot - start is a huge count that substr cuts at the end. Even an empty
        // host gives one label, so callers may use back().
        labels.push_back(host.substr(start, dot - start));
        if (dot == std::string_view::npos) return labels;
        start = dot + 1;
    }
}

// Four plain decimal parts of 0 to 255, none with a leading zero.
bool IsPlainIpv4(std::string_view host) {
    const auto labels = Labels(host);
    return labels.size() == 4 && std::all_of(labels.begin(), labels.end(), [](std::string_view l) {
               // The length limit comes before stoi, which throws on a number too large for int.
               return AllDigits(l) && l.size() <= 3 && (l.size() == 1 || l[0] != '0') &&
                      std::stoi(std::string(l)) <= 255;
           });
}

// A browser reads a host whose last label is a number (decimal, or hex after "0x") as
// an IPv4 address, in any of several notations.
bool EndsInANumber(std::string_view host) {
    auto labels = Labels(host);
    // One final dot is ignored here but not in IsPlainIpv4, so "1.2.3.4." counts as a number, has
    // five labels there and is refused by ReadHost.
    if (labels.size() > 1 && labels.back().empty()) labels.pop_back();
    const std::string_view last = labels.back();
    return AllDigits(last) || (last.size() >= 2 && last[0] == '0' && LowerAscii(last[1]) == 'x');
}

std::optional<std::string> ReadHost(std::string_view host) {
    if (host.empty()) return std::nullopt;
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') return std::nullopt;
        const std::string_view inside = host.substr(1, host.size() - 2);
        const bool plain = std::all_of(inside.begin(), inside.end(), [](char c) {
            return IsDigit(c) || (LowerAscii(c) >= 'a' && LowerAscii(c) <= 'f') || c == ':' ||
                   c == '.';
        });
        return plain ? std::optional(Lower(host)) : std::nullopt;
    }
    const bool plain = std::all_of(host.begin(), host.end(), [](char c) {
        const char l = LowerAscii(c);
        return IsDigit(c) || (l >= 'a' && l <= 'z') || c == '.' || c == '-' || c == '_';
    });
    if (!plain) return std::nullopt;
    std::string lower = Lower(host);
    if (EndsInANumber(lower) && !IsPlainIpv4(lower)) return std::nullopt;
    return lower;
}

// "host[:port]" split and checked; port 0 when none is written.
bool ReadAuthority(std::string_view authority, std::string& host, int& port) {
    if (authority.find('@') != std::string_view::npos) return false;
    const std::size_t bracket = authority.rfind(']');
    // The search starts after the last ']' so that colons inside an IPv6 literal are not taken for
    // the port's: in "[::1]:80" it starts at 5.
    const std::size_t colon =
        authority.find(':', bracket == std::string_view::npos ? 0 : bracket + 1);
    port = 0;
    if (colon != std::string_view::npos) {
        std::string_view digits = authority.substr(colon + 1);
        if (!AllDigits(digits)) return false;
        while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
        // Leading zeros are gone by now, so "00080" is 80, and more than five digits cannot be a
        // port.
        if (digits.size() > 5) return false;
        port = std::stoi(std::string(digits));
        // A written 0 is refused because callers take port 0 to mean that none was given.
        if (port == 0 || port > 65535) return false;
        authority = authority.substr(0, colon);
    }
    const auto read = ReadHost(authority);
    if (!read) return false;
    host = *read;
    return true;
}

int DefaultPort(const std::string& scheme) {
    return scheme == "https" ? 443 : 80;
}

}  // namespace

std::string WebOrigin::Serialize() const {
    return scheme + "://" + host + ":" + std::to_string(port);
}

std::optional<WebOrigin> ReadWebOrigin(std::string_view address) {
    // A browser drops tabs and line breaks, trims spaces and takes '\' for '/': any of
    // them could move the host.
    if (!std::all_of(address.begin(), address.end(),
                     [](char c) { return c > ' ' && c < 0x7f && c != '\\'; }))
        return std::nullopt;
    const std::size_t mark = address.find("://");
    if (mark == std::string_view::npos) return std::nullopt;
    WebOrigin origin;
    origin.scheme = Lower(address.substr(0, mark));
    if (origin.scheme != "http" && origin.scheme != "https") return std::nullopt;
    const std::string_view rest = address.substr(mark + 3);
    if (!ReadAuthority(rest.substr(0, rest.find_first_of("/?#")), origin.host, origin.port))
        return std::nullopt;
    if (origin.port == 0) origin.port = DefaultPort(origin.scheme);
    return origin;
}

std::optional<TrustEntry> ReadTrustEntry(std::string_view entry) {
    TrustEntry parsed;
    const std::size_t mark = entry.find("://");
    if (mark != std::string_view::npos) {
        parsed.scheme = Lower(entry.substr(0, mark));
        if (parsed.scheme != "http" && parsed.scheme != "https") return std::nullopt;
        entry.remove_prefix(mark + 3);
    }
    while (!entry.empty() && entry.back() == '/') entry.remove_suffix(1);
    // A '/' inside the entry passes this test, but ReadHost refuses it, or AllDigits when it
    // follows a port.
    if (!std::all_of(entry.begin(), entry.end(), [](char c) { return c > ' ' && c < 0x7f; }))
        return std::nullopt;
    if (!ReadAuthority(entry, parsed.host, parsed.port)) return std::nullopt;
    return parsed;
}

}  // namespace settings
