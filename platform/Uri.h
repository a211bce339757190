#pragma once
// An absolute address in its parts (RFC 3986), as the system's URI parser reads it: the
// scheme in lower case, an international host name in its ASCII form, an IPv6 literal
// without its brackets.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct UriParts {
    std::string scheme;
    std::optional<std::string> userInfo;
    std::optional<std::string> host;
    int port = -1;  // none in the address
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
};

// Decoded: percent escapes are decoded in every part; Encoded: they stay as written.
// They must be well formed either way.
enum class UriEscapes { Decoded, Encoded };

// The parts of an absolute address; nothing when text is none. Text is read up to a NUL.
std::optional<UriParts> ParseUri(std::string_view text, UriEscapes escapes);
// The scheme of text in lower case; empty when it has none.
std::string UriScheme(std::string_view text);

}  // namespace platform
