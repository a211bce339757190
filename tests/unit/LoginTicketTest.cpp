/*
 * Runs the ticket code through three tables, from the smallest step to the whole call. The first
 * parses a ticket into its fields and checks the argument and log texts built from them, the
 * second masks the secrets in raw ticket text, and the third feeds wide text to the full login
 * reading and checks its outcome, diagnostic and log lines. The FIVE macro supplies the
 * well-formed members that the tables wrap, bend or break. The two fixtures that parse tickets
 * switch the process locale to UTF-8 for each test and put "C" back after it.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <ostream>
#include <string>

#include "launch/LoginTicket.h"
#include "platform/TextConv.h"
#include "support/CaseName.h"

namespace {

// One ticket and what must come of it. The problem text is empty both when the ticket is usable
// and when the text is not JSON at all; it is filled when the JSON was read but has the wrong
// shape.
struct TicketCase : testsupport::NamedCase {
    const char* json;  // narrow text as the page's text arrives in a UTF-8 locale
    bool parsed;
    const char* args;    // the argument text; null when the ticket is not usable
    const char* logged;  // line 2 of the ticket log
    const char* problem;
};

class Ticket : public testing::TestWithParam<TicketCase> {
protected:
    // setlocale returns null when the system lacks the locale, and the fatal assertion then keeps
    // the test body from running, so a missing locale does not show up as wrong texts.
    void SetUp() override { ASSERT_NE(setlocale(LC_ALL, "C.UTF-8"), nullptr); }
    // The locale belongs to the whole process, so later tests would inherit it if it were not put
    // back.
    void TearDown() override { setlocale(LC_ALL, "C"); }
};

TEST_P(Ticket, BecomesTheArgumentAndLogTexts) {
    const TicketCase& c = GetParam();
    const launch::TicketParse t = launch::ParseTicket(c.json);
    EXPECT_EQ(t.parsed, c.parsed);
    EXPECT_EQ(t.problem, c.problem);
    // A fatal check, because the comparisons below need both the fields and a non-null expected
    // text.
    ASSERT_EQ(t.fields.has_value(), c.args != nullptr);
    if (!t.fields) return;
    EXPECT_EQ(launch::ArgumentText(*t.fields), c.args);
    EXPECT_EQ(launch::MaskedTicketText(*t.fields), c.logged);
    // Ties the two texts together: the argument text is the uid, a comma and the ticket text. For
    // "u42,T0k&7&x&S1g" the cut after three characters leaves ",T0k&7&x&S1g". Cutting by the uid's
    // length rather than at the first comma keeps this right for the uid "u,1".
    EXPECT_EQ("," + launch::TicketText(*t.fields),
              launch::ArgumentText(*t.fields).substr(t.fields->uid.size()));
}

// A macro and not a constant, so that it joins with neighbouring literals into one literal, as in
// "{" FIVE "}". It leaves out the braces so that rows can put comments, brackets or trailing text
// around the members.
#define FIVE R"("uid":"u42","token":"T0k","server_id":"7","other":"x","sign":"S1g")"

// An empty token or sign stays empty in the log text instead of turning into "***", so "&&&" shows
// that nothing was there. Comments are accepted and text after the closing brace is ignored, while
// a ticket cut short counts as not parsed. A wrong root or member still counts as parsed and gets
// a problem text. Commas inside values pass at this level; ReadTicketLogin is what refuses them.
INSTANTIATE_TEST_SUITE_P(
    Table, Ticket,
    testing::Values(
        TicketCase{"AllFive", "{" FIVE "}", true, "u42,T0k&7&x&S1g", "***&7&x&***", ""},
        TicketCase{"EmptyValues", R"({"uid":"","token":"","server_id":"","other":"","sign":""})",
                   true, ",&&&", "&&&", ""},
        TicketCase{"EmptyUid", R"({"uid":"","token":"T","server_id":"7","other":"x","sign":"S"})",
                   true, ",T&7&x&S", "***&7&x&***", ""},
        TicketCase{"CommaInsideAValue",
                   R"({"uid":"u,1","token":"T","server_id":"7","other":"a,b","sign":"S"})", true,
                   "u,1,T&7&a,b&S", "***&7&a,b&***", ""},
        TicketCase{"ExtraMembersAnyOrder",
                   R"({"sign":"S1g","x":[1,{"token":2}],"other":"x","uid":"u42",)"
                   R"("server_id":"7","token":"T0k","n":null})",
                   true, "u42,T0k&7&x&S1g", "***&7&x&***", ""},
        TicketCase{"Comments", "// ticket\n{ /* id */ " FIVE " // end\n}", true, "u42,T0k&7&x&S1g",
                   "***&7&x&***", ""},
        TicketCase{"TrailingText", "{" FIVE "} and then {\"uid\":\"other\"", true,
                   "u42,T0k&7&x&S1g", "***&7&x&***", ""},
        TicketCase{"Escapes",
                   R"({"uid":"\u4e2d\u6587","token":"a\"b\\c","server_id":"\ud83d\ude00",)"
                   R"("other":"\t","sign":"\/"})",
                   true, "中文,a\"b\\c&😀&\t&/", "***&😀&\t&***", ""},
        TicketCase{"DirectNonAscii",
                   R"({"uid":"中文","token":"令牌","server_id":"7","other":"é","sign":"S"})", true,
                   "中文,令牌&7&é&S", "***&7&é&***", ""},
        TicketCase{"NotJson", "not json", false, nullptr, nullptr, ""},
        TicketCase{"Empty", "", false, nullptr, nullptr, ""},
        TicketCase{"Truncated", R"({"uid":"u42","token":"T0k")", false, nullptr, nullptr, ""},
        TicketCase{"RootArray", "[{" FIVE "}]", true, nullptr, nullptr,
                   "the ticket is not a JSON object"},
        TicketCase{"RootString", R"("u42")", true, nullptr, nullptr,
                   "the ticket is not a JSON object"},
        TicketCase{"RootNull", "null", true, nullptr, nullptr, "the ticket is not a JSON object"},
        TicketCase{"MemberMissing", R"({"uid":"u42","token":"T0k","server_id":"7","other":"x"})",
                   true, nullptr, nullptr, "member \"sign\" is missing"},
        TicketCase{"MemberNumber",
                   R"({"uid":"u42","token":"T0k","server_id":7,"other":"x","sign":"S"})", true,
                   nullptr, nullptr, "member \"server_id\" is not a string"},
        TicketCase{"MemberNull",
                   R"({"uid":null,"token":"T0k","server_id":"7","other":"x","sign":"S"})", true,
                   nullptr, nullptr, "member \"uid\" is not a string"}),
    testsupport::CaseName{});

