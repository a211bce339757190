#pragma once
// The origin of a web address, read only where a browser cannot read it otherwise: the
// trust rules compare what a browser would connect to, so an address that a browser and
// a simpler parser might split differently (user information, backslashes, percent signs
// or numbers that a browser turns into another host...) has no origin here.

#include <optional>
#include <string>
#include <string_view>

namespace settings {

struct WebOrigin {
    std::string scheme;  // "http" or "https"
    std::string host;    // lower case; an IPv6 literal keeps its brackets
    int port = 0;        // the scheme's default where none is written

    std::string Serialize() const;  // scheme://host:port
    bool operator==(const WebOrigin&) const = default;
};

// The origin of an http or https address, or nothing for any other address and for one
// that a browser could read differently: characters outside printable ASCII or a
// backslash anywhere, user information, a host of other characters than letters, digits,
// '.', '-' and '_', a host that a browser would read as an IPv4 number unless written as
// four plain decimal parts, an empty, non-numeric or too large port.
std::optional<WebOrigin> ReadWebOrigin(std::string_view address);

// A trust entry as the settings write it: host[:port], optionally with "http://" or
// "https://" before it and a slash after it. Empty scheme and port 0 where not written.
struct TrustEntry {
    std::string scheme;
    std::string host;
    int port = 0;
};
std::optional<TrustEntry> ReadTrustEntry(std::string_view entry);

}  // namespace settings
