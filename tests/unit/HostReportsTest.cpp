// The host world's reports, read exactly: anything but the exact shape is void, and a
// void report is never trusted. The portal is portal.example:8080.

#include <gtest/gtest.h>

#include <string>

#include "browser/HostReports.h"
#include "support/ScopedEnv.h"

namespace {

using namespace host_reports;
using namespace std::string_literals;

// A navigate report needs its event, url, origin, ancestors and document, each once, of the right
// type and with nothing besides. The reader answers with an optional, and an empty one stands for
// a void report.
TEST(HostReports, AFrameReportMustBeExactlyWhatTheHostSends) {
    const std::string ok =
        R"({"event":"navigate","url":"http://portal.example:8080/qr.htm","origin":"http://portal.example:8080","ancestors":["http://portal.example:8080"],"document":"d1"})";
    const auto read = ReadFrameReport(ok);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->origin, "http://portal.example:8080");
    EXPECT_EQ(read->ancestors, std::vector<std::string>{"http://portal.example:8080"});
    EXPECT_EQ(read->document, "d1");
    // The fields needed depend on the event: a "gone" report must name its document, as the bare
    // one in the list below is void, while a "document" report passes with a url alone.
    ASSERT_TRUE(ReadFrameReport(R"({"event":"gone","document":"d1"})"));
    ASSERT_TRUE(ReadFrameReport(R"({"event":"document","url":"x"})"));
    for (
        const std::string& json : {
            // A NUL or a lone surrogate would cut or change the origin.
            R"({"event":"navigate","url":"u","origin":"http://portal.example:8080\u0000.evil.example","ancestors":[],"document":"d"})"s,
            R"({"event":"navigate","url":"u","origin":"http://portal.example:8080\udc00","ancestors":[],"document":"d"})"s,
            R"({"event":"navigate","url":"u","origin":"http://portal.example:8080\ud800","ancestors":[],"document":"d"})"s,
            "{\"event\":\"navigate\",\"url\":\"u\",\"origin\":\"o\xff\",\"ancestors\":[],\"document\":\"d\"}"s,
            "{\"event\":\"navigate\",\"url\":\"u\",\"origin\":\"o\xed\xa0\x80\",\"ancestors\":[],\"document\":\"d\"}"s,
            // Ancestors that are not a list of strings count as unknown, not as none.
            R"({"event":"navigate","url":"u","origin":"o","ancestors":"http://ads.example","document":"d"})"s,
            R"({"event":"navigate","url":"u","origin":"o","ancestors":{"0":"x","length":1},"document":"d"})"s,
            R"({"event":"navigate","url":"u","origin":"o","ancestors":[1],"document":"d"})"s,
            R"({"event":"navigate","url":"u","origin":"o","ancestors":[null],"document":"d"})"s,
            R"({"event":"navigate","url":"u","origin":"o","document":"d"})"s,
            R"({"event":"navigate","url":"u","origin":"o","ancestors":[],"document":"d","x":1})"s,
            R"({"event":"navigate","url":"u","origin":"o","ancestors":[],"document":"d","document":"e"})"s,
            R"({"event":"navigate","url":"u","origin":7,"ancestors":[],"document":"d"})"s,
            R"({"event":"gone"})"s,
            R"({"event":"other","document":"d"})"s,
            R"(["navigate"])"s,
            R"({"event":"gone","document":"d"} x)"s,
            "not json"s,
            ""s,
        })
        EXPECT_FALSE(ReadFrameReport(json)) << json;
}

