/*
 * Interprets odd spellings of an address instead of refusing them, so that a fuzz target can
 * compare the resulting host and port with the trusted ones. BrowserRead cleans the text, cuts out
 * scheme, user information and port in that order, and passes what remains to Host. Host decodes
 * it and, where it ends in a number, turns its parts into one IPv4 address with Ipv4Number.
 * Nothing comes back when one of these steps fails.
 */
#pragma once
// How a browser reads the origin of an http(s) address (the URL standard's parser, as far
// as it decides scheme, host and port): leading and trailing spaces and controls trimmed,
// tabs and line breaks dropped, '\' taken as '/', user information up to the last '@',
// percent-decoding of the host, hosts that end in a number read as IPv4 in decimal,
// octal or hex parts. Written apart from the program's own reading, to check it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct BrowserOrigin {
    std::string scheme, host;
    int port = 0;
};

namespace browser_url_detail {

inline std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The prefix chooses the base: "0x7f" is 127, "010" is 8, "08" is nothing and a bare "0x" is 0.
// Host also uses this to read the two hex digits after a percent sign.
inline std::optional<std::uint64_t> Ipv4Number(std::string_view part) {
    int base = 10;
    if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
        base = 16;
        part.remove_prefix(2);
    } else if (part.size() >= 2 && part[0] == '0') {
        base = 8;
        part.remove_prefix(1);
    }
    std::uint64_t n = 0;
    for (char c : part) {
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : 99;
        if (d >= base) return std::nullopt;
        n = n * base + d;
        // Stopping here also keeps n * base far from the 64-bit limit, however long the part is.
        if (n > 0xFFFFFFFFull * 256) return std::nullopt;  // past any valid value
    }
    return n;
}

inline bool EndsInANumber(const std::vector<std::string>& parts) {
    if (parts.empty()) return false;
    const std::string& last = parts.back();
    // Digits alone are enough, even "08", so such a host fails in Ipv4Number instead of passing as
    // a name.
    if (!last.empty() && last.find_first_not_of("0123456789") == std::string::npos) return true;
    return last.size() >= 2 && last[0] == '0' && (last[1] == 'x' || last[1] == 'X') &&
           last.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos;
}

inline std::optional<std::string> Host(std::string_view raw) {
    if (raw.empty()) return std::nullopt;
    if (raw.front() == '[') return Lower(std::string(raw));  // compared as written
    std::string host;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // A '%' without two hex digits after it stays as it is, for the forbidden-character check
        // below. "%2e" becomes '.', so decoding must come before the split into parts.
        if (raw[i] == '%' && i + 2 < raw.size()) {
            const auto hex = Ipv4Number("0x" + std::string(raw.substr(i + 1, 2)));
            if (hex) {
                host += static_cast<char>(*hex);
                i += 2;
                continue;
            }
        }
        host += raw[i];
    }
    host = Lower(host);
    for (unsigned char c : host)
        if (c >= 0x80) return "<non-ascii>";  // an IDNA name: never one of ours
    // The length is given because the list begins with a NUL, which would otherwise end it.
    if (host.find_first_of(std::string("\0 #%/:<>?@[\\]^|", 15)) != std::string::npos)
        return std::nullopt;
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const auto dot = host.find('.', start);
        parts.push_back(host.substr(start, dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    // Only the parts lose the final dot: a name is returned with it, a number without.
    if (parts.size() > 1 && parts.back().empty()) parts.pop_back();
    if (!EndsInANumber(parts)) return host;
    if (parts.size() > 4) return std::nullopt;
    std::vector<std::uint64_t> numbers;
    for (const std::string& p : parts) {
        if (p.empty()) return std::nullopt;
        const auto n = Ipv4Number(p);
        if (!n) return std::nullopt;
        numbers.push_back(*n);
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
        if (numbers[i] > 255) return std::nullopt;
    // The last part fills all the bytes that the others leave: with two parts it may have 24 bits,
    // so "127.1" becomes 127.0.0.1.
    if (numbers.back() >= (1ull << (8 * (5 - numbers.size())))) return std::nullopt;
    std::uint64_t ip = numbers.back();
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) ip += numbers[i] << (8 * (3 - i));
    return std::to_string(ip >> 24) + "." + std::to_string(ip >> 16 & 255) + "." +
           std::to_string(ip >> 8 & 255) + "." + std::to_string(ip & 255);
}

}  // namespace browser_url_detail

inline std::optional<BrowserOrigin> BrowserRead(std::string_view input) {
    using namespace browser_url_detail;
    std::size_t b = 0, e = input.size();
    while (b < e && static_cast<unsigned char>(input[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(input[e - 1]) <= ' ') --e;
    std::string s;
    for (char c : input.substr(b, e - b))
        if (c != '\t' && c != '\n' && c != '\r') s += c;
    const auto colon = s.find(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    BrowserOrigin o;
    o.scheme = Lower(s.substr(0, colon));
    if (o.scheme != "http" && o.scheme != "https") return std::nullopt;
    // Any number of slashes is skipped, even none, so "https:portal.example" has a host too.
    std::size_t at = colon + 1;
    while (at < s.size() && (s[at] == '/' || s[at] == '\\')) ++at;
    const std::string authority = s.substr(at, s.find_first_of("/\\?#", at) - at);
    const auto userEnd = authority.rfind('@');
    std::string hostPort = userEnd == std::string::npos ? authority : authority.substr(userEnd + 1);
    std::size_t portMark = std::string::npos;
    if (!hostPort.empty() && hostPort[0] == '[') {
        const auto close = hostPort.find(']');
        if (close == std::string::npos) return std::nullopt;
        // Nothing but a port may follow the bracket; when the text ends there, portMark stays npos
        // and the default port holds.
        if (close + 1 < hostPort.size()) {
            if (hostPort[close + 1] != ':') return std::nullopt;
            portMark = close + 1;
        }
    } else {
        portMark = hostPort.find(':');
    }
    const int defaultPort = o.scheme == "https" ? 443 : 80;
    o.port = defaultPort;
    if (portMark != std::string::npos) {
        const std::string digits = hostPort.substr(portMark + 1);
        if (digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        // An empty port, as in "host:", is accepted and keeps the default.
        if (!digits.empty()) {
            std::uint64_t port = 0;
            for (char c : digits) {
                port = port * 10 + (c - '0');
                // Tested at each digit, so port cannot overflow and leading zeros do not count.
                if (port > 65535) return std::nullopt;
            }
            o.port = static_cast<int>(port);
        }
        // The port is cut off before Host runs, because Host refuses a ':' outside brackets.
        hostPort.resize(portMark);
    }
    const auto host = Host(hostPort);
    if (!host) return std::nullopt;
    o.host = *host;
    return o;
}