// Raw text and its masked form, which must match in everything but the hidden values, including
// spaces, comments and the spelling of keys.
struct MaskCase : testsupport::NamedCase {
    const char* text;
    const char* masked;
};

class TicketMasking : public testing::TestWithParam<MaskCase> {};

TEST_P(TicketMasking, HidesTokenAndSignKeepingTheRest) {
    EXPECT_EQ(launch::MaskTicketSecrets(GetParam().text), GetParam().masked);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TicketMasking,
    testing::Values(
        MaskCase{"Ticket", "{" FIVE "}",
                 R"({"uid":"u42","token":"***","server_id":"7","other":"x","sign":"***"})"},
        MaskCase{"SpacesAndComments", "{ \"token\" /* t */ :\n \"a b\" , \"sign\":\"\" }",
                 "{ \"token\" /* t */ :\n \"***\" , \"sign\":\"\" }"},
        MaskCase{"EscapedQuoteInValue", R"({"token":"a\"b","uid":"u"})",
                 R"({"token":"***","uid":"u"})"},
        MaskCase{"EscapedKey", R"({"\u0074oken":"T","sig\u006e":"S"})",
                 R"({"\u0074oken":"***","sig\u006e":"***"})"},
        MaskCase{"KeyNameAsAValue", R"({"uid":"token","other":"sign"})",
                 R"({"uid":"token","other":"sign"})"},
        MaskCase{"OtherTypes", R"({"token":12345,"sign":{"a":"}","b":[1]},"uid":"u"})",
                 R"({"token":***,"sign":***,"uid":"u"})"},
        MaskCase{"Repeated", R"({"token":"A","token":"B"})", R"({"token":"***","token":"***"})"},
        MaskCase{"Nested", R"({"x":{"sign":"S"}})", R"({"x":{"sign":"***"}})"},
        MaskCase{"NotJsonCutInsideTheSecret", R"({"uid":"u","token":"SECRET)",
                 R"({"uid":"u","token":"***)"},
        MaskCase{"CommentKeptAsIs", "{\"uid\":\"u\" // \"token\":\"c\"\n}",
                 "{\"uid\":\"u\" // \"token\":\"c\"\n}"},
        // The reader ends a line comment at a carriage return too.
        MaskCase{"CommentEndedByACarriageReturn", "// t\r{\"token\":\"T\"}",
                 "// t\r{\"token\":\"***\"}"}),
    testsupport::CaseName{});

