#pragma once
// An absolute address in its parts (RFC 3986), as the system's URI parser reads it, the
// way the browser host has always read navigation targets: the scheme in lower case, an
// international host name in its ASCII form, an IPv6 literal without its brackets, a
// query or fragment that is there but empty told from one that is not there.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct AddressParts {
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
enum class AddressEscapes { Decoded, Encoded };

// The parts of an absolute address; nothing when text is none. Text is read up to a NUL.
std::optional<AddressParts> ParseAddress(std::string_view text, AddressEscapes escapes);
// The scheme of text in lower case; empty when it has none.
std::string AddressScheme(std::string_view text);

}  // namespace platform