TEST(HostReports, AVoidOrUnannouncedDialogIsNeverTrusted) {
    testsupport::ScopedEnv trusted("VARNOSK_TRUSTED_HOSTS", "portal.example:8080");
    // Both arguments are pasted in as they are: the origin between quotes, the ancestors as bare
    // JSON. A case can therefore pass ancestors that are not a list, or an origin with a JSON
    // escape in it.
    const auto begin = [](const std::string& origin, const std::string& ancestors) {
        return ReadDialogReport(R"({"event":"begin","origin":")" + origin + R"(","ancestors":)" +
                                ancestors + "}");
    };
    EXPECT_TRUE(IsTrustedDialog(begin("http://portal.example:8080", "[]")));
    EXPECT_TRUE(
        IsTrustedDialog(begin("http://portal.example:8080", R"(["http://portal.example:8080"])")));
    // The origin alone doesn't decide: one ancestor that isn't on the list is enough to refuse the
    // dialog.
    EXPECT_FALSE(IsTrustedDialog(begin("http://portal.example:8080", R"(["http://ads.example"])")));
    EXPECT_FALSE(IsTrustedDialog(begin("http://ads.example", "[]")));
    // Ancestors given as a string make the whole report void, so a listed origin doesn't help.
    EXPECT_FALSE(IsTrustedDialog(begin("http://portal.example:8080", R"("http://ads.example")")));
    EXPECT_FALSE(IsTrustedDialog(begin("http://portal.example:8080\\u0000.evil", "[]")));
    EXPECT_FALSE(IsTrustedDialog(ReadDialogReport(R"({"event":"end"})")));
    // The end report itself is well formed; it is refused above because it doesn't announce a
    // dialog.
    EXPECT_TRUE(ReadDialogReport(R"({"event":"end"})"));
    // The check takes the reader's optional directly, so a void report can be passed on without a
    // test of its own and is refused.
    EXPECT_FALSE(IsTrustedDialog(std::nullopt));
    // A chooser is announced by its own event, and only that one.
    const auto chooser = ReadDialogReport(
        R"({"event":"chooser","origin":"http://portal.example:8080","ancestors":[]})");
    EXPECT_TRUE(IsTrustedChooser(chooser));
    EXPECT_FALSE(IsTrustedDialog(chooser));
    EXPECT_FALSE(IsTrustedChooser(begin("http://portal.example:8080", "[]")));
    // The rule about ancestors holds for choosers as well.
    EXPECT_FALSE(IsTrustedChooser(ReadDialogReport(
        R"({"event":"chooser","origin":"http://portal.example:8080","ancestors":["http://ads.example"]})")));
    EXPECT_FALSE(IsTrustedChooser(std::nullopt));
}

// The value counts, not its spelling: 7.0 is a whole number and is read as 7, while 1.5 is void.
// 4294967295 is the largest 32-bit value; one more, or a negative number, voids the report instead
// of wrapping round. A number in quotes, a boolean or a list is not converted.
TEST(HostReports, ALinkCookieIsAnIntegerOf32Bits) {
    const struct {
        const char* cookie;
        std::optional<std::uint32_t> read;
    } cases[] = {
        {"0", 0u},     {"7", 7u},          {"4294967295", 4294967295u},
        {"7.0", 7u},   {"4294967296", {}}, {"-1", {}},
        {"1e20", {}},  {"1.5", {}},        {"null", {}},
        {"\"7\"", {}}, {"true", {}},       {"[7]", {}},
    };
    for (const auto& c : cases) {
        const auto read =
            ReadLinkReport(std::string(R"({"cookie":)") + c.cookie + R"(,"href":"http://x/"})");
        // Reduces the report to its cookie, so that a void report compares equal to the empty
        // values in the table.
        EXPECT_EQ(read ? std::optional(read->cookie) : std::nullopt, c.read) << c.cookie;
    }
    // A good cookie isn't enough: the link address must be there too, and a NUL inside it voids
    // the report.
    EXPECT_FALSE(ReadLinkReport(R"({"cookie":1})"));
    EXPECT_FALSE(ReadLinkReport(R"({"cookie":1,"href":"a\u0000b"})"));
}

TEST(HostReports, AStringIsReadWhole) {
    EXPECT_EQ(ReadJsonString(R"("http://p/\u4e2d")"), "http://p/\xe4\xb8\xad");
    EXPECT_EQ(ReadJsonString(R"("\ud83d\ude00")"), "\xf0\x9f\x98\x80");
    for (const char* json : {R"("a\u0000b")", R"("\udc00")", R"("\ud83d")", "1", "null", "[\"a\"]"})
        EXPECT_FALSE(ReadJsonString(json)) << json;
}

}  // namespace