// What a call amounts to: values that hold one of the argument text's separators, or a
// NUL, would move or cut the launcher's fields and are refused; text nested too deeply
// for the reader is a ticket that cannot be used, not the end of the program.
struct LoginCase : testsupport::NamedCase {
    // Owns its text, since some rows build it at run time and a pointer into such a temporary
    // would dangle.
    std::string json;
    launch::TicketOutcome outcome;
    const char* problem;  // the start of the diagnostic
};

class TicketLoginOutcome : public testing::TestWithParam<LoginCase> {
protected:
    void SetUp() override { ASSERT_NE(setlocale(LC_ALL, "C.UTF-8"), nullptr); }
    void TearDown() override { setlocale(LC_ALL, "C"); }
};

TEST_P(TicketLoginOutcome, FollowsWhatTheValuesHold) {
    const LoginCase& c = GetParam();
    const launch::TicketLogin login =
        launch::ReadTicketLogin(platform::NarrowToWide(c.json, "UTF-8"));
    EXPECT_EQ(login.outcome, c.outcome);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // An empty expected text matches whatever the diagnostic is.
    EXPECT_EQ(login.problem.rfind(c.problem, 0), 0u) << login.problem;
    const bool usable = c.outcome == launch::TicketOutcome::Usable;
    // Only a usable ticket gets the second log line, and any other outcome must leave no argument
    // text to pass on.
    EXPECT_EQ(login.logLines.size(), usable ? 2u : 1u);
    EXPECT_EQ(login.argumentText.empty(), !usable);
}

// Returns the FIVE ticket with one value swapped. The member must be one of the five, and the
// value goes in as raw JSON, so the caller writes any escapes itself.
std::string With(const char* member, const char* value) {
    std::string json = "{" FIVE "}";
    const std::string key = std::string("\"") + member + "\":\"";
    // For "uid" the key text is found at 1 and is 7 long, so the value starts at 8 and runs to the
    // quote at 11; those three characters are replaced.
    const std::size_t at = json.find(key) + key.size();
    json.replace(at, json.find('"', at) - at, value);
    return json;
}

using launch::TicketOutcome;

// An '&' is accepted in the uid, which stands before the first comma, but refused in the other
// four values. The NUL rows spell the JSON escape, as a real NUL would end the C string early.
// Unclosed nesting 1000 levels deep must come out as Unusable, not NotJson.
INSTANTIATE_TEST_SUITE_P(
    Table, TicketLoginOutcome,
    testing::Values(LoginCase{"Usable", "{" FIVE "}", TicketOutcome::Usable, ""},
                    LoginCase{"AmpersandInUid", With("uid", "u&42"), TicketOutcome::Usable, ""},
                    LoginCase{"NotJson", "not json", TicketOutcome::NotJson, ""},
                    LoginCase{"DeepArray", std::string(1000, '['), TicketOutcome::Unusable,
                              "the ticket cannot be read"},
                    LoginCase{"DeepObject",
                              [] {
                                  std::string deep;
                                  for (int i = 0; i < 1000; ++i) deep += "{\"a\":";
                                  return deep;
                              }(),
                              TicketOutcome::Unusable, "the ticket cannot be read"},
                    LoginCase{"CommaInUid", With("uid", "victim,FORGED_KEY,FORGED_PARENT"),
                              TicketOutcome::Refused, "member \"uid\" holds a ','"},
                    LoginCase{"CommaInToken", With("token", "SECRET,TOKEN"), TicketOutcome::Refused,
                              "member \"token\" holds a ','"},
                    LoginCase{"CommaInOther", With("other", "a,b"), TicketOutcome::Refused,
                              "member \"other\" holds a ','"},
                    LoginCase{"AmpersandInToken", With("token", "T&x"), TicketOutcome::Refused,
                              "member \"token\" holds an '&'"},
                    LoginCase{"AmpersandInServerId", With("server_id", "7&8"),
                              TicketOutcome::Refused, "member \"server_id\" holds an '&'"},
                    LoginCase{"AmpersandInOther", With("other", "x&"), TicketOutcome::Refused,
                              "member \"other\" holds an '&'"},
                    LoginCase{"AmpersandInSign", With("sign", "&S"), TicketOutcome::Refused,
                              "member \"sign\" holds an '&'"},
                    LoginCase{"EscapedNulInSign", With("sign", "S\\u0000tail"),
                              TicketOutcome::Refused, "member \"sign\" holds a NUL"},
                    LoginCase{"EscapedNulInUid", With("uid", "\\u0000"), TicketOutcome::Refused,
                              "member \"uid\" holds a NUL"}),
    testsupport::CaseName{});

}  // namespace
