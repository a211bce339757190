// Address parsing: what the trust rules see must be what a browser would reach.

#include <gtest/gtest.h>

#include <string_view>

#include "platform/Uri.h"
#include "support/CaseName.h"

namespace {

using namespace std::string_view_literals;

struct UriCase : testsupport::NamedCase {
    std::string_view text;
    bool parses;
    const char* scheme = "";
    const char* host = "";
    int port = -1;
};

class Uri : public testing::TestWithParam<UriCase> {};

TEST_P(Uri, PartsOrRefusal) {
    const UriCase& c = GetParam();
    const std::optional<platform::UriParts> parts = platform::ParseUri(c.text);
    ASSERT_EQ(parts.has_value(), c.parses) << c.text;
    if (!parts) return;
    EXPECT_EQ(parts->scheme, c.scheme);
    EXPECT_EQ(parts->host, c.host);
    EXPECT_EQ(parts->port, c.port);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Uri,
    testing::Values(UriCase{"host port path", "http://Portal.Example:8080/a?b#c", true, "http",
                            "portal.example", 8080},
                    UriCase{"scheme in capitals", "HTTPS://h/", true, "https", "h"},
                    UriCase{"user name", "http://portal.example@evil/x", true, "http", "evil"},
                    UriCase{"empty port", "http://h:/", true, "http", "h"},
                    UriCase{"IPv6", "http://[::1]:8000/x", true, "http", "::1", 8000},
                    UriCase{"encoded host", "http://portal%2Eexample/", true, "http",
                            "portal.example"},
                    UriCase{"no authority", "mailto:a@b", true, "mailto", ""},
                    // A browser takes a backslash for a slash: the host would be another one.
                    UriCase{"backslash in the authority", "http://evil\\@portal.example/", false},
                    UriCase{"two user names", "http://a@b@portal.example/", false},
                    UriCase{"encoded slash in the host", "http://evil%2Fx/", false},
                    UriCase{"broken escape", "http://h/%zz", false},
                    UriCase{"escape cut off", "http://h/%4", false},
                    UriCase{"space", "http://h/a b", false},
                    UriCase{"NUL", "http://h\0@evil/"sv, false},
                    UriCase{"not ASCII", "http://h\xC3\xA9/", false},
                    UriCase{"port too large", "http://h:65536/", false},
                    UriCase{"port not a number", "http://h:8o/", false},
                    UriCase{"unclosed IPv6", "http://[::1/", false},
                    UriCase{"no scheme", "not a url", false}, UriCase{"relative", "//h/x", false}),
    testsupport::CaseName{});

}  // namespace
