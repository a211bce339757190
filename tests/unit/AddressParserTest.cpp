// The system's address parser, as the navigation rules and the callback gate read
// addresses: which parts an address has, decoded or as written.

#include "platform/AddressParser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/CaseName.h"

namespace {

using platform::AddressEscapes;

// One row of the table. A port of -1 stands for an address that names none. An empty optional
// inside the parts is an absent component, which EXPECT_EQ tells apart from an empty string.
struct AddressCase : testsupport::NamedCase {
    const char* text;
    AddressEscapes escapes;
    std::optional<platform::AddressParts> parts;  // nothing: not an absolute address
};

// Decoding reaches both host and path: %41 becomes A and %20 a space. Only the scheme changes
// case, so the host stays ExAmple.com. Without a host, what follows the colon is the path, as x@y
// shows. The international host is split into two literals because a hexadecimal escape takes each
// hex digit after it, so \xBC would swallow the c of cher.
const AddressCase kCases[] = {
    {"decoded, scheme in lower case", "HTTP://Ex%41mple.com:8080/a%20b?q#f",
     AddressEscapes::Decoded,
     platform::AddressParts{"http", std::nullopt, "ExAmple.com", 8080, "/a b", "q", "f"}},
    {"encoded path stays as written", "http://h/a%20b", AddressEscapes::Encoded,
     platform::AddressParts{"http", std::nullopt, "h", -1, "/a%20b", std::nullopt, std::nullopt}},
    {"user information", "http://u:p@h/", AddressEscapes::Encoded,
     platform::AddressParts{"http", "u:p", "h", -1, "/", std::nullopt, std::nullopt}},
    {"IPv6 literal without brackets", "http://[::1]:80/", AddressEscapes::Decoded,
     platform::AddressParts{"http", std::nullopt, "::1", 80, "/", std::nullopt, std::nullopt}},
    {"international host in ASCII",
     "http://b\xC3\xBC"
     "cher.de/",
     AddressEscapes::Decoded,
     platform::AddressParts{"http", std::nullopt, "xn--bcher-kva.de", -1, "/", std::nullopt,
                            std::nullopt}},
    {"no host", "mailto:x@y", AddressEscapes::Decoded,
     platform::AddressParts{"mailto", std::nullopt, std::nullopt, -1, "x@y", std::nullopt,
                            std::nullopt}},
    {"port out of range", "http://h:99999/", AddressEscapes::Decoded, std::nullopt},
    {"broken escape", "http://a%zz/", AddressEscapes::Encoded, std::nullopt},
    {"relative", "1http://x", AddressEscapes::Decoded, std::nullopt},
};

void ExpectParts(const std::optional<platform::AddressParts>& got,
                 const std::optional<platform::AddressParts>& want) {
    // Returns when just one side has a value, so got is dereferenced below only if it holds one.
    ASSERT_EQ(got.has_value(), want.has_value());
    if (!want) return;
    EXPECT_EQ(got->scheme, want->scheme);
    EXPECT_EQ(got->userInfo, want->userInfo);
    EXPECT_EQ(got->host, want->host);
    EXPECT_EQ(got->port, want->port);
    EXPECT_EQ(got->path, want->path);
    EXPECT_EQ(got->query, want->query);
    EXPECT_EQ(got->fragment, want->fragment);
}

class AddressParser : public testing::TestWithParam<AddressCase> {};

TEST_P(AddressParser, SplitsAnAbsoluteAddress) {
    ExpectParts(platform::ParseAddress(GetParam().text, GetParam().escapes), GetParam().parts);
}

INSTANTIATE_TEST_SUITE_P(Table, AddressParser, testing::ValuesIn(kCases), testsupport::CaseName());

// A plus sign may stand inside a scheme, but a digit may not start one, and text without a colon
// has none. Absence is an empty string here, not an empty optional.
TEST(AddressSchemeOf, IsInLowerCaseAndEmptyWithoutOne) {
    EXPECT_EQ(platform::AddressScheme("Ab+c:xx"), "ab+c");
    EXPECT_EQ(platform::AddressScheme("1http://x"), "");
    EXPECT_EQ(platform::AddressScheme("no scheme"), "");
}

}  // namespace
