// The platform's URI parser, as the navigation rules and the callback gate read
// addresses: which parts an address has, decoded or as written.

#include "platform/Uri.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/CaseName.h"

namespace {

using platform::UriEscapes;

struct UriCase : testsupport::NamedCase {
    const char* text;
    UriEscapes escapes;
    std::optional<platform::UriParts> parts;  // nothing: not an absolute address
};

const UriCase kCases[] = {
    {"decoded, scheme in lower case", "HTTP://Ex%41mple.com:8080/a%20b?q#f", UriEscapes::Decoded,
     platform::UriParts{"http", std::nullopt, "ExAmple.com", 8080, "/a b", "q", "f"}},
    {"encoded path stays as written", "http://h/a%20b", UriEscapes::Encoded,
     platform::UriParts{"http", std::nullopt, "h", -1, "/a%20b", std::nullopt, std::nullopt}},
    {"user information", "http://u:p@h/", UriEscapes::Encoded,
     platform::UriParts{"http", "u:p", "h", -1, "/", std::nullopt, std::nullopt}},
    {"IPv6 literal without brackets", "http://[::1]:80/", UriEscapes::Decoded,
     platform::UriParts{"http", std::nullopt, "::1", 80, "/", std::nullopt, std::nullopt}},
    {"international host in ASCII",
     "http://b\xC3\xBC"
     "cher.de/",
     UriEscapes::Decoded,
     platform::UriParts{"http", std::nullopt, "xn--bcher-kva.de", -1, "/", std::nullopt,
                        std::nullopt}},
    {"no host", "mailto:x@y", UriEscapes::Decoded,
     platform::UriParts{"mailto", std::nullopt, std::nullopt, -1, "x@y", std::nullopt,
                        std::nullopt}},
    {"port out of range", "http://h:99999/", UriEscapes::Decoded, std::nullopt},
    {"broken escape", "http://a%zz/", UriEscapes::Encoded, std::nullopt},
    {"relative", "1http://x", UriEscapes::Decoded, std::nullopt},
};

void ExpectParts(const std::optional<platform::UriParts>& got,
                 const std::optional<platform::UriParts>& want) {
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

class Uri : public testing::TestWithParam<UriCase> {};

TEST_P(Uri, SplitsAnAbsoluteAddress) {
    ExpectParts(platform::ParseUri(GetParam().text, GetParam().escapes), GetParam().parts);
}

INSTANTIATE_TEST_SUITE_P(Table, Uri, testing::ValuesIn(kCases), testsupport::CaseName());

TEST(UriScheme, IsInLowerCaseAndEmptyWithoutOne) {
    EXPECT_EQ(platform::UriScheme("Ab+c:xx"), "ab+c");
    EXPECT_EQ(platform::UriScheme("1http://x"), "");
    EXPECT_EQ(platform::UriScheme("no scheme"), "");
}

}  // namespace
