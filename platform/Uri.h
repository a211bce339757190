#pragma once
// The parts of an absolute address (scheme://authority/path?query#fragment), parsed strictly:
// an address that a browser could read another way than we do is refused, not guessed at.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct UriParts {
    std::string scheme;                   // lower case
    std::optional<std::string> userInfo;  // as written; only with an authority
    std::string host;                     // percent-decoded, lower case, IPv6 without brackets
    int port = -1;                        // -1 when none is written
    std::string path, query, fragment;    // as written; query and fragment without ? and #
    bool hasAuthority = false;
};

// Nothing when text is not an absolute address: no scheme; a byte that is a control, a
// space or not ASCII; a broken percent escape; an authority holding anything but its own
// characters (a backslash, a second '@'); a port that is not 0 to 65535.
std::optional<UriParts> ParseUri(std::string_view text);

}  // namespace platform
